// Apply on settings files as they are found (a first start's, recorded ones,
// hand-edited, odd line ends, empty, every key in an odd form), left as
// opened or with fields emptied where a leave rule never ran (Enter applies
// without leaving the field). The bytes it must leave are kept under
// tests/fixtures/options_apply/, recorded from the dialog when it still read
// and wrote every key itself, so they do not come from the code under test.
#include "OptionsSupport.h"

#include <fstream>
#include <sstream>

namespace {

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string kFixtures = PEL_TEST_FIXTURES;
const std::string kKept = kFixtures + "/options_apply/";

// No leave rule runs at Apply: emptied fields are stored empty, the
// first series' name too.
void EmptyFields(TF_opt& opt)
{
    for (QLineEdit* field : {opt.Edit1, opt.Edit7, opt.Edit5, opt.Edit18, opt.Edit21, opt.Edit25, opt.Edit26})
        field->clear();
}

void AsOpened(TF_opt&) {}

// A side that is no number (as a hand-edited file can hold) stops Apply at
// the area column, before the file is opened.
void SideNoNumber(TF_opt& opt)
{
    opt.Edit5->setText("12a");
}

TEST_F(OptionsTest, ApplyLeavesTheKeptBytesOnEverySettingsFile)
{
    struct Case {
        const char* name;  // the kept result: <name>.ini
        const char* start; // under tests/fixtures/, or nullptr: none, the start-up creates it
        void (*edit)(TF_opt&);
        const char* said = ""; // the messages, one a line
    };
    const Case cases[] = {
        {"first_start", nullptr, AsOpened},
        {"first_start_emptied", nullptr, EmptyFields},
        {"recorded_new_file", "ini/a_new_file/result.ini", AsOpened},
        {"recorded_youshi_japanese", "ini/b_youshi_japanese/result.ini", AsOpened},
        {"hand_edited", "ini/c_hand_edited_reads/input.ini", AsOpened},
        {"lf_cr_endings", "ini/f_lf_cr_endings/input.ini", AsOpened},
        {"zero_bytes", "ini/z_zero_byte_file/input.ini", AsOpened},
        {"odd_keys", "options_apply/odd_keys.ini", AsOpened},
        {"odd_keys_emptied", "options_apply/odd_keys.ini", EmptyFields},
        {"side_no_number", nullptr, SideNoNumber, "'12a' は整数ではありません.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(QString::fromStdString(SettingsPath()));
        if (c.start) {
            ASSERT_TRUE(QFile::exists(QString::fromStdString(kFixtures + "/" + c.start))) << c.start;
            WriteSettings(FileBytes(kFixtures + "/" + c.start));
        }
        messages.clear();
        StartProgram();
        OpenOptions([&](TF_opt& opt) {
            c.edit(opt);
            Apply(opt);
        });
        std::string said;
        for (const auto& m : messages)
            said += m.text.toStdString() + "\n";
        EXPECT_EQ(ReadSettings(), FileBytes(kKept + c.name + ".ini"));
        EXPECT_EQ(said, c.said);
        pel::DestroyWindows();
    }
}

} // namespace
