// Start-up and end of the main window against a temporary settings folder.
#include "UiFixture.h"
#include "options/TF_opt.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <filesystem>

namespace {

// Captions are coloured through the label's palette, Window for the background and WindowText for
// the text.
QColor CaptionBack(const QLabel* l)
{
    return l->palette().color(QPalette::Window);
}
QColor CaptionText(const QLabel* l)
{
    return l->palette().color(QPalette::WindowText);
}

class StartupTest : public UiFixture {};

TEST_F(StartupTest, FirstRunShowsTheStartUpDefaults)
{
    // The fixture's settings folder starts empty, so this run is a first start; it must create the
    // file without showing any message.
    ASSERT_FALSE(std::filesystem::exists(SettingsPath()));
    StartProgram();
    EXPECT_TRUE(messages.empty());
    ASSERT_TRUE(std::filesystem::is_regular_file(SettingsPath()));

    // On a first start every series box is checked and the second cutting choice (two cuts) is
    // selected, while the four labels show the default series names.
    for (QCheckBox* box : {F_main->CheckBox1, F_main->CheckBox2, F_main->CheckBox3, F_main->CheckBox4})
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_FALSE(F_main->RadioButton1->isChecked());
    EXPECT_TRUE(F_main->RadioButton2->isChecked());
    EXPECT_EQ(F_main->Label16->text(), "4/6");
    EXPECT_EQ(F_main->Label17->text(), "B");
    EXPECT_EQ(F_main->Label18->text(), QStringLiteral("菊"));
    EXPECT_EQ(F_main->Label19->text(), "A");
    // The three section captions get the default skin colours: yellow background, blue text.
    for (QLabel* l : {F_main->Label10, F_main->Label11, F_main->Label13}) {
        EXPECT_EQ(CaptionBack(l), QColor(255, 255, 0));
        EXPECT_EQ(CaptionText(l), QColor(0, 0, 255));
    }
    EXPECT_TRUE(F_main->Image9->IsEmpty());
    EXPECT_TRUE(F_main->Image10->IsEmpty());
    EXPECT_FALSE(F_main->BitBtn5->isEnabled());

    // The window is placed from the primary screen's centre with fixed offsets; on a 1920 x 1080
    // screen that gives x 960 - 164 = 796 and y 540 - 171 = 369.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(F_main->x(), screen.width() / 2 - 164);
    EXPECT_EQ(F_main->y(), screen.height() / 2 - 171);
    EXPECT_EQ(F_main->size(), QSize(320, 315));
    EXPECT_TRUE(F_main->windowFlags().testFlag(Qt::FramelessWindowHint));
    ASSERT_NE(F_details, nullptr);
    EXPECT_FALSE(F_details->isVisible());
}

// The file a first start creates must equal, byte for byte, the start of what pressing every
// default button and then Apply writes into an empty file.
TEST_F(StartupTest, FirstRunStoresWhatAnApplyOfEveryDefaultButtonStores)
{
    StartProgram();
    EXPECT_TRUE(messages.empty());
    const std::string created = ReadSettings();
    pel::DestroyWindows();

    // An existing file, even an empty one, is never filled at start-up; the
    // dialog's default buttons and Apply then store the same bytes.
    WriteSettings("");
    StartProgram();
    // Start-up leaves an existing empty file untouched, so it is still empty here.
    EXPECT_EQ(ReadSettings(), "");
    // onModal stands in for the options dialog's event loop: it presses every default button, then
    // BitBtn1 (Apply), and reports the dialog as rejected.
    onModal = [](QDialog& d) {
        auto* opt = qobject_cast<TF_opt*>(&d);
        EXPECT_NE(opt, nullptr);
        if (opt) {
            for (const char* name : {"Button1", "Button8", "Button3", "Button4", "Button5", "Button2",
                                     "GrainDefaultButton", "OrderDefaultButton"}) {
                auto* button = opt->findChild<QPushButton*>(QString::fromLatin1(name));
                EXPECT_NE(button, nullptr) << name;
                if (button)
                    button->click();
            }
            opt->BitBtn1->click();
        }
        return int(QDialog::Rejected);
    };
    F_main->BitBtn2->click();
    EXPECT_TRUE(messages.empty());
    // Apply goes on with the grain and order pages, whose empty defaults read
    // like missing keys; everything before them is the same, byte for byte.
    const std::string applied = ReadSettings();
    // Apply writes everything the first start wrote, in the same order, and then goes on with a
    // [Kamime] section, which is checked as the next 8 bytes.
    EXPECT_EQ(applied.substr(0, created.size()), created);
    EXPECT_EQ(applied.compare(created.size(), 8, "[Kamime]"), 0) << applied.substr(created.size());
}

TEST_F(StartupTest, FirstRunCalculatesAJobWithoutAMessageAndItsEndAddsTheWindowState)
{
    StartProgram();
    const std::string created = ReadSettings();
    F_main->show();
    F_main->Edit1->setText("210");
    F_main->Edit2->setText("297");
    F_main->Edit3->setText("3000");
    // BitBtn4Click runs the calculation directly; for 210 x 297 and 3000 sheets with the defaults
    // it must fill all four result fields without a message or a dialog and enable Details.
    F_main->BitBtn4Click();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(shownDialogs.empty());
    EXPECT_EQ(F_main->Edit4->text(), "A");
    EXPECT_EQ(F_main->Edit5->text(), QStringLiteral("八才"));
    EXPECT_EQ(F_main->Edit6->text(), "1");
    EXPECT_EQ(F_main->Edit7->text(), "3000");
    EXPECT_TRUE(F_main->BitBtn5->isEnabled());

    // The end of a run appends Top and Left into the section the file ends with, then [Check] and
    // [Radio] with the boxes' and buttons' states as 1 or 0.
    F_main->move(37, 41);
    pel::DestroyWindows();
    EXPECT_TRUE(messages.empty());
    // The skin keys end the file, so the position joins their section.
    EXPECT_EQ(ReadSettings(), created + "Top=41\r\nLeft=37\r\n"
                                        "[Check]\r\n1=1\r\n2=1\r\n3=1\r\n4=1\r\n"
                                        "[Radio]\r\n1=0\r\n2=1\r\n");
}

// From an empty file the same end writes [Check], [Radio] and then a new [Form] section for the
// position, in that order.
TEST_F(StartupTest, EndOfARunFromAnEmptyFileStoresCheckRadioAndPositionInOrder)
{
    WriteSettings("");
    StartProgram();
    F_main->move(37, 41);
    pel::DestroyWindows();
    EXPECT_TRUE(messages.empty());
    // Top is written before Left, as 41 then 37 for a move to (37, 41).
    EXPECT_EQ(ReadSettings(), "[Check]\r\n1=1\r\n2=1\r\n3=1\r\n4=1\r\n"
                              "[Radio]\r\n1=0\r\n2=1\r\n"
                              "[Form]\r\nTop=41\r\nLeft=37\r\n");
}

// The [Check] values are read back into the boxes, an empty first-series name in [Youshi] blanks
// Label17 while CheckBox3 stays enabled, and Top -500 is brought back to 0.
TEST_F(StartupTest, StoredStateIsRestoredAndWrittenBack)
{
    // Check key 2 holds series 3's box. A Top that leaves the title bar
    // above every screen comes back just onto it.
    WriteSettings("[Check]\r\n1=1\r\n2=0\r\n3=1\r\n4=1\r\n[Radio]\r\n1=1\r\n2=0\r\n"
                  "[Youshi]\r\n2=\r\n[Form]\r\nTop=-500\r\nLeft=12\r\n");
    StartProgram();
    EXPECT_TRUE(F_main->CheckBox1->isChecked());
    EXPECT_FALSE(F_main->CheckBox2->isChecked());
    EXPECT_TRUE(F_main->CheckBox3->isChecked());
    EXPECT_TRUE(F_main->RadioButton1->isChecked());
    EXPECT_FALSE(F_main->RadioButton2->isChecked());
    EXPECT_EQ(F_main->Label17->text(), "");
    EXPECT_TRUE(F_main->CheckBox3->isEnabled());
    EXPECT_EQ(F_main->Label16->text(), "4/6");
    // Left stays 12 while Top is clamped from -500 to 0.
    EXPECT_EQ(F_main->pos(), QPoint(12, 0));

    pel::DestroyWindows();
    const std::string stored = ReadSettings();
    EXPECT_NE(stored.find("[Check]\r\n1=1\r\n2=0\r\n3=1\r\n4=1\r\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("[Radio]\r\n1=1\r\n2=0\r\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("Top=0\r\nLeft=12\r\n"), std::string::npos) << stored;
}

struct RadioCase {
    const char* name;
    const char* stored;
    bool one;
    bool two;
};

TEST_F(StartupTest, RadioOutcomeOfTheStoredPair)
{
    // Only an explicit 1 then 0 selects the first button; 0 and 0 leaves neither checked; a
    // missing pair, 1 and 1, or values that are not numbers all fall back to the second button.
    const RadioCase cases[] = {
        {"both missing", "", false, true},
        {"true true", "1=1\r\n2=1\r\n", false, true},
        {"true false", "1=1\r\n2=0\r\n", true, false},
        {"false true", "1=0\r\n2=1\r\n", false, true},
        {"false false", "1=0\r\n2=0\r\n", false, false},
        {"not numbers", "1=x\r\n2=y\r\n", false, true},
    };
    for (const RadioCase& c : cases) {
        WriteSettings(std::string("[Radio]\r\n") + c.stored);
        StartProgram();
        EXPECT_EQ(F_main->RadioButton1->isChecked(), c.one) << c.name;
        EXPECT_EQ(F_main->RadioButton2->isChecked(), c.two) << c.name;
        // Each case needs its own run, so the windows are destroyed before the next file is
        // written.
        pel::DestroyWindows();
    }
}

TEST_F(StartupTest, FolderThatCannotTakeTheFileLeavesDesignState)
{
    // A folder that does not exist cannot receive the settings file, so start-up reports one I/O
    // error on standard error and skips its remaining steps, leaving the form's design state: no
    // box or button checked.
    pel::SetSettingsDirForTests((dir_.path() + "/no-such-folder").toStdString());
    StartProgram();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].standardError);
    EXPECT_EQ(messages[0].caption, "Pelminar");
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("I/O エラー"))) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.endsWith('.'));
    for (QCheckBox* box : {F_main->CheckBox1, F_main->CheckBox2, F_main->CheckBox3, F_main->CheckBox4})
        EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(F_main->RadioButton1->isChecked());
    EXPECT_FALSE(F_main->RadioButton2->isChecked());
    EXPECT_EQ(F_main->Label18->text(), QStringLiteral("菊"));
    EXPECT_EQ(CaptionBack(F_main->Label11), QColor(255, 255, 0));
    // The end of the run reports its failed write and still ends.
    messages.clear();
    // The failed write at the end is reported once more and the windows are still destroyed,
    // leaving F_main null.
    pel::DestroyWindows();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].standardError);
    EXPECT_EQ(F_main, nullptr);
}

// The stored title picture is a file that is not a bitmap: the steps before it run (CheckBox1
// unchecked), the picture and everything after it (series names, moji colour) are skipped, with
// one message.
TEST_F(StartupTest, StoredPictureThatDoesNotLoadSkipsTheRest)
{
    const std::string bogus = dir_.path().toStdString() + "/title.bmp";
    WriteSettings("");
    {
        std::ofstream(bogus) << "not a bitmap";
    }
    WriteSettings("[Check]\r\n1=0\r\n[Form]\r\ntitle=" + bogus + "\r\nmoji=255\r\n[Youshi]\r\n1=X\r\n");
    StartProgram();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].standardError);
    EXPECT_FALSE(F_main->CheckBox1->isChecked()); // steps before the picture ran
    EXPECT_TRUE(F_main->Image9->IsEmpty());
    EXPECT_EQ(F_main->Label16->text(), "4/6"); // steps after it did not
    EXPECT_EQ(CaptionText(F_main->Label10), QColor(0, 0, 255));
}

TEST_F(StartupTest, SkinPicturesLoadOnlyWhenTheirFileExists)
{
    const QString body = dir_.path() + "/body.bmp";
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(body, "BMP"));
    // The title picture names a file that does not exist and is skipped without a message, while
    // the body bitmap exists and loads; colours are accepted in both the $ and the 0x form.
    WriteSettings("[Form]\r\ntitle=" + (dir_.path() + "/deleted.bmp").toStdString() +
                  "\r\nbody=" + body.toStdString() + "\r\nmojiback=$000000FF\r\nmoji=0x00FF00\r\n");
    StartProgram();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(F_main->Image9->IsEmpty());
    ASSERT_FALSE(F_main->Image10->IsEmpty());
    // The loaded 40 x 30 body picture is shown at 312 x 287, not at its own size.
    EXPECT_EQ(F_main->Image10->size(), QSize(312, 287));
    // mojiback $000000FF is shown as red and moji 0x00FF00 as green, so the first is read with
    // blue in the high byte and the second as RGB.
    EXPECT_EQ(CaptionBack(F_main->Label13), QColor(255, 0, 0));
    EXPECT_EQ(CaptionText(F_main->Label13), QColor(0, 255, 0));
}

TEST_F(StartupTest, FolderNamedLikeTheFileIsReportedAtStartAndAtTheEnd)
{
    // A folder carrying the settings file's name makes both the read at start and the write at the
    // end fail.
    std::filesystem::create_directory(SettingsPath());
    StartProgram();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].standardError);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("I/O エラー"))) << messages[0].text.toStdString();
    // The rest of the start-up was skipped: the design state stays.
    for (QCheckBox* box : {F_main->CheckBox1, F_main->CheckBox2, F_main->CheckBox3, F_main->CheckBox4})
        EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(F_main->RadioButton2->isChecked());
    messages.clear();
    pel::DestroyWindows();
    ASSERT_EQ(messages.size(), 1u);
    // The end-of-run message names the settings file, and the folder is left in place.
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Pelminar.ini"))) << messages[0].text.toStdString();
    EXPECT_EQ(F_main, nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(SettingsPath()));
}

TEST_F(StartupTest, ExitClosesTheMainWindowAndMinimiseStoresNothing)
{
    StartProgram();
    F_main->show();
    F_details->show();
    const std::string before = ReadSettings();
    // Image11 minimises both windows and writes nothing to the settings file; BitBtn1 (Exit) then
    // hides the main window.
    F_main->Image11Click();
    EXPECT_TRUE(F_main->isMinimized());
    EXPECT_TRUE(F_details->isMinimized());
    EXPECT_EQ(ReadSettings(), before);
    F_main->BitBtn1Click();
    EXPECT_FALSE(F_main->isVisible());
}

// Qt's own dialogs speak Japanese on a Japanese system; an unknown language
// loads nothing and leaves them as they are.
TEST(QtTranslations, JapaneseLoadsForQtsOwnDialogs)
{
    // Before any translator is installed, the lookup returns the source text unchanged.
    const QString source = QStringLiteral("Save As");
    ASSERT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), source);
    // LoadQtTranslations installs the translator it returns, so the test removes and deletes it
    // before checking, leaving later tests untranslated.
    QTranslator* ja = pel::LoadQtTranslations(QLocale(QLocale::Japanese, QLocale::Japan));
    ASSERT_NE(ja, nullptr) << "qt6-translations-l10n installed?";
    const QString shown = QCoreApplication::translate("QFileDialog", "Save As");
    QCoreApplication::removeTranslator(ja);
    delete ja;
    EXPECT_NE(shown, source);
    EXPECT_TRUE(shown.contains(QStringLiteral("保存"))) << shown.toStdString();
    // A language with no Qt catalogue yields nullptr and installs nothing.
    EXPECT_EQ(pel::LoadQtTranslations(QLocale(QLocale::Cherokee)), nullptr);
}

} // namespace
