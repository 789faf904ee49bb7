// The windows under faults of the file system: a settings folder or file
// that cannot be written, and picture paths that name a folder, a pipe or
// a file nobody may read. Each fault is reported once, the windows stay
// usable, and the run still ends.
#include "../robust/RobustSupport.h"
#include "UiFixture.h"
#include "options/TF_opt.h"
#include "base/Errors.h"
#include "platform/Picture.h"

#include <QDir>
#include <QTest>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using pel::robust::AsNobody;
using pel::robust::GiveToNobody;

class WindowFaults : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root to act as another user";
        folder_ = dir_.path().toStdString();
        GiveToNobody(folder_);
    }

    void Type(const char* name, const QString& text)
    {
        auto* edit = F_main->findChild<QLineEdit*>(name);
        ASSERT_NE(edit, nullptr) << name;
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    void ClickCalculate()
    {
        QTest::mouseClick(F_main->findChild<pel::TImage*>("Image14"), Qt::LeftButton, Qt::NoModifier,
                          QPoint(50, 30));
    }

    // Opens the options dialog, presses Apply and reports whether the dialog
    // was still open afterwards.
    bool ApplyInOptions()
    {
        bool stillOpen = false;
        onModal = [&](QDialog& d) {
            auto* opt = qobject_cast<TF_opt*>(&d);
            EXPECT_NE(opt, nullptr);
            if (!opt)
                return int(QDialog::Rejected);
            opt->show();
            QTest::mouseClick(opt->BitBtn1, Qt::LeftButton);
            stillOpen = opt->isVisible();
            return int(QDialog::Rejected);
        };
        F_main->BitBtn2->click();
        onModal = nullptr;
        return stillOpen;
    }

    void ExpectStandardError(std::size_t index, const QString& text)
    {
        ASSERT_GT(messages.size(), index);
        EXPECT_TRUE(messages[index].standardError);
        EXPECT_EQ(messages[index].caption, QStringLiteral("Pelminar"));
        EXPECT_EQ(messages[index].text, text);
    }

    QString WriteError() const
    {
        return QStringLiteral("'%1' に書き込めません.").arg(QString::fromStdString(SettingsPath()));
    }

    std::string folder_;
};

TEST_F(WindowFaults, ReadOnlyFolderAtFirstStartIsReportedAndTheRunGoesOnToItsEnd)
{
    ASSERT_EQ(chmod(folder_.c_str(), 0555), 0);
    AsNobody user;

    StartProgram();
    ExpectStandardError(0, QStringLiteral("I/O エラー 13."));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(SettingsPath())));
    // The design state: no series ticked, no trim mode, built-in names.
    EXPECT_FALSE(F_main->CheckBox1->isChecked());
    EXPECT_FALSE(F_main->RadioButton2->isChecked());
    EXPECT_EQ(F_main->Label18->text(), QStringLiteral("菊"));

    // Usable: a job can be entered and calculated; without stored sheets the
    // calculation ends in its division error.
    F_main->show();
    QTest::mouseClick(F_main->CheckBox1, Qt::LeftButton);
    EXPECT_TRUE(F_main->CheckBox1->isChecked());
    Type("Edit1", "210");
    Type("Edit2", "297");
    Type("Edit3", "1000");
    ClickCalculate();
    ExpectStandardError(1, QStringLiteral("ゼロによる除算."));

    // Apply reports the failed write and keeps the dialog open.
    EXPECT_TRUE(ApplyInOptions());
    ExpectStandardError(2, WriteError());
    EXPECT_EQ(shownDialogs.size(), 1u);

    // The end of the run reports once more and still ends.
    pel::DestroyWindows();
    ExpectStandardError(3, WriteError());
    EXPECT_EQ(messages.size(), 4u);
    EXPECT_EQ(F_main, nullptr);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(SettingsPath())));
}

TEST_F(WindowFaults, ReadOnlySettingsFileWorksForReadingAndIsNeverChanged)
{
    const std::string stored = DefaultSheetSettings() + "[Check]\r\n1=1\r\n2=0\r\n3=0\r\n4=0\r\n";
    WriteSettings(stored);
    GiveToNobody(SettingsPath());
    ASSERT_EQ(chmod(SettingsPath().c_str(), 0444), 0);
    AsNobody user;

    StartProgram();
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(F_main->CheckBox2->isChecked());
    F_main->show();
    Type("Edit1", "210");
    Type("Edit2", "297");
    Type("Edit3", "3000");
    ClickCalculate();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(F_main->Edit4->text(), "4/6");
    EXPECT_TRUE(F_main->BitBtn5->isEnabled());

    EXPECT_TRUE(ApplyInOptions());
    ExpectStandardError(0, WriteError());

    pel::DestroyWindows();
    ExpectStandardError(1, WriteError());
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(F_main, nullptr);
    EXPECT_EQ(ReadSettings(), stored);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Pelminar.ini"});
}

struct PictureCase {
    const char* name;
    const char* file;
    void (*make)(const std::string& path);
    bool reported; // the picture error, and the rest of the start-up skipped
};

void MakeFolder(const std::string& path)
{
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
}
void MakeFifo(const std::string& path)
{
    ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
}
void MakeUnreadable(const std::string& path)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP"));
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
}

TEST_F(WindowFaults, PicturePathsThatAreNoReadableFileNeverHang)
{
    const PictureCase cases[] = {
        {"a folder", "title.bmp", MakeFolder, false},
        {"a pipe as bitmap", "title.bmp", MakeFifo, false},
        {"a pipe as JPEG", "title.jpg", MakeFifo, false},
        {"a file nobody may read", "title.bmp", MakeUnreadable, true},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string picture = folder_ + "/" + c.file;
        c.make(picture);
        WriteSettings("[Form]\r\ntitle=" + picture + "\r\n[Youshi]\r\n1=X\r\n");
        GiveToNobody(SettingsPath());
        messages.clear();
        {
            AsNobody user;
            StartProgram(); // a pipe that blocked here would hit ctest's time limit
            EXPECT_TRUE(F_main->Image9->IsEmpty());
            if (c.reported) {
                ExpectStandardError(
                    0, QStringLiteral("画像を読み込めません: %1.").arg(QString::fromStdString(picture)));
                EXPECT_EQ(F_main->Label16->text(), "4/6"); // the steps after the picture did not run
            } else {
                EXPECT_TRUE(messages.empty());
                EXPECT_EQ(F_main->Label16->text(), "X");
            }
            // The loader itself refuses each of them at once.
            EXPECT_THROW(pel::LoadPicture(QString::fromStdString(picture)), pel::EInvalidGraphic);
            pel::DestroyWindows();
        }
        std::filesystem::remove_all(picture);
    }
}

} // namespace
