/*
 * Tests TSettingsFile against real files in scratch folders and against in-memory text. Reads are
 * checked for numbers, flags, text and keys, with the default for anything missing or malformed, a
 * copy of the content kept from the first read, section reads, and a very large file. Writes are
 * checked for replacement by rename with the mode kept, symlinks kept, writing in place when the
 * folder is read-only, unchanged values, failure messages, refusal of text outside CP932, and
 * Gather/Flush batching. Permission cases give files to an ordinary user with TestUserFile and act
 * under RunAsTestUser, because root ignores mode bits.
 */
#include "settings/SettingsFile.h"
#include "TestFiles.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace pel {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// A file of the test user holding bytes with the given mode, in a folder of
// the test user: what a write as that user (not root) meets.
std::string TestUserFile(const TempDir& dir, const std::string& name, const std::string& bytes, mode_t mode)
{
    const std::string path = dir.File(name);
    WriteFileBytes(path, bytes);
    EXPECT_EQ(chmod(path.c_str(), mode), 0);
    test::OwnByTestUser(path);
    // Giving the folder to the test user lets a write create a neighbour file there, so only the
    // file's own mode stops it; tests that need a read-only folder chmod the folder afterwards.
    test::OwnByTestUser(dir.Path());
    return path;
}

struct NumberCase {
    // The raw text after "k<i>=", the default passed to ReadNumber, and the value it must return.
    const char* stored; // nullptr: key missing
    int32_t def;
    int32_t expected;
};

TEST(SettingsFileRead, NumbersAndFlags)
{
    // Hex works with a $, 0x or 0X prefix. "$008000000F" has leading zeros and wraps to a negative
    // int32. A leading blank is accepted. 2147483648, one above INT32_MAX, gives the default,
    // while INT32_MIN is kept. Trailing letters such as "12mm" give the default.
    const std::vector<NumberCase> cases = {
        {"$00FF0000", -1, 16711680},
        {"16711680", -1, 16711680},
        {"0xFF0000", -1, 16711680},
        {"0XFF0000", -1, 16711680},
        {"$008000000F", 0, static_cast<int32_t>(0x8000000Fu)},
        {" -5", 9, -5},
        {"abc", 9, 9},
        {"", 9, 9},
        {"2147483648", 9, 9},
        {"-2147483648", 9, INT32_MIN},
        {"12mm", 9, 9},
        {nullptr, 42, 42},
    };
    TempDir dir;
    std::string file = "[Form]\r\n";
    for (std::size_t i = 0; i < cases.size(); ++i)
        if (cases[i].stored)
            file += "k" + std::to_string(i) + "=" + cases[i].stored + "\r\n";
    WriteFileBytes(dir.File("s.ini"), file);
    TSettingsFile s(dir.File("s.ini"));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string stored = cases[i].stored ? cases[i].stored : "(missing)";
        // Keys are written as "k<i>" under "[Form]" but asked for as "K<i>" in "form", so section
        // and key lookup must ignore ASCII case.
        EXPECT_EQ(s.ReadNumber("form", "K" + std::to_string(i), cases[i].def), cases[i].expected) << stored;
    }

    // "0" is false and any other integer is true, even 2 and -1. A non-number, an empty value and
    // a missing key all give the default.
    WriteFileBytes(dir.File("f.ini"), "[Radio]\r\n1=0\r\n2=2\r\n3=-1\r\n4=x\r\n5=\r\n");
    TSettingsFile f(dir.File("f.ini"));
    EXPECT_FALSE(f.ReadFlag("Radio", "1", true));
    EXPECT_TRUE(f.ReadFlag("Radio", "2", false));
    EXPECT_TRUE(f.ReadFlag("Radio", "3", false));
    // Both defaults are tried so the test proves the default is returned, not a fixed value.
    for (bool def : {true, false}) {
        EXPECT_EQ(f.ReadFlag("Radio", "4", def), def);
        EXPECT_EQ(f.ReadFlag("Radio", "5", def), def);
        EXPECT_EQ(f.ReadFlag("Radio", "9", def), def);
    }
}

TEST(SettingsFileRead, MissingFileOrFolderGivesDefaults)
{
    TempDir dir;
    TSettingsFile missing(dir.File("none.ini"));
    EXPECT_EQ(missing.ReadText("Youshi", "1", "4/6"), "4/6");
    EXPECT_EQ(missing.ReadNumber("Other", "tooshi", 3000), 3000);
    // A path that is a folder reads like a missing file.
    TSettingsFile folder(dir.Path());
    EXPECT_EQ(folder.ReadText("Youshi", "3", "菊"), "菊");
    EXPECT_FALSE(fs::exists(dir.File("none.ini"))); // reading creates nothing
}

TEST(SettingsFileRead, HasKeyTellsAMissingKeyFromAnyValue)
{
    TempDir dir;
    WriteFileBytes(dir.File("s.ini"), "[Check2]\r\n1=0\r\n2=\r\n3=x\r\n");
    TSettingsFile s(dir.File("s.ini"));
    // HasKey is true for any value, even an empty or non-numeric one, and the section name matches
    // in any case.
    for (const char* key : {"1", "2", "3"})
        EXPECT_TRUE(s.HasKey("CHECK2", key)) << key;
    EXPECT_FALSE(s.HasKey("Check2", "4"));
    EXPECT_FALSE(s.HasKey("Other", "1"));
    EXPECT_FALSE(TSettingsFile(dir.File("none.ini")).HasKey("Check2", "1"));
}

TEST(SettingsFileRead, ObjectSeesTheFileOfItsFirstReadAndItsOwnWrites)
{
    TempDir dir;
    const std::string path = dir.File("s.ini");
    WriteFileBytes(path, "[Other]\r\ntonbo=3\r\n");
    TSettingsFile s(path);
    EXPECT_EQ(s.ReadNumber("Other", "tonbo", 0), 3);
    WriteFileBytes(path, "[Other]\r\ntonbo=4\r\n");
    // The content is kept from the first read, so a later change on disk is not seen by this
    // object.
    EXPECT_EQ(s.ReadNumber("Other", "tonbo", 0), 3);
    EXPECT_EQ(TSettingsFile(path).ReadNumber("Other", "tonbo", 0), 4);

    // A write starts from the file on disk, not from the object's copy.
    s.WriteNumber("Other", "tooshi", 2000);
    // After the write the object holds the new disk content, so the outside change to 4 now shows.
    EXPECT_EQ(s.ReadNumber("Other", "tonbo", 0), 4);
    EXPECT_EQ(s.ReadNumber("Other", "tooshi", 0), 2000);
    // A new key goes at the end of its section and uses CRLF like the rest.
    EXPECT_EQ(ReadFileBytes(path), "[Other]\r\ntonbo=4\r\ntooshi=2000\r\n");
}

// A scan that restarted per line would not finish within ctest's time limit.
// A section read at once answers every key as the file's own lookup does:
// the first section of a name, its first key of a name, names in any ASCII
// case and with blanks around them, Japanese names and values, a key before
// any section header, a missing section or key.
TEST(SettingsFileRead, SectionReadAtOnceAnswersAsTheFile)
{
    // The text holds a key before any header, blanks around a name, a later duplicate key in
    // another case, a CP932 key and value, an empty value, a ';' comment line and a second section
    // whose name differs only in case.
    const std::string text =
        "stray=0\r\n[Quote]\r\n cutBase = 1500\r\nCUTBASE=9\r\nshop=\x8b\x65\r\n"
        "empty=\r\n\x8b\x65=\x8b\x65\x8b\x65\r\n;cutPerCut=7\r\n[quote]\r\ncutPerCut=20\r\n"
        "[Press1]\r\nname=A\r\n";
    TSettingsFile file = TSettingsFile::InMemory(text);
    const std::vector<std::pair<std::string, std::vector<std::string>>> asked = {
        {"Quote",
         {"cutBase", "CutBase", " cutBase ", "shop", "empty", "菊", "cutPerCut", "stray", "missing"}},
        {" QUOTE ", {"cutbase", "shop"}},
        {"Press1", {"name", "width"}},
        {"Press2", {"name"}},
        {"菊", {"name"}},
    };
    for (const auto& [section, keys] : asked) {
        // ReadSection takes the whole section in one pass; each key is then compared with the
        // per-key lookup.
        const TSettingsSection read = file.ReadSection(section);
        for (const std::string& key : keys)
            EXPECT_EQ(read.ReadText(key, "def"), file.ReadText(section, key, "def")) << section << "/" << key;
    }
    // The figures the lookup gives, so the comparison above is not of two
    // readers wrong alike.
    EXPECT_EQ(file.ReadSection("quote").ReadText("CUTBASE", ""), "1500");
    // A key asked for in UTF-8 matches the key stored as CP932 bytes, and the value comes back as
    // UTF-8.
    EXPECT_EQ(file.ReadSection("Quote").ReadText("菊", ""), "菊菊");
    // cutPerCut exists only as a comment and in the second [quote], and only the first section of
    // a name counts, so the default comes back.
    EXPECT_EQ(file.ReadSection("Quote").ReadText("cutPerCut", "none"), "none");
    // A key that is present with an empty value gives "", not the default.
    EXPECT_EQ(file.ReadSection("Quote").ReadText("empty", "none"), "");
}

// Settings kept as text (the browser's storage): the same reads and writes
// as on a file, nothing on disk, and the text after the writes.
TEST(SettingsFileRead, InMemoryTextReadsAndWritesLikeAFile)
{
    TempDir dir;
    const std::string text = "[Other]\r\ntonbo=5\r\n[Youshi]\r\n1=\x8b\x65\r\n";
    const std::string path = dir.File("s.ini");
    WriteFileBytes(path, text);
    TSettingsFile file(path);
    TSettingsFile memory = TSettingsFile::InMemory(text);
    EXPECT_EQ(memory.ReadNumber("Other", "tonbo", 0), file.ReadNumber("Other", "tonbo", 0));
    EXPECT_EQ(memory.ReadText("Youshi", "1", ""), "菊");
    EXPECT_EQ(memory.ReadNumber("Other", "tooshi", 7), 7);

    for (TSettingsFile* s : {&file, &memory}) {
        s->WriteNumber("Other", "tonbo", 4);
        s->WriteText("Youshi", "2", "髙");
    }
    // The in-memory text after the same writes is byte for byte the file on disk.
    EXPECT_EQ(memory.Bytes(), ReadFileBytes(path));
    EXPECT_EQ(memory.ReadNumber("Other", "tonbo", 0), 4);
    EXPECT_EQ(memory.ReadText("Youshi", "2", ""), "髙");
    EXPECT_THROW(memory.WriteText("Youshi", "3", "é"), ENotCp932);
    // A refused write leaves the in-memory text unchanged.
    EXPECT_EQ(memory.Bytes(), ReadFileBytes(path));
    // Only the file's own writes touched the disk.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator{}), 1);
}

TEST(SettingsFileRead, HugeFileWithALongLineReadsInOnePass)
{
    TempDir dir;
    const std::string path = dir.File("big.ini");
    // The first value is 1 MiB of 'x' on one line.
    std::string file = "[Long]\r\nv=" + std::string(1 << 20, 'x') + "\r\n";
    const std::string filler = "[Pad]\r\nsome=value of a line\r\n";
    // 48u << 20 is 50,331,648 bytes of repeated [Pad] sections, so [End] can be found only after
    // scanning nearly the whole file.
    while (file.size() < (48u << 20))
        file += filler;
    file += "[End]\r\nlast=found\r\n";
    WriteFileBytes(path, file);

    TSettingsFile s(path);
    EXPECT_EQ(s.ReadText("End", "last", ""), "found");
    // A value longer than 2047 characters comes back cut to 2047.
    EXPECT_EQ(s.ReadText("Long", "v", "").size(), 2047u);
    EXPECT_EQ(s.ReadText("Pad", "none", "d"), "d");
}

// Entries come in directory order, so the callers compare against a single expected name.
std::vector<std::string> Names(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    return names;
}

TEST(SettingsFileWrite, ReplacesByRenameKeepingPermissions)
{
    TempDir dir;
    const std::string path = dir.File("Pelminar.ini");
    WriteFileBytes(path, "[Form]\r\nTop=1\r\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    TSettingsFile s(path);
    s.WriteNumber("Form", "Top", -20);
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // A different inode means the write made a new file and renamed it over the old one.
    EXPECT_NE(after.st_ino, before.st_ino); // a new file took the old one's place
    s.WriteFlag("Check", "2", false);
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // The second write also went through a new file, yet mode 0640 is kept.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    // No temporary file is left beside the settings file.
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Pelminar.ini"});
    // The new section [Check] is appended after the existing ones.
    EXPECT_EQ(ReadFileBytes(path), "[Form]\r\nTop=-20\r\n[Check]\r\n2=0\r\n");
}

TEST(SettingsFileWrite, ThroughASymlinkKeepsTheLink)
{
    TempDir dir;
    WriteFileBytes(dir.File("real.ini"), "");
    fs::create_symlink("real.ini", dir.File("link.ini"));
    TSettingsFile(dir.File("link.ini")).WriteText("A", "k", "v");
    // The write goes to the link's target and does not replace the link with a plain file.
    EXPECT_TRUE(fs::is_symlink(dir.File("link.ini")));
    EXPECT_EQ(ReadFileBytes(dir.File("real.ini")), "[A]\r\nk=v\r\n");
}

TEST(SettingsFileWrite, TheValueAKeyHoldsLeavesTheFileAlone)
{
    TempDir dir;
    const std::string stored = "[Form]\r\n top = 7 \r\n";
    const std::string path = TestUserFile(dir, "Pelminar.ini", stored, 0444);
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    {
        test::RunAsTestUser user;
        TSettingsFile s(path);
        // The stored " top = 7 " matches "Top" and 7 despite case and blanks, so nothing is
        // written and even a read-only file accepts the call.
        s.WriteNumber("Form", "Top", 7); // even a read-only file takes it
        EXPECT_THROW(s.WriteNumber("Form", "Top", 8), EIniFileError);
    }
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // Same inode and same bytes show that the file was not rewritten, not even to tidy the blanks.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadFileBytes(path), stored);
}

TEST(SettingsFileWrite, ReadOnlyFolderWithWritableFileWritesInPlace)
{
    TempDir dir;
    const std::string path = TestUserFile(dir, "Pelminar.ini", "[Form]\r\nTop=1\r\n", 0644);
    // A 0555 folder lets no neighbour file be created, so the writes must rewrite the existing
    // file in place.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
    {
        test::RunAsTestUser user;
        TSettingsFile s(path);
        s.WriteText("Form", "Top", "2");
        s.WriteText("Form", "Left", "3");
    }
    // The existing key is replaced and the new key is appended within [Form].
    EXPECT_EQ(ReadFileBytes(path), "[Form]\r\nTop=2\r\nLeft=3\r\n");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Pelminar.ini"});
}

void ExpectWriteFails(const std::string& path, const std::string& key)
{
    try {
        TSettingsFile(path).WriteText("Form", key, "x");
        ADD_FAILURE() << "write did not fail";
    } catch (const EIniFileError& e) {
        // The message quotes the path. Any other exception type escapes this catch and fails the
        // test.
        EXPECT_EQ(std::string(e.what()), "'" + path + "' に書き込めません");
    }
}

TEST(SettingsFileWrite, FailureNamesTheFileAndLeavesItIntact)
{
    TempDir dir;
    const std::string readOnly = TestUserFile(dir, "ro.ini", "[Form]\r\nTop=1\r\n", 0444);
    // The folder is writable by the test user, yet the 0444 file must still refuse the write
    // rather than be replaced by rename.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    {
        test::RunAsTestUser user;
        ExpectWriteFails(readOnly, "Top");
        // A new key fails just as a changed key does.
        ExpectWriteFails(readOnly, "Left");
        ExpectWriteFails(dir.File("no/such/folder.ini"), "Top");
        // A missing folder and a path that is a folder fail with the same message.
        ExpectWriteFails(dir.Path(), "Top");
    }
    EXPECT_EQ(ReadFileBytes(readOnly), "[Form]\r\nTop=1\r\n");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"ro.ini"});
}

TEST(SettingsFileWrite, KeysBeforeAFailedWriteStayWritten)
{
    TempDir dir;
    const std::string path = dir.File("Pelminar.ini");
    test::OwnByTestUser(dir.Path());
    test::RunAsTestUser user;
    TSettingsFile s(path);
    // The file does not exist yet; this first write creates it.
    s.WriteText("Youshi", "1", "4/6");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_THROW(s.WriteText("Youshi", "2", "B"), EIniFileError);
    EXPECT_EQ(ReadFileBytes(path), "[Youshi]\r\n1=4/6\r\n");
    // A failed write leaves no trace in the object's copy either.
    EXPECT_EQ(s.ReadText("Youshi", "2", "def"), "def");
}

TEST(SettingsFileWrite, TextTheFileCannotHoldIsRefusedAndNothingWritten)
{
    TempDir dir;
    const std::string path = dir.File("s.ini");
    const std::string before = "[Form]\r\ntitle=/a.bmp\r\n";
    WriteFileBytes(path, before);
    TSettingsFile s(path);
    EXPECT_THROW(s.WriteText("Form", "title", "/home/u/Téléchargements/a.bmp"), ENotCp932);
    EXPECT_THROW(s.WriteText("Youshi", "1", "菊é"), ENotCp932);
    // A section name with bytes that are not valid UTF-8 is refused too.
    EXPECT_THROW(s.WriteText("Secti\xE9n", "1", "x"), ENotCp932);
    EXPECT_EQ(ReadFileBytes(path), before);

    // Every character the code page has is stored as its CP932 bytes.
    s.WriteText("Youshi", "1", "～①髙－∥");
    // The new section is appended with the value stored as CP932 bytes, and the next line checks
    // that it reads back.
    EXPECT_EQ(ReadFileBytes(path), before + "[Youshi]\r\n1=\x81\x60\x87\x40\xFB\xFC\x81\x7C\x81\x61\r\n");
    EXPECT_EQ(TSettingsFile(path).ReadText("Youshi", "1", ""), "～①髙－∥");
}

TEST(SettingsFileGather, WritesReachTheFileOnceAtFlush)
{
    TempDir dir;
    const std::string path = dir.File("s.ini");
    const std::string before = "; kept\r\n[Form]\r\nTop=1\r\n";
    WriteFileBytes(path, before);
    const auto inode = [&path] {
        struct stat st {};
        stat(path.c_str(), &st);
        return st.st_ino;
    };
    const auto firstInode = inode();
    TSettingsFile s(path);
    // From here on, writes stay in the object until Flush.
    s.Gather();
    s.WriteNumber("Form", "Top", 7);
    s.WriteText("Youshi", "1", "菊");
    s.WriteFlag("Check", "1", true);
    EXPECT_EQ(ReadFileBytes(path), before) << "written before Flush";
    // An unchanged inode confirms the file was not even replaced during gathering.
    EXPECT_EQ(inode(), firstInode);
    EXPECT_EQ(s.ReadNumber("Form", "Top", 0), 7) << "the object sees its gathered writes";
    s.Flush();
    // The comment line survives, and new sections are appended in the order they were first
    // written.
    EXPECT_EQ(ReadFileBytes(path),
              "; kept\r\n[Form]\r\nTop=7\r\n[Youshi]\r\n1=\x8B\x65\r\n[Check]\r\n1=1\r\n");
    // Back to one write per key.
    s.WriteNumber("Form", "Top", 8);
    // A fresh object sees 8, so this write reached the disk at once.
    EXPECT_EQ(TSettingsFile(path).ReadNumber("Form", "Top", 0), 8);
}

TEST(SettingsFileGather, KeysBeforeARefusedTextAreWrittenOnRelease)
{
    TempDir dir;
    const std::string path = dir.File("s.ini");
    {
        TSettingsFile s(path);
        s.Gather();
        s.WriteText("Youshi", "1", "4/6");
        EXPECT_THROW(s.WriteText("Youshi", "2", "é"), ENotCp932);
    }
    EXPECT_EQ(ReadFileBytes(path), "[Youshi]\r\n1=4/6\r\n");
}

TEST(SettingsFileGather, AFailedFlushNamesTheFileAndLeavesItIntact)
{
    TempDir dir;
    const std::string path = TestUserFile(dir, "ro.ini", "[Form]\r\nTop=1\r\n", 0444);
    test::RunAsTestUser user;
    TSettingsFile s(path);
    s.Gather();
    s.WriteNumber("Form", "Top", 2);
    EXPECT_THROW(s.Flush(), EIniFileError);
    EXPECT_EQ(ReadFileBytes(path), "[Form]\r\nTop=1\r\n");
    // After a failed Flush the gathered value is dropped and the object reads the file as it
    // stands.
    EXPECT_EQ(s.ReadNumber("Form", "Top", 0), 1) << "the object reads the file as it stayed";
}

} // namespace
} // namespace pel
