// The layout window's 面付けPDF: the artwork asked for, then the sheet's
// name under 保存's rules; a refused artwork says why and writes nothing.
#include "UiFixture.h"

#include "calc/press/WorkAndTurn.h"
#include "details/TF_details.h"
#include "layout/TF_layout.h"
#include "platform/ChooseDialogs.h"
#include "tests/impose/Artwork.h"

#include <QFile>
#include <QProcess>
#include <QPushButton>

namespace {

// The press sheet's pages of an imposed PDF: those not A4 (the cutting
// order's), as pdfinfo reads their sizes.
int SheetPages(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"),
               {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("99"), pdf});
    if (!info.waitForFinished() || info.exitCode() != 0)
        return -1;
    int count = 0;
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
        count += line.startsWith(QStringLiteral("Page")) && line.contains(QStringLiteral(" size: ")) &&
                 !line.contains(QStringLiteral("595.276 x 841.89"));
    return count;
}

class LayoutImposeTest : public UiFixture {
protected:
    void TearDown() override
    {
        pel::SetOpenPictureHook(nullptr);
        pel::SetSaveFileHook(nullptr);
        UiFixture::TearDown();
    }
    TF_layout* Layout() const { return F_details->findChild<TF_layout*>("F_layout"); }
};

TEST_F(LayoutImposeTest, ImposesTheShownLayoutOrSaysWhyNot)
{
    WriteSettings(DefaultSheetSettings());
    StartProgram();
    F_main->show();
    TypeJobAndPressAction(QStringLiteral("210"), QStringLiteral("297"), QStringLiteral("3001"));
    F_details->OpenLayout(10);
    ASSERT_NE(Layout(), nullptr);
    ASSERT_TRUE(Layout()->LayoutImpose->isEnabled());

    const QString a4 = dir_.filePath("a4.pdf"), card = dir_.filePath("card.pdf");
    pel::test::ArtPage page;
    page.width = 210;
    page.height = 297;
    pel::test::MakeArtwork(a4.toStdString(), {page});
    pel::test::MakeArtwork(card.toStdString(), {pel::test::ArtPage{}});

    QString artwork, proposed, filters;
    pel::SetOpenPictureHook([&](const QString&) { return artwork; });
    pel::SetSaveFileHook([&](const QString& f, QString*, const QString& start) {
        filters = f;
        proposed = start;
        return dir_.filePath("sheet"); // no extension: it gets .pdf
    });
    artwork = a4;
    messages.clear();
    Layout()->LayoutImpose->click();
    EXPECT_EQ(filters, QStringLiteral("PDF 文書 (*.pdf)"));
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("菊判 半切_面付け.pdf"))) << proposed.toStdString();
    QFile sheet(dir_.filePath("sheet.pdf"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    EXPECT_TRUE(sheet.read(5) == "%PDF-");
    sheet.close();
    // What found no room or was cut is said once, as information.
    for (const auto& m : messages)
        EXPECT_EQ(m.kind, pel::MsgKind::Information) << m.text.toStdString();

    // A card on an A4 job: the standard error box, nothing written.
    QFile::remove(dir_.filePath("sheet.pdf"));
    artwork = card;
    messages.clear();
    Layout()->LayoutImpose->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].standardError);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("が仕事のサイズ")))
        << messages[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(dir_.filePath("sheet.pdf")));
    // The job's sides decide: 4/4 打ち返し asked for imposes fronts and
    // backs on one sheet where the grid allows the turn, else says the
    // core's why.
    const QString both = dir_.filePath("both.pdf");
    pel::test::MakeArtwork(both.toStdString(), {page, page});
    pel::TQuoteJob job;
    ASSERT_TRUE(pel::ParseColours("4/4", job, nullptr));
    job.twoSided = pel::TTwoSided::Turn;
    F_main->Windows.RequoteJob(job);
    artwork = both;
    messages.clear();
    Layout()->LayoutImpose->click();
    const pel::TTurnLayout turn = pel::TurnOfGrid(Layout()->Drawing());
    if (turn.allowed) {
        EXPECT_EQ(SheetPages(dir_.filePath("sheet.pdf")), 1);
    } else {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.contains(QString::fromStdString(turn.why)))
            << messages[0].text.toStdString();
    }
    // 表裏別版: a sheet a side.
    job.twoSided = pel::TTwoSided::Sheetwise;
    F_main->Windows.RequoteJob(job);
    QFile::remove(dir_.filePath("sheet.pdf"));
    Layout()->LayoutImpose->click();
    EXPECT_EQ(SheetPages(dir_.filePath("sheet.pdf")), 2);
    // The back's head as the quote window set it in this run, not yet
    // stored: 左天 refuses an upright back.
    F_main->BackHead = pel::TBackHead::HeadLeft;
    QFile::remove(dir_.filePath("sheet.pdf"));
    messages.clear();
    Layout()->LayoutImpose->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("裏の原稿は左天")))
        << messages[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(dir_.filePath("sheet.pdf")));
    F_main->BackHead = pel::TBackHead::HeadToHead;

    // Cancelling the artwork asks nothing more.
    artwork.clear();
    proposed.clear();
    Layout()->LayoutImpose->click();
    EXPECT_TRUE(proposed.isEmpty());
}

} // namespace
