// The quotes in the windows: each block's total and 最安 as the core
// answers them, the quote window's breakdown, and a change of the job's
// colours asked of the core again.
#include "UiFixture.h"
#include "app/JobInputs.h"
#include "calc/BlockMarks.h"
#include "calc/JobMarks.h"
#include "details/TF_quote.h"
#include "platform/ChooseDialogs.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>

namespace {

// Paper prices for every series, and one press that takes nothing larger
// than a half sheet: the full sheets get no quote, however cheap their
// paper.
std::string QuoteSettings()
{
    return DefaultSheetSettings() +
           "[Check]\r\n1=1\r\n2=0\r\n3=1\r\n4=0\r\n"
           "[Mitsumori]\r\nrenryo1=80\r\nrenryo2=80\r\ntanka1=200\r\ntanka2=200\r\n"
           "[Press1]\r\nname=HALF\r\nwidth=800\r\nheight=560\r\nplate=2500\r\nbase=4000\r\nrun=1500\r\n"
           "spoilage=50\r\nminimum=8000\r\n"
           "[Quote]\r\ncutBase=1000\r\ncutPerCut=30\r\nliftSheets=500\r\n";
}

// A tool's standard output.
QString RunTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

class QuoteWindowTest : public UiFixture {
protected:
    void Calculate()
    {
        QTest::keyClicks(F_main->Edit1, "210");
        QTest::keyClicks(F_main->Edit2, "297");
        QTest::keyClicks(F_main->Edit3, "3000");
        QTest::mouseClick(F_main->Image14, Qt::LeftButton, Qt::NoModifier, QPoint(50, 30));
        ASSERT_TRUE(messages.empty());
    }
    // The core's answer for the same job, asked apart from the windows.
    pel::TJobMarks CoreMarks() const
    {
        return pel::JobMarksOf(F_details->Table(), JobInputOf(*F_main), Settings(), &F_main->QuoteJob);
    }
    pel::TJobSettings Settings() const
    {
        pel::TSettingsFile file(SettingsPath());
        return pel::ReadJobSettings(file);
    }
};

TEST_F(QuoteWindowTest, TotalsAndTheCheapestAreTheCoresAndMoveWithTheColours)
{
    WriteSettings(QuoteSettings());
    StartProgram();
    F_main->show();
    Calculate();

    const pel::TJobMarks core = CoreMarks();
    int priced = 0;
    for (int block = 1; block <= 16; ++block) {
        const auto& quote = core.quotes.grid[block - 1];
        const QString shown = F_details->TotalLabel(block)->text();
        if (!quote) {
            EXPECT_EQ(shown, "") << block;
        } else if (quote->priced) {
            EXPECT_EQ(shown.toStdString(), pel::QuoteYenText(quote->total)) << block;
            ++priced;
        } else {
            EXPECT_EQ(F_details->TotalLabel(block)->toolTip().toStdString(), quote->why) << block;
        }
        EXPECT_EQ(F_details->CheapestMark(block)->isVisibleTo(F_details), block == core.quotes.cheapest)
            << block;
    }
    EXPECT_GT(priced, 1);
    // The full sheets have the cheapest paper but no press takes them.
    EXPECT_EQ(F_details->TotalLabel(1)->toolTip().toStdString(), pel::kQuoteNoPress);
    EXPECT_EQ(F_details->TotalLabel(5)->toolTip().toStdString(), pel::kQuoteNoPress);
    ASSERT_NE(core.quotes.cheapest, 0);
    EXPECT_NE(core.quotes.cheapest, core.orders.cheapest);
    EXPECT_EQ(F_details->CheapestMark(core.quotes.cheapest)
                  ->toolTip()
                  .toStdString()
                  .rfind(pel::kCheapestTotalHint, 0),
              0u);
    // Six digits stay whole in their place.
    QLabel* total = F_details->TotalLabel(core.quotes.cheapest);
    EXPECT_GE(total->width(), total->fontMetrics().horizontalAdvance(QStringLiteral("¥999,999")));
    if (const QString shots = qEnvironmentVariable("PEL_SHOT_DIR"); !shots.isEmpty())
        F_details->grab().save(shots + QStringLiteral("/details_totals.png"));

    // The quote window of the cheapest block.
    const int block = core.quotes.cheapest;
    F_details->SelectRecommended(block);
    F_details->QuoteButton->click();
    TF_quote* quote = F_details->QuoteWindow();
    ASSERT_NE(quote, nullptr);
    ASSERT_TRUE(quote->isVisible());
    const pel::TQuote& q = *core.quotes.grid[block - 1];
    const auto row = [&](const char* caption) {
        for (int r = 0; r < quote->Breakdown->rowCount(); ++r)
            if (quote->Breakdown->verticalHeaderItem(r)->text() == QString::fromUtf8(caption))
                return r;
        return -1;
    };
    EXPECT_EQ(quote->Breakdown->item(row("合計"), 0)->text().toStdString(), pel::QuoteYenText(q.total));
    EXPECT_EQ(quote->Breakdown->item(row("版代"), 0)->text().toStdString(), pel::QuoteYenText(q.plateYen));
    EXPECT_EQ(quote->Breakdown->item(row("印刷機"), 0)->text(), "HALF");
    EXPECT_EQ(quote->Breakdown->item(row("1個あたり"), 0)->text().toStdString(), "¥" + q.perPiece);
    // The price breaks: the job's own quantity among them, its total the block's.
    bool jobRow = false;
    for (int r = 0; r < quote->Breaks->rowCount(); ++r)
        if (quote->Breaks->item(r, 0)->text() == "3,000") {
            jobRow = true;
            EXPECT_EQ(quote->Breaks->item(r, 2)->text().toStdString(), pel::QuoteYenText(q.total));
        }
    EXPECT_TRUE(jobRow);

    // Four colours on the back: more plates and press, asked of the core
    // again, and kept by the main window for the end of the run.
    quote->ColoursBackBox->setValue(4);
    EXPECT_EQ(F_main->QuoteJob.coloursBack, 4);
    const pel::TJobMarks again = CoreMarks();
    const pel::TQuote& q4 = *again.quotes.grid[block - 1];
    EXPECT_GT(q4.total, q.total);
    EXPECT_EQ(quote->Breakdown->item(row("合計"), 0)->text().toStdString(), pel::QuoteYenText(q4.total));
    for (int b = 1; b <= 16; ++b) {
        const auto& g = again.quotes.grid[b - 1];
        if (g && g->priced)
            EXPECT_EQ(F_details->TotalLabel(b)->text().toStdString(), pel::QuoteYenText(g->total)) << b;
        EXPECT_EQ(F_details->CheapestMark(b)->isVisibleTo(F_details), b == again.quotes.cheapest) << b;
    }
    if (const QString shots = qEnvironmentVariable("PEL_SHOT_DIR"); !shots.isEmpty())
        quote->grab().save(shots + QStringLiteral("/quote_window.png"));

    // The 見積書 as PDF: one true A4 page holding the total.
    quote->CustomerEdit->setText(QStringLiteral("山田印刷"));
    const QString pdf = dir_.filePath(QStringLiteral("quote.pdf"));
    pel::SetSaveFileHook([&](const QString&, QString*, const QString&) { return pdf; });
    quote->QuotePdf->click();
    pel::SetSaveFileHook(nullptr);
    ASSERT_TRUE(messages.empty());
    const QString info = RunTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(
        QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    const QString text = RunTool("pdftotext", {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QString::fromStdString(pel::QuoteYenText(q4.total)))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("山田印刷"))) << text.toStdString();
    if (const QString shots = qEnvironmentVariable("PEL_SHOT_DIR"); !shots.isEmpty())
        RunTool("pdftoppm", {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                             QStringLiteral("-singlefile"), pdf, shots + QStringLiteral("/quote_sheet")});

    // Stored with the preferences when the program ends.
    pel::DestroyWindows();
    pel::TSettingsFile ini(SettingsPath());
    EXPECT_EQ(pel::ReadQuoteJob(ini).coloursBack, 4);
}

// Nothing beyond the paper set: no totals beside the blocks, 最安 where the
// paper order puts it.
TEST_F(QuoteWindowTest, OnlyPaperShowsNoTotals)
{
    WriteSettings(DefaultSheetSettings() +
                  "[Check]\r\n1=1\r\n2=0\r\n3=1\r\n4=0\r\n"
                  "[Mitsumori]\r\nrenryo1=80\r\nrenryo2=80\r\ntanka1=200\r\ntanka2=200\r\n");
    StartProgram();
    F_main->show();
    Calculate();
    for (int block = 1; block <= 16; ++block)
        EXPECT_EQ(F_details->TotalLabel(block)->text(), "") << block;
    const pel::TJobMarks core = CoreMarks();
    ASSERT_NE(core.orders.cheapest, 0);
    EXPECT_EQ(core.quotes.cheapest, core.orders.cheapest);
    for (int block = 1; block <= 16; ++block)
        EXPECT_EQ(F_details->CheapestMark(block)->isVisibleTo(F_details), block == core.orders.cheapest)
            << block;
    EXPECT_EQ(
        F_details->CheapestMark(core.orders.cheapest)->toolTip().toStdString().rfind(pel::kCheapestHint, 0),
        0u);
}

} // namespace
