// The one safe file replace: links written through, modes kept, nothing
// left behind when it fails.
#include "base/Files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Each test gets its own fresh directory, made by mkdtemp and removed after the test, so Entries
// can show that a replace left no temporary file beside the ones the test made.
class ReplaceFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the six X characters in place, so the pattern is kept in a writable
        // string and its buffer is passed; a null return means no directory was made.
        std::string pattern = (fs::temp_directory_path() / "pel-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string File(const char* name) const { return (dir_ / name).string(); }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Masking with perms::all keeps only the nine permission bits, so setuid, setgid and sticky
    // bits can't spoil a comparison with 0604.
    static fs::perms Mode(const std::string& path) { return fs::status(path).permissions() & fs::perms::all; }
    size_t Entries() const { return std::distance(fs::directory_iterator(dir_), fs::directory_iterator()); }
    fs::path dir_;
};

TEST_F(ReplaceFile, AFileKeepsItsModeAndANewOneGetsAPlainNewFilesMode)
{
    const std::string old = File("old.svg");
    // The old content is longer than the new, so reading back exactly "new" shows the file was
    // truncated rather than overwritten from the start.
    std::ofstream(old) << "old content that is longer";
    fs::permissions(old, fs::perms(0604));
    ASSERT_TRUE(pel::ReplaceFile(old, "new", true));
    EXPECT_EQ(Read(old), "new");
    EXPECT_EQ(Mode(old), fs::perms(0604));

    // With a umask of 022 a newly created file gets 0666 & ~022 = 0644; the previous mask is
    // restored before any assertion can return early.
    const mode_t mask = umask(022);
    ASSERT_TRUE(pel::ReplaceFile(File("fresh.svg"), "x"));
    umask(mask);
    EXPECT_EQ(Mode(File("fresh.svg")), fs::perms(0644));
    EXPECT_EQ(Entries(), 2u) << "a temporary file was left";
}

TEST_F(ReplaceFile, ALinkIsWrittenThroughToItsTargetEvenADanglingOne)
{
    fs::create_directory(dir_ / "real");
    std::ofstream(File("real/target")) << "old";
    fs::permissions(File("real/target"), fs::perms(0600));
    fs::create_symlink("real/target", File("link"));
    fs::create_symlink("link", File("link2")); // a link to a link
    ASSERT_TRUE(pel::ReplaceFile(File("link2"), "new"));
    EXPECT_TRUE(fs::is_symlink(File("link2")));
    EXPECT_TRUE(fs::is_symlink(File("link")));
    EXPECT_EQ(Read(File("real/target")), "new");
    EXPECT_EQ(Mode(File("real/target")), fs::perms(0600));

    // The target of this link does not exist, so the write has to create made-by-write and leave
    // the link in place.
    fs::create_symlink("made-by-write", File("dangling"));
    ASSERT_TRUE(pel::ReplaceFile(File("dangling"), "made"));
    EXPECT_TRUE(fs::is_symlink(File("dangling")));
    EXPECT_EQ(Read(File("made-by-write")), "made");
}

TEST_F(ReplaceFile, AFailureLeavesWhatStoodThereAndSaysWhy)
{
    fs::create_directory(dir_ / "folder");
    // errno is cleared first so the check shows that ReplaceFile itself set it.
    errno = 0;
    EXPECT_FALSE(pel::ReplaceFile(File("folder"), "x"));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_TRUE(fs::is_directory(File("folder")));

    errno = 0;
    EXPECT_FALSE(pel::ReplaceFile(File("missing/file"), "x"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(fs::exists(File("missing")));
    // Only folder is left: the failed calls created neither a temporary file nor the missing
    // directory.
    EXPECT_EQ(Entries(), 1u);
}

} // namespace
