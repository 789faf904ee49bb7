/*
 * Tests the option layer built on TSettingsFile. PrepareSettingsFile must write kDefaultsFile
 * where no file stands at the path, keep an empty or existing file byte for byte, and throw
 * EInOutError for a folder, a pipe or a missing parent folder. WriteSheetOptions and
 * WriteOtherOptions store a TOptionValues that the TSettingsFile readers then read back key by
 * key. ReadOptionValues turns stored texts into the dialog's values, falling back to its own
 * defaults for missing keys and for numbers that do not read as numbers.
 */
#include "settings/OptionSettings.h"
#include "TestFiles.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <vector>

namespace pel {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// What an Apply right after pressing every page's default button stores
// (CP932 "菊" is 8B 65).
const std::string kDefaultsFile = "[Youshi]\r\n1=4/6\r\n2=B\r\n3=\x8B\x65\r\n4=A\r\n"
                                  "[Ssize]\r\n1=788\r\n2=765\r\n3=636\r\n4=625\r\n"
                                  "[Lsize]\r\n1=1091\r\n2=1085\r\n3=939\r\n4=880\r\n"
                                  "[Check2]\r\n1=0\r\n2=1\r\n3=1\r\n4=1\r\n5=0\r\n6=1\r\n7=1\r\n8=1\r\n"
                                  "9=1\r\n10=1\r\n11=1\r\n12=1\r\n13=1\r\n14=1\r\n15=1\r\n16=1\r\n"
                                  "[KuwaeF]\r\n1=10\r\n2=10\r\n3=6\r\n4=4\r\n"
                                  "[KuwaeB]\r\n1=0\r\n2=0\r\n3=0\r\n4=0\r\n"
                                  "[KuwaeHen]\r\n1=1\r\n2=1\r\n3=1\r\n4=1\r\n"
                                  "[Other]\r\ntonbo=3\r\ntooshi=3000\r\n"
                                  "[Form]\r\ntitle=\r\nbody=\r\nmoji=$00FF0000\r\nmojiback=$0000FFFF\r\n";

// before sets up the path; fails expects EInOutError with the path left as it was; expectedBytes
// nullptr expects kDefaultsFile.
struct PrepareCase {
    const char* name;
    std::function<void(const TempDir&, const std::string&)> before;
    bool fails;                // EInOutError
    const char* expectedBytes; // nullptr: the defaults; else the file as it must stay
};

TEST(PrepareSettingsFile, OnlyAFileItCreatesGetsTheDefaults)
{
    // Only the missing path and the dangling link end with the defaults.
    const PrepareCase cases[] = {
        {"missing", [](const TempDir&, const std::string&) {}, false, nullptr},
        {"empty", [](const TempDir&, const std::string& p) { WriteFileBytes(p, ""); }, false, ""},
        {"a hand-made file",
         [](const TempDir&, const std::string& p) { WriteFileBytes(p, "[Other]\r\nx=1"); }, false,
         "[Other]\r\nx=1"},
        {"a dangling link", [](const TempDir&, const std::string& p) { fs::create_symlink("target.ini", p); },
         false, nullptr},
        {"a folder", [](const TempDir&, const std::string& p) { fs::create_directory(p); }, true, nullptr},
        {"a pipe", [](const TempDir&, const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, true,
         nullptr},
    };
    for (const PrepareCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("Pelminar.ini");
        c.before(dir, path);
        // The type before the call lets a failure be checked for leaving the path alone and a
        // success for keeping a link a link.
        const auto type = fs::symlink_status(path).type();
        if (c.fails) {
            EXPECT_THROW(PrepareSettingsFile(path), EInOutError);
            EXPECT_EQ(fs::symlink_status(path).type(), type) << "what stood there was changed";
            continue;
        }
        PrepareSettingsFile(path);
        // A missing path becomes a regular file; the dangling link stays a symlink, and reading
        // through it then gives the defaults, so its target was written.
        EXPECT_EQ(fs::symlink_status(path).type(),
                  type == fs::file_type::not_found ? fs::file_type::regular : type);
        EXPECT_EQ(ReadFileBytes(path), c.expectedBytes ? c.expectedBytes : kDefaultsFile);
    }
}

TEST(PrepareSettingsFile, AFolderThatTakesNoFileIsTheInputOutputError)
{
    TempDir dir;
    try {
        // The parent folder does not exist, so the error carries ENOENT in Code().
        PrepareSettingsFile(dir.File("no-such-folder/Pelminar.ini"));
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Code(), ENOENT);
    }
}

TEST(OptionSettings, WritersFollowApplysOrderAndReadBack)
{
    // Starts from the defaults and changes one sheet, the targets, one gripper, both numbers, the
    // title and the text colour.
    TOptionValues v = DefaultOptions();
    v.sheets[2] = {"", "0", "0"};
    v.targets.fill(false);
    v.targets[15] = true;
    v.grippers[3] = {"7", "2", false};
    v.trimWidth = "0";
    v.passesCeiling = "2000";
    v.titlePath = "/a/t.bmp";
    // 0x8000000F does not fit a positive int32_t, so this value is negative.
    v.textColour = static_cast<int32_t>(0x8000000F);
    TempDir dir;
    const std::string path = dir.File("Pelminar.ini");
    {
        TSettingsFile ini(path);
        WriteSheetOptions(ini, v);
        // After WriteSheetOptions alone the file holds no Check2 section, so the sheets are stored
        // on their own before the rest.
        EXPECT_EQ(ReadFileBytes(path).find("Check2"), std::string::npos) << "the sheets come alone first";
        WriteOtherOptions(ini, v);
    }
    TSettingsFile ini(path);
    // sheets[2] became {"", "0", "0"}: its Youshi name is empty and its Ssize "0"; sheet 4 keeps
    // its default "A".
    EXPECT_EQ(ini.ReadText("Youshi", "3", "x"), "");
    EXPECT_EQ(ini.ReadText("Ssize", "3", "x"), "0");
    EXPECT_EQ(ini.ReadText("Youshi", "4", "x"), "A");
    // Only targets[15] is ticked, so Check2 1 reads false and Check2 16 reads true.
    EXPECT_FALSE(ini.ReadFlag("Check2", "1", true));
    EXPECT_TRUE(ini.ReadFlag("Check2", "16", false));
    // grippers[3] {"7", "2", false} lands under key 4 in KuwaeF, KuwaeB and KuwaeHen.
    EXPECT_EQ(ini.ReadText("KuwaeF", "4", ""), "7");
    EXPECT_EQ(ini.ReadText("KuwaeB", "4", ""), "2");
    EXPECT_FALSE(ini.ReadFlag("KuwaeHen", "4", true));
    // trimWidth is stored as tonbo and found under "Tonbo", since keys match whatever their letter
    // case.
    EXPECT_EQ(ini.ReadNumber("Other", "Tonbo", 3), 0);
    EXPECT_EQ(ini.ReadNumber("Other", "Tooshi", 3000), 2000);
    EXPECT_EQ(ini.ReadText("Form", "title", ""), "/a/t.bmp");
    // The colour is stored as "$008000000F" and reads back as the same negative int32_t.
    EXPECT_EQ(ini.ReadText("Form", "moji", ""), "$008000000F");
    EXPECT_EQ(ini.ReadNumber("Form", "moji", 0), static_cast<int32_t>(0x8000000F));
}

// What the dialog opens with: the stored texts as they are, its own
// defaults where a key is missing, and what an Apply of them writes back.
TEST(OptionSettings, ReadOptionValuesShowsTheStoredTextsOrTheDialogsDefaults)
{
    // An empty in-memory file, so every key is missing.
    TSettingsFile missing = TSettingsFile::InMemory("");
    const TOptionValues d = ReadOptionValues(missing);
    EXPECT_EQ(d.sheets[2].name, "菊");
    EXPECT_EQ(d.sheets[3].longSide, "880");
    EXPECT_EQ(d.grippers[0].front, "12"); // the dialog's, not the default button's 10
    EXPECT_EQ(d.grippers[0].tail, "5");
    EXPECT_TRUE(d.grippers[1].longSide);
    EXPECT_TRUE(d.targets[0]); // missing counts as ticked
    EXPECT_EQ(d.trimWidth, "3");
    EXPECT_EQ(d.passesCeiling, "2000");
    EXPECT_EQ(d.backColour, kYellow);

    // Stored texts that are odd on purpose: a malformed size, an empty flag, a flag of 2, a
    // non-number and a hex number.
    TSettingsFile stored =
        TSettingsFile::InMemory("[Ssize]\r\n1=07x\r\n[Check2]\r\n1=0\r\n2=\r\n"
                                "[KuwaeHen]\r\n3=2\r\n[Other]\r\ntonbo=abc\r\ntooshi=$10\r\n");
    const TOptionValues v = ReadOptionValues(stored);
    EXPECT_EQ(v.sheets[0].shortSide, "07x"); // a text as stored, for the field to show
    EXPECT_FALSE(v.targets[0]);
    EXPECT_FALSE(v.targets[1]); // present but empty is not ticked
    EXPECT_TRUE(v.targets[2]);
    // KuwaeHen 3=2 counts as set.
    EXPECT_TRUE(v.grippers[2].longSide); // a flag: anything but 0
    // tonbo=abc is no number, so the default "3" shows; tooshi=$10 reads as hex 16.
    EXPECT_EQ(v.trimWidth, "3");         // numbers: what is none shows the default
    EXPECT_EQ(v.passesCeiling, "16");

    // Writing the defaults and reading them back must return the same gripper front and targets.
    TSettingsFile written = TSettingsFile::InMemory("");
    WriteOptions(written, DefaultOptions());
    const TOptionValues back = ReadOptionValues(written);
    EXPECT_EQ(back.grippers[0].front, DefaultOptions().grippers[0].front);
    EXPECT_EQ(back.targets, DefaultOptions().targets);
}

} // namespace
} // namespace pel
