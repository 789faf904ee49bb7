// The settings file under faults of the file system: read-only places, a
// process killed while it writes, huge files and lines, a folder or a
// dangling link where the file should be. Nothing may crash, hang or lose
// a setting, and every failed write names the file.
#include "RobustSupport.h"

#include "base/Errors.h"
#include "settings/IniEngine.h"
#include "settings/SettingsFile.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace pel::robust {
namespace {

// The writes at the end of a run, in their order.
void WriteEndOfRun(TSettingsFile& s)
{
    for (int k = 1; k <= 4; ++k)
        s.WriteFlag("Check", std::to_string(k), k != 2);
    s.WriteFlag("Radio", "1", false);
    s.WriteFlag("Radio", "2", true);
    s.WriteNumber("Form", "Top", 41);
    s.WriteNumber("Form", "Left", 37);
}

const std::string kStored =
    "[Check]\r\n1=0\r\n[Form]\r\nTop=7\r\ntitle=\x8B\x65.bmp\r\n[Other]\r\ntooshi=2500\r\n";

void ExpectStoredValuesRead(const std::string& path)
{
    TSettingsFile s(path);
    EXPECT_FALSE(s.ReadFlag("Check", "1", true));
    EXPECT_EQ(s.ReadNumber("Form", "Top", 0), 7);
    EXPECT_EQ(s.ReadText("Form", "title", ""), "菊.bmp");
    EXPECT_EQ(s.ReadNumber("Other", "Tooshi", 3000), 2500);
}

struct ReadOnlyCase {
    const char* name;
    bool fileExists;
    bool folderOfNobody; // else root's folder, which nobody cannot write
    mode_t folderMode;
    bool fileOfNobody;
    mode_t fileMode;
};

TEST(SettingsFaults, ReadOnlyPlacesRefuseTheWriteAndLoseNothing)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    const ReadOnlyCase cases[] = {
        {"read-only folder, no file", false, false, 0755, false, 0},
        {"read-only folder, root's file", true, false, 0755, false, 0644},
        {"read-only file in a writable folder", true, true, 0755, true, 0444},
        {"read-only file in a read-only folder", true, true, 0555, true, 0444},
    };
    for (const ReadOnlyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string path = dir.File("Pelminar.ini");
        if (c.fileExists) {
            WriteBytes(path, kStored);
            if (c.fileOfNobody)
                GiveToNobody(path);
            ASSERT_EQ(chmod(path.c_str(), c.fileMode), 0);
        }
        if (c.folderOfNobody)
            GiveToNobody(dir.Path());
        ASSERT_EQ(chmod(dir.Path().c_str(), c.folderMode), 0);
        const auto namesBefore = dir.Names();
        {
            AsNobody user;
            if (c.fileExists)
                ExpectStoredValuesRead(path);
            TSettingsFile s(path);
            try {
                s.WriteNumber("Form", "Top", 70000); // a key in the middle grows
                ADD_FAILURE() << "the write did not fail";
            } catch (const EIniFileError& e) {
                EXPECT_EQ(std::string(e.what()), "'" + path + "' に書き込めません");
            }
            // The object stays usable for reading after the failure.
            EXPECT_EQ(s.ReadNumber("Form", "Top", -1), c.fileExists ? 7 : -1);
        }
        EXPECT_EQ(dir.Names(), namesBefore) << "a file was left or removed";
        if (c.fileExists) {
            EXPECT_EQ(ReadBytes(path), kStored);
        }
    }
}

// The file as it must be after `done` writes of the child below: every key
// of the base holds the latest counter value written to it.
constexpr int kKeys = 24;
std::string KeyName(int i)
{
    return "k" + std::to_string(i);
}

std::string Expected(const std::string& base, long done)
{
    std::string file = base;
    for (int i = 0; i < kKeys; ++i) {
        // Write j goes to key j % kKeys; the latest such j up to `done`.
        const long latest = done - ((done - i) % kKeys + kKeys) % kKeys;
        if (latest >= 1)
            file = ini::WriteValue(file, "Kill", KeyName(i), std::to_string(latest));
    }
    return file;
}

// The highest counter in the file: how many writes reached it.
long WritesIn(const std::string& file)
{
    long done = 0;
    for (int i = 0; i < kKeys; ++i)
        if (const auto v = ini::FindValue(file, "Kill", KeyName(i)))
            done = std::max(done, std::stol(*v));
    return done;
}

TEST(SettingsFaults, KilledWhileWritingLeavesTheOldOrTheNewFile)
{
    ScratchDir dir;
    const std::string path = dir.File("Pelminar.ini");
    // Other programs' sections make every write long enough to be hit.
    std::string base;
    for (int i = 0; base.size() < (64u << 10); ++i)
        base += "[Other" + std::to_string(i) + "]\r\nsome=\x82\xA0 value of another program\r\n";
    base += "[Kill]\r\n";
    for (int i = 0; i < kKeys; ++i)
        base += KeyName(i) + "=0\r\n";
    WriteBytes(path, base);

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    long done = 0;
    int killedMidWrite = 0;
    const int kills = 150;
    for (int round = 0; round < kills; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Writes key j % kKeys = j for ever, as a run of Apply would.
            TSettingsFile s(path);
            for (long j = done + 1;; ++j)
                s.WriteNumber("Kill", KeyName(static_cast<int>(j % kKeys)), static_cast<int32_t>(j));
        }
        if (round % 2 == 0) {
            usleep(static_cast<useconds_t>(500 + delayUs(random)));
        } else {
            // Aim at the moment a write has made its new file, but not for long:
            // the wait is bounded by time, so a loaded machine or a sanitizer
            // build does not stretch it (each look lists the folder).
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
            while (dir.Names().size() < 2 && std::chrono::steady_clock::now() < until) {
            }
        }
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself";

        const std::string file = ReadBytes(path);
        const long now = WritesIn(file);
        ASSERT_GE(now, done) << "a completed write was lost";
        ASSERT_EQ(file, Expected(base, now)) << "round " << round << ": the file is neither old nor new";
        done = now;

        // A temporary file left behind shows the kill came between its
        // creation and the rename; it never replaces the settings.
        for (const std::string& name : dir.Names()) {
            if (name != "Pelminar.ini") {
                ++killedMidWrite;
                fs::remove(dir.File(name));
            }
        }
    }
    EXPECT_GT(done, 0);
    EXPECT_GT(killedMidWrite, 0) << "no kill landed inside a write; the test proved nothing";
    RecordProperty("writes", std::to_string(done));
    RecordProperty("killedMidWrite", std::to_string(killedMidWrite));
    std::printf("%d kills, %ld writes completed, %d kills inside a write\n", kills, done, killedMidWrite);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

struct Usage {
    bool ok = false;
    long peakKb = 0;
    double seconds = 0;
};

// Runs the work in a child process and reports its peak memory and time.
template <class Work> Usage Measure(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0)
        _exit(work() ? 0 : 1);
    int status = 0;
    struct rusage usage {};
    Usage u;
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return u;
    u.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    u.peakKb = usage.ru_maxrss;
    u.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return u;
}

// The reads of the start-up, the keys missing or at the very end.
bool StartUpReads(const std::string& path)
{
    TSettingsFile s(path);
    bool ok = true;
    for (int k = 1; k <= 4; ++k)
        ok &= s.ReadFlag("Check", std::to_string(k), true) == (k != 3);
    ok &= s.ReadFlag("Radio", "1", true) && s.ReadFlag("Radio", "2", true);
    ok &= s.ReadText("Form", "title", "").size() == ini::kMaxValueBytes;
    ok &= s.ReadText("Form", "body", "none") == "none";
    ok &= s.ReadNumber("Form", "mojiback", 65535) == 65535;
    ok &= s.ReadNumber("Form", "moji", 16711680) == 16711680;
    for (int k = 1; k <= 4; ++k)
        ok &= s.ReadText("Youshi", std::to_string(k), "d") == "d";
    ok &= s.ReadNumber("Form", "Top", 0) == 5 && s.ReadNumber("Form", "Left", 0) == 6;
    return ok;
}

TEST(SettingsFaults, HundredMegabyteFileReadsAndWritesInBoundedTimeAndMemory)
{
    ScratchDir dir;
    const std::string path = dir.File("Pelminar.ini");
    const std::size_t size = 100u << 20;
    {
        std::string file;
        file.reserve(size + 4096);
        const std::string filler = "[Pad]\r\nsome=value of a line of another program\r\n";
        while (file.size() < size)
            file += filler;
        file += "[Check]\r\n3=0\r\n[Form]\r\ntitle=" + std::string(5000, 'x') + "\r\nTop=5\r\nLeft=6\r\n";
        WriteBytes(path, file);
    }
    const long fileKb = static_cast<long>(size >> 10);
    const auto sizeBefore = fs::file_size(path);

    const Usage read = Measure([&] { return StartUpReads(path); });
    EXPECT_TRUE(read.ok) << "a start-up read gave the wrong value";
    if (!kSanitized) { // the sanitizer's shadow memory and quarantine count too
        EXPECT_LT(read.peakKb, 4 * fileKb + (64 << 10)) << "reading holds more than a few copies";
    }

    const Usage write = Measure([&] {
        TSettingsFile s(path);
        s.WriteNumber("Form", "Top", 77);
        return s.ReadNumber("Form", "Top", 0) == 77;
    });
    EXPECT_TRUE(write.ok);
    if (!kSanitized) {
        EXPECT_LT(write.peakKb, 6 * fileKb + (64 << 10)) << "a write holds more than a few copies";
    }
    EXPECT_EQ(fs::file_size(path), sizeBefore + 1) << "the write did more than lengthen Top by one digit";
    std::printf("100 MB: start-up reads %.1f s, peak %ld MB; one write %.1f s, peak %ld MB\n", read.seconds,
                read.peakKb >> 10, write.seconds, write.peakKb >> 10);
}

struct LongLineCase {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    std::string expected; // UTF-8
};

TEST(SettingsFaults, MegabyteLinesAreCutAndKeptByteForByte)
{
    const std::string mega(1u << 20, 'y');
    std::string kana;
    for (int i = 0; i < (1 << 19); ++i)
        kana += "\x82\xA0"; // "あ" in CP932
    std::string kanaExpected;
    for (int i = 0; i < 1023; ++i)
        kanaExpected += "あ";
    const LongLineCase cases[] = {
        {"one ASCII value", "[Form]\r\ntitle=" + mega + "\r\n", "Form", "title", std::string(2047, 'y')},
        {"double-byte value cut before a split character", "[Form]\r\ntitle=" + kana + "\r\n", "Form",
         "title", kanaExpected},
        {"a line without '=' before the key", "[Form]\r\n" + mega + "\r\ntitle=t\r\n", "Form", "title", "t"},
        {"a section name of a megabyte", "[" + mega + "]\r\ntitle=no\r\n[Form]\r\ntitle=t\r\n", "Form",
         "title", "t"},
        {"a key name of a megabyte", "[Form]\r\n" + mega + "=no\r\ntitle=t", "Form", "title", "t"},
    };
    for (const LongLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string path = dir.File("Pelminar.ini");
        WriteBytes(path, c.file);
        TSettingsFile s(path);
        EXPECT_EQ(s.ReadText(c.section, c.key, "default"), c.expected);
        // A write elsewhere adds its line and keeps every other byte.
        s.WriteNumber("Form", "Top", 1);
        std::string after = ReadBytes(path);
        const std::size_t added = after.find("Top=1\r\n");
        ASSERT_NE(added, std::string::npos);
        after.erase(added, 7);
        EXPECT_TRUE(after == (c.file.back() == '\n' ? c.file : c.file + "\r\n")) << "the long line changed";
        EXPECT_EQ(s.ReadNumber("Form", "Top", 0), 1);
    }
}

TEST(SettingsFaults, FolderWhereTheFileShouldBe)
{
    ScratchDir dir;
    const std::string path = dir.File("Pelminar.ini");
    fs::create_directory(path);
    WriteBytes(path + "/inside", "keep");
    TSettingsFile s(path);
    EXPECT_TRUE(s.ReadFlag("Check", "1", true));
    EXPECT_EQ(s.ReadText("Youshi", "3", "菊"), "菊");
    EXPECT_THROW(s.WriteFlag("Check", "1", false), EIniFileError);
    EXPECT_THROW(WriteEndOfRun(s), EIniFileError);
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(ReadBytes(path + "/inside"), "keep");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"Pelminar.ini"});
}

TEST(SettingsFaults, DanglingLinkReadsDefaultsAndTheWriteCreatesItsTarget)
{
    ScratchDir dir;
    const std::string path = dir.File("Pelminar.ini");
    fs::create_symlink("gone.ini", path);
    TSettingsFile s(path);
    EXPECT_EQ(s.ReadNumber("Form", "Top", -3), -3);
    EXPECT_EQ(s.ReadText("Youshi", "1", "4/6"), "4/6");
    WriteEndOfRun(s);
    EXPECT_TRUE(fs::is_symlink(path)) << "the link was replaced by a file";
    EXPECT_EQ(TSettingsFile(path).ReadNumber("Form", "Left", 0), 37);
    EXPECT_EQ(ReadBytes(dir.File("gone.ini")),
              "[Check]\r\n1=1\r\n2=0\r\n3=1\r\n4=1\r\n[Radio]\r\n1=0\r\n2=1\r\n"
              "[Form]\r\nTop=41\r\nLeft=37\r\n");
}

TEST(SettingsFaults, DanglingLinkIntoAMissingFolderRefusesTheWriteAndStays)
{
    ScratchDir dir;
    const std::string path = dir.File("Pelminar.ini");
    fs::create_symlink("no-such-folder/gone.ini", path);
    TSettingsFile s(path);
    EXPECT_EQ(s.ReadNumber("Form", "Top", -3), -3);
    EXPECT_THROW(WriteEndOfRun(s), EIniFileError);
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"Pelminar.ini"});
}

// A small tmpfs of its own, unmounted however the test ends.
class SmallTmpfs {
public:
    explicit SmallTmpfs(const std::string& at) : at_(at)
    {
        mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
    }
    ~SmallTmpfs()
    {
        if (mounted_)
            ::umount2(at_.c_str(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;
    bool Mounted() const { return mounted_; }

private:
    std::string at_;
    bool mounted_ = false;
};

// Writes until the file system has no free block left.
void FillUp(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::setvbuf(f, nullptr, _IONBF, 0);
    const std::string block(4096, 'f');
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
    }
    std::fputc('f', f); // the last partial block
    std::fclose(f);
}

// Settings of exactly two blocks, ending in the passes ceiling.
std::string TwoBlockSettings()
{
    const std::string tail = "[Other]\r\ntonbo=3\r\ntooshi=3000\r\n";
    std::string file = kStored + "[Pad]\r\n";
    const std::string line = "pad=a line of another program\r\n";
    while (file.size() + line.size() + tail.size() <= 8192)
        file += line;
    file += "x=" + std::string(8192 - file.size() - tail.size() - 4, 'x') + "\r\n";
    return file + tail;
}

struct FullDiskCase {
    const char* name;
    bool folderRefusesNewFiles; // written in place
    bool grows;                 // else the same length
};

TEST(SettingsFaults, FullDiskNeverCutsTheFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a small file system";
    const FullDiskCase cases[] = {
        {"a new file beside it finds no space", false, true},
        {"in place, the file cannot grow", true, true},
        {"in place, a value of the same length still goes in", true, false},
    };
    for (const FullDiskCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        SmallTmpfs disk(dir.Path());
        if (!disk.Mounted())
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        const std::string folder = dir.File("app");
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        const std::string path = folder + "/Pelminar.ini";
        const std::string stored = TwoBlockSettings();
        ASSERT_EQ(stored.size(), 8192u);
        WriteBytes(path, stored);
        if (c.folderRefusesNewFiles)
            GiveToNobody(path); // the folder stays root's
        FillUp(dir.File("filler"));

        AsNobody user(c.folderRefusesNewFiles);
        TSettingsFile s(path);
        if (c.grows) {
            try {
                s.WriteNumber("Form", "Top", 70000); // a key in the middle grows
                ADD_FAILURE() << "the write did not fail";
            } catch (const EIniFileError& e) {
                EXPECT_EQ(std::string(e.what()), "'" + path + "' に書き込めません");
            }
            EXPECT_TRUE(ReadBytes(path) == stored) << "the file changed";
        } else {
            s.WriteNumber("Other", "tooshi", 2000);
            const std::string expected = ini::WriteValue(stored, "Other", "tooshi", "2000");
            ASSERT_EQ(expected.size(), stored.size());
            EXPECT_EQ(ReadBytes(path), expected);
        }
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"Pelminar.ini"}) << "a new file was left behind";
    }
}

} // namespace
} // namespace pel::robust
