// Start-up and end of the main window against a temporary settings folder.
#include "UiFixture.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <filesystem>

namespace {

QColor CaptionBack(const QLabel* l)
{
    return l->palette().color(QPalette::Window);
}
QColor CaptionText(const QLabel* l)
{
    return l->palette().color(QPalette::WindowText);
}

class StartupTest : public UiFixture {};

TEST_F(StartupTest, FirstRunCreatesEmptyFileAndShowsDefaults)
{
    ASSERT_FALSE(std::filesystem::exists(SettingsPath()));
    StartProgram();
    EXPECT_TRUE(messages.empty());
    ASSERT_TRUE(std::filesystem::exists(SettingsPath()));
    EXPECT_EQ(std::filesystem::file_size(SettingsPath()), 0u);

    for (QCheckBox* box : {F_main->CheckBox1, F_main->CheckBox2, F_main->CheckBox3, F_main->CheckBox4})
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_FALSE(F_main->RadioButton1->isChecked());
    EXPECT_TRUE(F_main->RadioButton2->isChecked());
    EXPECT_EQ(F_main->Label16->text(), "4/6");
    EXPECT_EQ(F_main->Label17->text(), "B");
    EXPECT_EQ(F_main->Label18->text(), QStringLiteral("菊"));
    EXPECT_EQ(F_main->Label19->text(), "A");
    for (QLabel* l : {F_main->Label10, F_main->Label11, F_main->Label13}) {
        EXPECT_EQ(CaptionBack(l), QColor(255, 255, 0));
        EXPECT_EQ(CaptionText(l), QColor(0, 0, 255));
    }
    EXPECT_TRUE(F_main->Image9->IsEmpty());
    EXPECT_TRUE(F_main->Image10->IsEmpty());
    EXPECT_FALSE(F_main->BitBtn5->isEnabled());

    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(F_main->x(), screen.width() / 2 - 164);
    EXPECT_EQ(F_main->y(), screen.height() / 2 - 171);
    EXPECT_EQ(F_main->size(), QSize(320, 315));
    EXPECT_TRUE(F_main->windowFlags().testFlag(Qt::FramelessWindowHint));
    ASSERT_NE(F_details, nullptr);
    EXPECT_FALSE(F_details->isVisible());
}

TEST_F(StartupTest, EndOfFirstRunStoresCheckRadioAndPositionInOrder)
{
    StartProgram();
    F_main->move(37, 41);
    pel::DestroyWindows();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ReadSettings(), "[Check]\r\n1=1\r\n2=1\r\n3=1\r\n4=1\r\n"
                              "[Radio]\r\n1=0\r\n2=1\r\n"
                              "[Form]\r\nTop=41\r\nLeft=37\r\n");
}

TEST_F(StartupTest, StoredStateIsRestoredAndWrittenBack)
{
    // Check key 2 holds series 3's box; Top may lie off the screen.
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
    EXPECT_EQ(F_main->pos(), QPoint(12, -500));

    pel::DestroyWindows();
    const std::string stored = ReadSettings();
    EXPECT_NE(stored.find("[Check]\r\n1=1\r\n2=0\r\n3=1\r\n4=1\r\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("[Radio]\r\n1=1\r\n2=0\r\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("Top=-500\r\nLeft=12\r\n"), std::string::npos) << stored;
}

struct RadioCase {
    const char* name;
    const char* stored;
    bool one;
    bool two;
};

TEST_F(StartupTest, RadioOutcomeOfTheStoredPair)
{
    const RadioCase cases[] = {
        {"both missing", "", false, true},          {"true true", "1=1\r\n2=1\r\n", false, true},
        {"true false", "1=1\r\n2=0\r\n", true, false}, {"false true", "1=0\r\n2=1\r\n", false, true},
        {"false false", "1=0\r\n2=0\r\n", false, false}, {"not numbers", "1=x\r\n2=y\r\n", false, true},
    };
    for (const RadioCase& c : cases) {
        WriteSettings(std::string("[Radio]\r\n") + c.stored);
        StartProgram();
        EXPECT_EQ(F_main->RadioButton1->isChecked(), c.one) << c.name;
        EXPECT_EQ(F_main->RadioButton2->isChecked(), c.two) << c.name;
        pel::DestroyWindows();
    }
}

TEST_F(StartupTest, FolderThatCannotTakeTheFileLeavesDesignState)
{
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
    pel::DestroyWindows();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].standardError);
    EXPECT_EQ(F_main, nullptr);
}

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
    EXPECT_FALSE(F_main->CheckBox1->isChecked());  // steps before the picture ran
    EXPECT_TRUE(F_main->Image9->IsEmpty());
    EXPECT_EQ(F_main->Label16->text(), "4/6");     // steps after it did not
    EXPECT_EQ(CaptionText(F_main->Label10), QColor(0, 0, 255));
}

TEST_F(StartupTest, SkinPicturesLoadOnlyWhenTheirFileExists)
{
    const QString body = dir_.path() + "/body.bmp";
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(body, "BMP"));
    WriteSettings("[Form]\r\ntitle=" + (dir_.path() + "/deleted.bmp").toStdString() + "\r\nbody=" +
                  body.toStdString() + "\r\nmojiback=$000000FF\r\nmoji=0x00FF00\r\n");
    StartProgram();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(F_main->Image9->IsEmpty());
    ASSERT_FALSE(F_main->Image10->IsEmpty());
    EXPECT_EQ(F_main->Image10->size(), QSize(312, 287));
    EXPECT_EQ(CaptionBack(F_main->Label13), QColor(255, 0, 0));
    EXPECT_EQ(CaptionText(F_main->Label13), QColor(0, 255, 0));
}

TEST_F(StartupTest, FailedWriteAtTheEndIsReportedAndTheRunEnds)
{
    // A folder where the file should be: it reads as empty and cannot be written.
    std::filesystem::create_directory(SettingsPath());
    StartProgram();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(F_main->CheckBox1->isChecked());
    pel::DestroyWindows();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Pelminar.ini"))) << messages[0].text.toStdString();
    EXPECT_EQ(F_main, nullptr);
}

TEST_F(StartupTest, ExitClosesTheMainWindowAndMinimiseStoresNothing)
{
    StartProgram();
    F_main->show();
    F_main->Image11Click();
    EXPECT_EQ(std::filesystem::file_size(SettingsPath()), 0u);
    F_main->BitBtn1Click();
    EXPECT_FALSE(F_main->isVisible());
}

}  // namespace
