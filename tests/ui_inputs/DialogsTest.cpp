// The warning and version dialogs, and the version record lookup.
#include "UiFixture.h"
#include "app/JobInputs.h"
#include "dialogs/TF_ver.h"
#include "dialogs/TF_warning.h"
#include "platform/VersionInfo.h"

#include <QPointer>
#include <QTest>
#include <cstring>
#include <stdexcept>

namespace {

// Each test starts with the program already running, so F_main and its controls exist before the
// body runs.
class Dialogs : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        StartProgram();
    }
    void TearDown() override
    {
        // Clears the version-file override so that a file chosen by one test does not carry over
        // into the next test.
        pel::SetVersionFileForTests("");
        UiFixture::TearDown();
    }
};

// With the edits left empty and all four boxes unchecked, three faults are listed.
TEST_F(Dialogs, WarningShowsTheFaultLinesOneUnderAnother)
{
    for (QCheckBox* box : {F_main->CheckBox1, F_main->CheckBox2, F_main->CheckBox3, F_main->CheckBox4})
        box->setChecked(false);
    QPointer<TF_warning> shown;
    QString labelText;
    onModal = [&](QDialog& d) {
        shown = qobject_cast<TF_warning*>(&d);
        EXPECT_NE(shown, nullptr);
        EXPECT_EQ(d.parentWidget(), F_main);
        EXPECT_EQ(d.size(), QSize(226, 109));
        EXPECT_EQ(shown->Label2->size(), QSize(185, 73));
        EXPECT_TRUE(shown->Label2->wordWrap()); // a long line wraps rather than being cut
        EXPECT_EQ(shown->Label1->text(), QStringLiteral("Warning"));
        EXPECT_EQ(shown->Image2->toolTip(), QStringLiteral("閉じる"));
        labelText = shown->Label2->text();
        // The hook stands in for running the modal loop, and its return value becomes the dialog's
        // result.
        return int(QDialog::Rejected);
    };
    ShowWarning(F_main, QString::fromStdString(InputFaults(*F_main)));
    // The first element is empty, so the text starts with a line break and each fault follows on
    // its own line.
    EXPECT_EQ(labelText.split(QLatin1Char('\n')),
              (QStringList{QString(), QStringLiteral("・仕上げサイズが未入力です"),
                           QStringLiteral("・印刷枚数が未入力です"), QStringLiteral("・判が未選択です")}));
    EXPECT_TRUE(shown.isNull()) << "released after closing";
}

// Faults longer than the label is wide wrap, and the dialog grows
// downwards where the lines need more room: every word shows.
TEST_F(Dialogs, WarningShowsLongFaultsWhole)
{
    struct Case {
        const char* name;
        const char* width;
        const char* quantity;
        bool series;
    };
    // A width of "0" with the boxes checked gives two faults, and an empty width with a quantity
    // of "0" and the boxes unchecked gives three; both include the long zero fault.
    const Case cases[] = {{"two faults", "0", "", true}, {"three faults", "", "0", false}};
    for (const Case& c : cases) {
        F_main->Edit1->setText(QString::fromLatin1(c.width));
        F_main->Edit2->setText(QStringLiteral("297"));
        F_main->Edit3->setText(QString::fromLatin1(c.quantity));
        for (QCheckBox* box : {F_main->CheckBox1, F_main->CheckBox2, F_main->CheckBox3, F_main->CheckBox4})
            box->setChecked(c.series);
        const QString text = QString::fromStdString(InputFaults(*F_main));
        // The hook is reassigned on each pass and captures c by reference, so it reports the
        // current case's name.
        onModal = [&](QDialog& d) {
            auto* w = qobject_cast<TF_warning*>(&d);
            EXPECT_NE(w, nullptr);
            if (!w)
                return int(QDialog::Rejected);
            QLabel* label = w->Label2;
            const QFontMetrics fm(label->font());
            // Unwrapped, the zero fault is wider than the label: it would be cut.
            EXPECT_GT(fm.horizontalAdvance(QStringLiteral("・仕上げサイズか印刷枚数に0[ゼロ]があります")),
                      label->width());
            // The 10000-pixel height leaves the wrap unbounded, so needed.height() is the full
            // wrapped height at the label's width.
            const QRect needed =
                fm.boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, label->text());
            EXPECT_LE(needed.height(), label->height()) << c.name;
            EXPECT_EQ(d.width(), 226) << c.name;
            // The label must end at least 4 pixels above the dialog's bottom edge.
            EXPECT_LE(label->geometry().bottom(), d.height() - 4) << c.name;
            if (const QString shots = qEnvironmentVariable("PEL_SHOT_DIR"); !shots.isEmpty())
                d.grab().save(
                    shots +
                    QStringLiteral("/warning_%1.png").arg(QString::fromLatin1(c.name).replace(' ', '_')));
            return int(QDialog::Rejected);
        };
        ShowWarning(F_main, text);
    }
    // shownDialogs gets one entry per dialog shown, so the two cases give 2.
    EXPECT_EQ(shownDialogs.size(), 2u);
}

TEST_F(Dialogs, WarningIsReleasedWhenShowingFails)
{
    QPointer<QDialog> shown;
    onModal = [&](QDialog& d) -> int {
        shown = &d;
        throw std::runtime_error("no display");
    };
    // The exception from the hook must pass out of ShowWarning.
    EXPECT_THROW(ShowWarning(F_main, QStringLiteral("\r・一")), std::runtime_error);
    // The dialog is recorded before the hook runs and throws.
    EXPECT_FALSE(shownDialogs.empty());
    // Even on the throwing path, the dialog has been deleted.
    EXPECT_TRUE(shown.isNull());
}

TEST_F(Dialogs, ClosePicturesCloseTheDialogs)
{
    // Clicking the Image2 picture must hide the dialog, and its result becomes the return value.
    onModal = [](QDialog& d) {
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        auto* close = d.findChild<pel::TImage*>(QStringLiteral("Image2"));
        EXPECT_NE(close, nullptr);
        if (close)
            QTest::mouseClick(close, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible()) << d.objectName().toStdString();
        return d.result();
    };
    ShowWarning(F_main, QStringLiteral("\r・一"));
    F_main->BitBtn3->click();
    // The warning is recorded first and then the version dialog, under their object names.
    EXPECT_EQ(shownDialogs, (std::vector<QString>{QStringLiteral("F_warning"), QStringLiteral("F_ver")}));
}

TEST_F(Dialogs, VersionOpensFromButtonAndTitlePictureAndIsReleased)
{
    QPointer<QDialog> shown;
    onModal = [&](QDialog& d) {
        shown = &d;
        EXPECT_EQ(d.parentWidget(), F_main);
        EXPECT_EQ(d.size(), QSize(320, 315));
        return int(QDialog::Rejected);
    };
    // The button and the Image3 title picture both open the version dialog, and each instance is
    // freed after it closes.
    QTest::mouseClick(F_main->BitBtn3, Qt::LeftButton);
    EXPECT_TRUE(shown.isNull());
    QTest::mouseClick(F_main->Image3, Qt::LeftButton);
    EXPECT_TRUE(shown.isNull());
    EXPECT_EQ(shownDialogs, (std::vector<QString>{QStringLiteral("F_ver"), QStringLiteral("F_ver")}));
}

// ---- Version records as the tests build them (16-bit layout).

struct VNode {
    std::string key;
    std::string value;
    std::vector<VNode> children;
};

// Appends zero bytes until the length is a multiple of 4, so 13 bytes become 16.
void Pad(std::string& s)
{
    while (s.size() % 4)
        s.push_back('\0');
}

// Lays out a node as: 4 header bytes, the key with its zero, padding, the value, padding, then the
// children. For example, "Translation" with a 4-byte value takes 4 + 12 + 4 = 20 bytes.
std::string Bytes(const VNode& n)
{
    std::string body = n.key;
    body.push_back('\0');
    std::string out(4, '\0');
    out += body;
    Pad(out);
    out += n.value;
    Pad(out);
    for (const VNode& c : n.children)
        out += Bytes(c); // every child already ends on a 4-byte step
    // The length fields are written last, once the total size with children is known. Each is a
    // 16-bit value, low byte first.
    out[0] = char(out.size() & 0xFF);
    out[1] = char(out.size() >> 8);
    out[2] = char(n.value.size() & 0xFF);
    out[3] = char(n.value.size() >> 8);
    return out;
}

std::string Str(const char* text)
{
    // The terminating zero is kept as part of the value, so Str("2.5") is 4 bytes long.
    return std::string(text, std::strlen(text) + 1);
}

VNode Record(const std::string& translations, std::vector<VNode> tables)
{
    // The root holds a StringFileInfo with the given tables. A VarFileInfo holding the
    // translations is added only when translations are not empty.
    VNode root{"VS_VERSION_INFO", "", {{"StringFileInfo", "", std::move(tables)}}};
    if (!translations.empty())
        root.children.push_back({"VarFileInfo", "", {{"Translation", translations, {}}}});
    return root;
}

VNode Table(const char* key, const char* fileVersion)
{
    // Each table holds the value strings ProductName and FileVersion, keyed by the name of the
    // table.
    return {key, "", {{"ProductName", Str("Pelminar"), {}}, {"FileVersion", Str(fileVersion), {}}}};
}

const std::string kJapanese("\x11\x04\xA4\x03", 4); // 0411, code page 03A4
const std::string kEnglish("\x09\x04\xE4\x04", 4);  // 0409, code page 04E4

struct VersionCase {
    const char* name;
    std::string fileBytes; // the whole "executable"
    const char* label;
};

std::string Embedded(const std::string& record)
{
    // The record sits after 13 leading bytes and the marker, and is followed by 40 filler bytes,
    // so it is not at the start or the end of the file.
    return std::string("\x7f"
                       "ELF some code",
                       13) +
           pel::VersionRecordMarker() + record + std::string(40, '\xCC');
}

TEST_F(Dialogs, VersionLabelFollowsTheRecord)
{
    std::string cutChild = Bytes(Record(kJapanese, {Table("041103A4", "2.5")}));
    // The first child starts at 4 + 16 = 20, after the root's header and "VS_VERSION_INFO" with
    // its zero. Byte 0 of the child is the low byte of its length.
    cutChild[4 + 16 + 0] = char(0xF0); // StringFileInfo claims more than the root holds
    std::string noZero = Bytes(Record(kJapanese, {Table("041103A4", "2.5")}));
    const size_t fileVersionAt = noZero.find("2.5");
    // The value starts right after the 12 bytes of "FileVersion" and its zero, so the key begins
    // 12 bytes earlier. Writing "FileVersionX" over it replaces the zero.
    noZero.replace(fileVersionAt - 12, 12, "FileVersionX"); // key without its terminating zero
    const VersionCase cases[] = {
        {"normal", Embedded(Bytes(Record(kJapanese, {Table("041103A4", "2.5")}))), "Version 2.5"},
        {"key in other letter case", Embedded(Bytes(Record(kJapanese, {Table("041103a4", "2.6")}))),
         "Version 2.6"},
        {"no record",
         std::string("\x7f"
                     "ELF nothing here",
                     16),
         "Version ???"},
        {"marker without a record", "abc" + pel::VersionRecordMarker() + "xyz", "Version ???"},
        {"record longer than the file", Embedded(Bytes(Record(kJapanese, {}))).substr(0, 13 + 16 + 24),
         "Version ???"},
        {"no translation table", Embedded(Bytes(Record("", {Table("041103A4", "2.5")}))), "Version 1.00"},
        {"short translation entry",
         Embedded(Bytes(Record(std::string("\x11\x04", 2), {Table("041103A4", "2.5")}))), "Version 1.00"},
        {"no FileVersion for the translation", Embedded(Bytes(Record(kJapanese, {Table("040904E4", "2.5")}))),
         "Version 1.00"},
        {"first translation 0409/04E4",
         Embedded(Bytes(Record(kEnglish + kJapanese, {Table("041103A4", "1.1"), Table("040904E4", "3.0")}))),
         "Version 3.0"},
        {"child longer than its parent", Embedded(cutChild), "Version 1.00"},
        {"key without zero", Embedded(noZero), "Version 1.00"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own numbered file inside the temporary directory.
        const std::string path = dir.filePath(QString::number(n++)).toStdString();
        // The temporary stream flushes and closes at the end of this statement, before TF_ver
        // reads the file.
        std::ofstream(path, std::ios::binary) << c.fileBytes;
        pel::SetVersionFileForTests(path);
        // The constructor reads the version from the chosen file into Label5.
        TF_ver ver(F_main);
        EXPECT_EQ(ver.Label5->text(), QString::fromUtf8(c.label));
    }
    // A path with no file behind it is handled like a file without a record.
    pel::SetVersionFileForTests(dir.filePath(QStringLiteral("missing")).toStdString());
    EXPECT_EQ(TF_ver(F_main).Label5->text(), QStringLiteral("Version ???"));
}

TEST_F(Dialogs, VersionLabelOfThisBuildComesFromItsOwnRecord)
{
    // Reads the build's own executable, and checks that the record it carries gives the same text
    // as PEL_VERSION_TEXT.
    pel::SetVersionFileForTests("");
    const std::string exe = pel::VersionFilePath();
    ASSERT_GT(pel::GetFileVersionInfoSizeA(exe, nullptr), 0u) << exe;
    TF_ver ver(F_main);
    EXPECT_EQ(ver.Label5->text(), QStringLiteral("Version " PEL_VERSION_TEXT));
    EXPECT_EQ(ver.Label5->text(), QStringLiteral("Version 1.00"));
    EXPECT_TRUE(ver.Label5->font().bold());
}

TEST_F(Dialogs, LookupsStayInsideAShortCopy)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("exe")).toStdString();
    std::ofstream(path, std::ios::binary) << Embedded(Bytes(Record(kJapanese, {Table("041103A4", "2.5")})));
    const uint32_t size = pel::GetFileVersionInfoSizeA(path, nullptr);
    // More than 60 bytes are needed so that the 60-byte copy made below is truly partial.
    ASSERT_GT(size, 60u);

    const void* value = nullptr;
    uint32_t length = 0;
    std::vector<unsigned char> whole(size);
    ASSERT_TRUE(pel::GetFileVersionInfoA(path, 0, size, whole.data()));
    ASSERT_TRUE(
        pel::VerQueryValueA(whole.data(), "\\StringFileInfo\\041103A4\\FileVersion", &value, &length));
    // The returned length counts the terminating zero.
    EXPECT_EQ(std::string(static_cast<const char*>(value), length), Str("2.5"));

    // A copy cut before the strings finds nothing beyond its end.
    std::vector<unsigned char> part(60);
    // Asks for only the first 60 bytes of the record.
    ASSERT_TRUE(pel::GetFileVersionInfoA(path, 0, 60, part.data()));
    EXPECT_FALSE(
        pel::VerQueryValueA(part.data(), "\\StringFileInfo\\041103A4\\FileVersion", &value, &length));
    // A failed lookup also clears the output pointer and length.
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(length, 0u);
}

} // namespace
