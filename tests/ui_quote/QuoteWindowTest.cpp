// The quotes in the windows: each block's total and 最安 as the core
// answers them, the quote window's breakdown, and a change of the job's
// colours asked of the core again.
#include "UiFixture.h"
#include "app/JobInputs.h"
#include "calc/costing/QuoteDocument.h"
#include "calc/job/BlockMarks.h"
#include "calc/job/JobFigures.h"
#include "platform/ChooseDialogs.h"
#include "quote/TF_quote.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

using Texts = std::vector<std::pair<std::string, std::string>>;

// One layout's column of the quote window (0 the grid, 1 the best), row by
// row, the rows it leaves blank to align with the other column left out.
Texts ColumnTexts(const TF_quote& window, int column)
{
    Texts texts;
    const QTableWidget& t = *window.Breakdown;
    for (int r = 0; r < t.rowCount(); ++r) {
        const QString label = t.item(r, 2 * column)->text(), amount = t.item(r, 2 * column + 1)->text();
        if (!label.isEmpty() || !amount.isEmpty())
            texts.emplace_back(label.toStdString(), amount.toStdString());
    }
    return texts;
}

// What the window is to show of a document, in its order: the lines (and
// why there is no price), the breakdown, subtotal, tax, total, per piece.
Texts DocumentTexts(const pel::TQuoteDocument& d)
{
    Texts texts;
    for (const std::string& line : d.lines)
        texts.emplace_back(line, "");
    if (!d.note.empty())
        texts.emplace_back(d.note, "");
    for (const pel::TQuoteRow& r : d.rows)
        texts.emplace_back(r.label, r.amount);
    if (!d.rows.empty())
        for (const pel::TQuoteRow& r : {d.subtotal, d.tax, d.total, pel::TQuoteRow{d.perPiece, ""}})
            texts.emplace_back(r.label, r.amount);
    return texts;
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
    pel::TJobFigures CoreMarks() const
    {
        return pel::JobFiguresOf(F_details->Table(), JobInputOf(*F_main), Settings(), &F_main->QuoteJob);
    }
    // The core's 見積書 of a quote of this job, as the page composes it.
    pel::TQuoteDocument CoreDocument(const pel::TJobFigures& marks, const pel::TQuote& quote, int block) const
    {
        const auto names = Settings().seriesNames;
        const pel::TQuoteJobText text{"210", "297", "3000", pel::BlockCaption(names, block),
                                      QDate::currentDate().toString("yyyy年M月d日").toStdString()};
        return pel::QuoteDocumentOf(quote, text, marks.quote, marks.quoteJob,
                                    pel::QuoteBreaks(marks.quotes, *marks.quantity, marks.order, marks.quote,
                                                     marks.quoteJob, marks.seriesTicked),
                                    names);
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

    const pel::TJobFigures core = CoreMarks();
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
            EXPECT_EQ(F_details->TotalLabel(block)->toolTip().toStdString(), std::string(quote->why))
                << block;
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
    TF_quote* quote = F_main->Windows.QuoteWindow();
    ASSERT_NE(quote, nullptr);
    ASSERT_TRUE(quote->isVisible());
    const pel::TQuote& q = *core.quotes.grid[block - 1];
    // Every text of the grid's column is the core's document of the quote.
    EXPECT_EQ(ColumnTexts(*quote, 0), DocumentTexts(CoreDocument(core, q, block)));
    EXPECT_EQ(ColumnTexts(*quote, 0)[2].first, "印刷機 HALF 片面");
    // The price breaks: the job's own quantity among them, its total the block's.
    bool jobRow = false;
    for (int r = 0; r < quote->Breaks->rowCount(); ++r)
        if (quote->Breaks->item(r, 0)->text().startsWith("3,000")) {
            jobRow = true;
            EXPECT_EQ(quote->Breaks->item(r, 2)->text().toStdString(), pel::QuoteYenText(q.total));
        }
    EXPECT_TRUE(jobRow);

    // Four colours on the back: more plates and press, asked of the core
    // again, and kept by the main window for the end of the run.
    quote->ColoursBackBox->setValue(4);
    EXPECT_EQ(F_main->QuoteJob.coloursBack, 4);
    const pel::TJobFigures again = CoreMarks();
    const pel::TQuote& q4 = *again.quotes.grid[block - 1];
    EXPECT_GT(q4.total, q.total);
    EXPECT_EQ(ColumnTexts(*quote, 0), DocumentTexts(CoreDocument(again, q4, block)));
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
        RunTool("pdftoppm", {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("90"),
                             QStringLiteral("-singlefile"), pdf, shots + QStringLiteral("/quote_sheet")});

    // Stored with the preferences when the program ends.
    pel::DestroyWindows();
    pel::TSettingsFile ini(SettingsPath());
    EXPECT_EQ(pel::ReadQuoteJob(ini).coloursBack, 4);
}

// Four colours on both sides turned, set in the quote window after the
// Calculate: the best layouts are priced as their half sheets mirrored, in
// the window as pelminar-calc prices them.
TEST_F(QuoteWindowTest, TheBestTurnIsPricedAsPelminarCalcPricesIt)
{
    WriteSettings(DefaultSheetSettings() +
                  "[Check]\r\n1=1\r\n2=0\r\n3=1\r\n4=0\r\n"
                  "[Mitsumori]\r\nrenryo1=80\r\nrenryo2=80\r\ntanka1=200\r\ntanka2=200\r\n"
                  "[Press1]\r\nname=BIG\r\nwidth=1100\r\nheight=800\r\nplate=3000\r\nbase=5000\r\n"
                  "run=2000\r\nspoilage=40\r\nminimum=9000\r\n"
                  "[Quote]\r\ncutBase=1000\r\ncutPerCut=30\r\nliftSheets=500\r\n");
    StartProgram();
    F_main->show();
    Calculate();
    for (int w = 0; w < 500 && !F_details->BestLayouts(); ++w)
        QTest::qWait(10);
    ASSERT_TRUE(F_details->BestLayouts().has_value());
    F_details->QuoteButton->click();
    TF_quote* quote = F_main->Windows.QuoteWindow();
    ASSERT_NE(quote, nullptr);
    quote->ColoursBackBox->setValue(4);
    quote->TwoSidedBox->setCurrentText(QString::fromUtf8(pel::kTwoSidedTurn));
    ASSERT_EQ(F_main->QuoteJob.twoSided, pel::TTwoSided::Turn);

    // The tool on the same file, with the series the window ticked.
    QStringList series;
    for (int n = 1; n <= 4; ++n)
        if (JobInputOf(*F_main).seriesTicked[n - 1])
            series << QString::number(n);
    const QString json =
        RunTool(PEL_CALC_EXE, {"--json", "--quote", "--best", "--settings",
                               QString::fromStdString(SettingsPath()), "--colours", "4/4", "--two-sided",
                               "turn", "--series", series.join(','), "--", "210", "297", "3000"});
    const QJsonObject calc = QJsonDocument::fromJson(json.toUtf8()).object();
    ASSERT_TRUE(calc["table"].isArray());
    const pel::TTableQuotes& shown = F_details->LastMarks().quotes;
    int compared = 0, turned = 0, picked = 0;
    for (const QJsonValue& v : calc["table"].toArray()) {
        const QJsonObject b = v.toObject();
        const int block = b["block"].toInt();
        const QJsonObject want = b["best"].toObject()["quote"].toObject();
        const auto& have = shown.best[block - 1];
        if (want.isEmpty()) {
            EXPECT_FALSE(have && have->priced) << block;
            continue;
        }
        ASSERT_TRUE(have && have->priced) << block;
        EXPECT_EQ(have->plateYen, want["plates"].toInteger()) << block;
        EXPECT_EQ(have->pressYen, want["press"].toInteger()) << block;
        EXPECT_EQ(have->paperYen, want["paper"].toInteger()) << block;
        EXPECT_EQ(have->cuttingYen, want["cutting"].toInteger()) << block;
        EXPECT_EQ(have->total, want["total"].toInteger()) << block;
        EXPECT_EQ(have->spoilageSheets, want["spoilageSheets"].toInteger()) << block;
        ++compared;
        if (have->turned) {
            ++turned;
            // Rather one whose best layout is not its grid.
            if (!picked || have->count != shown.grid[block - 1]->count)
                picked = block;
        }
    }
    EXPECT_GT(compared, 1);
    ASSERT_GT(turned, 0); // the turn is priced, not only looked at

    // The quote window's best column: the core's document of that quote.
    F_details->SelectRecommended(picked);
    const pel::TJobFigures& marks = F_details->LastMarks();
    EXPECT_EQ(ColumnTexts(*quote, 1), DocumentTexts(CoreDocument(marks, *shown.best[picked - 1], picked)));
    const Texts best = ColumnTexts(*quote, 1);
    EXPECT_NE(
        std::find_if(best.begin(), best.end(),
                     [](const auto& t) { return t.first.find(pel::kTwoSidedTurn) != std::string::npos; }),
        best.end());
    if (const QString shots = qEnvironmentVariable("PEL_SHOT_DIR"); !shots.isEmpty())
        quote->grab().save(shots + QStringLiteral("/quote_window_turn.png"));
}

// The back's head: the quote window starts from the stored one, and the end
// of the run stores it only when it changed, so a run that never touched it
// leaves the file without the key.
TEST_F(QuoteWindowTest, TheBackHeadIsStoredOnlyWhenChanged)
{
    struct Case {
        const char* name;
        const char* stored; // the key's value before the run, nullptr for none
        const char* shown;  // what the window shows first
        const char* picked; // what the user picks, nullptr for nothing
        const char* after;  // the key after the run, nullptr for none
    };
    const Case cases[] = {
        {"untouched, never stored", nullptr, "天天", nullptr, nullptr},
        {"天地 picked", nullptr, "天天", "天地", "foot"},
        {"stored 左天, back to 天天", "left", "左天", "天天", "head"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(QuoteSettings() +
                      (c.stored ? "[QuoteJob]\r\nbackHead=" + std::string(c.stored) + "\r\n" : ""));
        StartProgram();
        F_main->show();
        Calculate();
        F_details->QuoteButton->click();
        TF_quote* quote = F_main->Windows.QuoteWindow();
        ASSERT_NE(quote, nullptr);
        QComboBox* box = quote->findChild<QComboBox*>("BackHeadBox");
        ASSERT_EQ(box, quote->BackHeadBox);
        EXPECT_EQ(box->currentText().toStdString(), c.shown);
        if (c.picked) {
            box->setCurrentText(QString::fromUtf8(c.picked));
            EXPECT_EQ(pel::BackHeadName(F_main->BackHead), std::string(c.picked));
        }
        pel::DestroyWindows();
        pel::TSettingsFile ini(SettingsPath());
        EXPECT_EQ(ini.ReadText("QuoteJob", "backHead", "(none)"), c.after ? c.after : "(none)");
    }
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
    const pel::TJobFigures core = CoreMarks();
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
