// The Calculate command and the details window, driven through the real
// windows by control name.
#include "UiFixture.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using pel::TCell;

namespace {

class CalculateTest : public UiFixture {
protected:
    // The settings are written before StartProgram so the program reads them when it starts;
    // Start("") leaves an empty settings file, which the empty-settings test relies on.
    void Start(const std::string& settings = DefaultSheetSettings())
    {
        WriteSettings(settings);
        StartProgram();
        F_main->show();
    }

    // The field is cleared before typing so each call replaces the text rather than appending to
    // it; Type("Edit3", "") therefore leaves the quantity empty.
    void Type(const char* name, const QString& text)
    {
        auto* edit = F_main->findChild<QLineEdit*>(name);
        ASSERT_NE(edit, nullptr) << name;
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    void Job(const QString& w, const QString& h, const QString& q)
    {
        // Width, height and quantity go to Edit1, Edit2 and Edit3 in that order.
        Type("Edit1", w);
        Type("Edit2", h);
        Type("Edit3", q);
    }

    // A click on the calculate picture as a user gives it.
    void ClickCalculate()
    {
        auto* image = F_main->findChild<pel::TImage*>("Image14");
        ASSERT_NE(image, nullptr);
        // mouseClick sends both the press and the release, so the picture's pressed-and-released
        // handling runs before the command, not a direct call of its handler.
        QTest::mouseClick(image, Qt::LeftButton, Qt::NoModifier, QPoint(50, 30));
    }

    QStringList Result() const
    {
        // The order is sheet, cut, number up, passes; for example, 3001 pieces at 4 up need 751
        // passes, since 3001 / 4 = 750.25 is rounded up.
        return {F_main->Edit4->text(), F_main->Edit5->text(), F_main->Edit6->text(), F_main->Edit7->text()};
    }

    QToolButton* Block(int n) const
    {
        // n counts from 1, matching the SpeedButton1 to SpeedButton16 object names.
        return F_details->findChild<QToolButton*>(QStringLiteral("SpeedButton%1").arg(n));
    }

    std::vector<int> DownBlocks() const
    {
        std::vector<int> down;
        // Buttons are scanned in ascending order, so a comparison with {10} passes only when block
        // 10 alone is down.
        for (int n = 1; n <= 16; ++n)
            if (Block(n)->isChecked())
                down.push_back(n);
        return down;
    }

    QString Shown(int block, TCell cell) const { return F_details->CellLabel(block, cell)->text(); }

    std::vector<QString> StandardErrors() const
    {
        // Only messages flagged as standard errors are kept, in the order they were recorded;
        // plain error boxes such as the no-size message are left out.
        std::vector<QString> texts;
        for (const auto& m : messages)
            if (m.standardError)
                texts.push_back(m.text);
        return texts;
    }
};

struct RecommendCase {
    const char* name;
    const char* width;
    const char* height;
    const char* quantity;
    int block;
    QStringList result;
};

TEST_F(CalculateTest, RecommendationSelectsTheBlockAndFillsTheResult)
{
    // All cases run in one program without a restart, so each case also checks that a new job
    // replaces the previous result. For example, 3000 at 1 up gives 3000 passes, 20000 at 8 up
    // gives 2500, and 30000 at 25 up gives 1200.
    const RecommendCase cases[] = {
        {"210x297 Q3001",
         "210",
         "297",
         "3001",
         10,
         {QStringLiteral("菊"), QStringLiteral("半切"), "4", "751"}},
        {"210x297 Q3000",
         "210",
         "297",
         "3000",
         12,
         {QStringLiteral("菊"), QStringLiteral("八才"), "1", "3000"}},
        {"210x297 Q20000", "210", "297", "20000", 13, {"A", QStringLiteral("全判"), "8", "2500"}},
        {"100x148 Q30000", "100", "148", "30000", 6, {"B", QStringLiteral("半切"), "25", "1200"}},
    };
    Start();
    for (const RecommendCase& c : cases) {
        Job(c.width, c.height, c.quantity);
        // This is checked again on every pass after the first, so typing a new job must disable
        // BitBtn5 even after an earlier calculation enabled it.
        EXPECT_FALSE(F_main->BitBtn5->isEnabled()) << c.name;
        ClickCalculate();
        EXPECT_TRUE(StandardErrors().empty()) << c.name;
        EXPECT_EQ(DownBlocks(), std::vector<int>{c.block}) << c.name;
        EXPECT_EQ(Result(), c.result) << c.name;
        EXPECT_TRUE(F_main->BitBtn5->isEnabled()) << c.name;
    }
}

// Enter (the main or the keypad key) in any of the three job fields runs
// the Calculate, as a click on Action does.
TEST_F(CalculateTest, EnterInAJobFieldCalculates)
{
    Start();
    const QStringList worked = {QStringLiteral("菊"), QStringLiteral("半切"), "4", "751"};
    for (const char* field : {"Edit1", "Edit2", "Edit3"}) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            // Each of the six key and field runs retypes the job, which disables BitBtn5 again
            // before the key is sent.
            Job("210", "297", "3001");
            ASSERT_FALSE(F_main->BitBtn5->isEnabled());
            QTest::keyClick(F_main->findChild<QLineEdit*>(field), key);
            EXPECT_EQ(Result(), worked) << field << " " << key;
            EXPECT_EQ(DownBlocks(), std::vector<int>{10}) << field;
            // The quantity keeps "3001", so the Enter key starts the Calculate without inserting
            // anything into the field.
            EXPECT_EQ(F_main->Edit3->text(), "3001") << "Enter types nothing into " << field;
        }
    }
    EXPECT_TRUE(messages.empty());
    // A fault still goes to the warning dialog.
    Type("Edit3", "");
    QTest::keyClick(F_main->Edit1, Qt::Key_Return);
    EXPECT_EQ(shownDialogs.back(), QStringLiteral("F_warning"));
}

// Small pieces give four-digit counts and sizes: each stays inside its cell,
// clear of the column lines either side (measured with the cell's font).
TEST_F(CalculateTest, FourDigitFiguresStayInsideTheirCells)
{
    Start();
    // At 10 x 10 mm most counts and usable sizes reach four digits, which is the width this test
    // measures.
    Job("10", "10", "1000");
    ClickCalculate();
    int fourDigits = 0;
    for (int block = 1; block <= 16; ++block) {
        for (TCell cell : {TCell::Usable1, TCell::Usable2, TCell::CountA, TCell::CountB}) {
            const QLabel* label = F_details->CellLabel(block, cell);
            const QString text = label->text();
            // The bool adds 0 or 1, counting the texts that have at least four characters.
            fourDigits += text.size() >= 4;
            const double advance = QFontMetricsF(label->font()).horizontalAdvance(text);
            // Subtracting 1 keeps at least one pixel of margin inside the label's contents.
            EXPECT_LE(advance, label->contentsRect().width() - 1) << block << " " << text.toStdString();
            // The cell itself ends before the column lines (a block's lines
            // lie 40, 74, 108 and 128 pixels right of its button).
            const int x = label->x() - F_details->SpeedButton[block - 1]->x();
            for (int line : {40, 74, 108, 128})
                EXPECT_TRUE(x + label->width() <= line || x > line) << block << " at " << x;
        }
    }
    // More than 16 four-digit texts ensures the width check above covered long figures and not
    // only short ones.
    EXPECT_GT(fourDigits, 16);
    // Five digits (5 x 5 mm on a full sheet) step the font down to fit.
    Job("5", "5", "1000");
    ClickCalculate();
    const QLabel* count = F_details->CellLabel(1, TCell::CountA);
    ASSERT_GE(count->text().size(), 5);
    EXPECT_LE(QFontMetricsF(count->font()).horizontalAdvance(count->text()),
              count->contentsRect().width() - 1);
    // The screenshot is taken only when PEL_SHOT_DIR is set, so normal runs write no files.
    if (const QString shots = qEnvironmentVariable("PEL_SHOT_DIR"); !shots.isEmpty()) {
        F_details->show();
        F_details->grab().save(shots + QStringLiteral("/details_four_digits.png"));
    }
}

TEST_F(CalculateTest, DetailsWindowShowsTheWholeTable)
{
    // FitW1, FitW2, FitH1, FitH2, CountA, CountB of blocks 1 to 16.
    const int expected[16][6] = {
        {5, 3, 3, 2, 9, 10}, {3, 2, 2, 1, 4, 3}, {2, 1, 1, 1, 1, 2}, {1, 1, 1, 0, 1, 0},
        {5, 3, 3, 2, 9, 10}, {3, 2, 2, 1, 4, 3}, {2, 1, 1, 1, 1, 2}, {1, 1, 1, 0, 1, 0},
        {4, 2, 3, 2, 6, 8},  {2, 2, 2, 1, 4, 2}, {2, 1, 1, 0, 1, 0}, {1, 1, 1, 0, 1, 0},
        {4, 2, 2, 2, 4, 8},  {2, 1, 2, 1, 2, 2}, {2, 1, 1, 0, 1, 0}, {1, 0, 1, 0, 0, 0},
    };
    const TCell cells[6] = {TCell::FitW1, TCell::FitW2,  TCell::FitH1,
                            TCell::FitH2, TCell::CountA, TCell::CountB};
    Start();
    Job("210", "297", "3001");
    ClickCalculate();
    for (int b = 1; b <= 16; ++b) {
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Shown(b, cells[i]), QString::number(expected[b - 1][i]))
                << "block " << b << " cell " << i;
        EXPECT_EQ(Shown(b, TCell::PieceWidth), "210");
        EXPECT_EQ(Shown(b, TCell::PieceHeight), "297");
        EXPECT_EQ(F_details->UnitLabel(b)->text(), QStringLiteral("丁"));
        EXPECT_EQ(F_details->ArrowLabel(b, 1)->text(), QStringLiteral("⇒"));
    }
    // The usable sizes are checked at the corners of the table only: the first block's first size
    // and the last block's second size.
    EXPECT_EQ(Shown(1, TCell::Usable1), "1085");
    EXPECT_EQ(Shown(16, TCell::Usable2), "197");
    EXPECT_EQ(F_details->Label1->text(), "Detalils");
}

TEST_F(CalculateTest, ElevenDigitWidthEndsAfterTheReset)
{
    // The first Calculate fills the table, so the "-" expected in every cell below proves that the
    // failing job resets what was already shown.
    Start();
    Job("210", "297", "3001");
    ClickCalculate();
    Job("12345678901", "297", "3001");
    ClickCalculate();
    ASSERT_EQ(StandardErrors().size(), 1u);
    // The value is one digit too long for the stated maximum, 2147483647, and the conversion
    // reports it as a standard error.
    EXPECT_EQ(StandardErrors()[0], QStringLiteral("'12345678901' は大きすぎます (最大 2147483647)"));
    for (int b = 1; b <= 16; ++b)
        for (int c = 0; c < pel::kCellCount; ++c)
            EXPECT_EQ(Shown(b, static_cast<TCell>(c)), "-");
    EXPECT_FALSE(F_main->BitBtn5->isEnabled());
}

TEST_F(CalculateTest, TwoZerosInOneCutModeDivideByZero)
{
    Start();
    // RadioButton1 selects the one-cut mode; the assertion stops the test if the click did not
    // select it.
    QTest::mouseClick(F_main->RadioButton1, Qt::LeftButton);
    ASSERT_TRUE(F_main->RadioButton1->isChecked());
    Job("00", "297", "3001");
    ClickCalculate();
    ASSERT_EQ(StandardErrors().size(), 1u);
    EXPECT_EQ(StandardErrors()[0], QStringLiteral("ゼロによる除算."));
    // The selected expectations show that the table is partly written before the fault: usable
    // sizes and piece sizes are filled, while the fit cells stay "-".
    EXPECT_EQ(Shown(1, TCell::Usable1), "1085");
    EXPECT_EQ(Shown(16, TCell::PieceWidth), "0");
    EXPECT_EQ(Shown(16, TCell::PieceHeight), "297");
    EXPECT_EQ(Shown(1, TCell::FitW1), "-");
    EXPECT_FALSE(F_main->BitBtn5->isEnabled());
}

TEST_F(CalculateTest, FaultsGoToTheWarningDialogAndChangeNothing)
{
    Start();
    Job("210", "297", "3001");
    ClickCalculate();
    const QStringList before = Result();
    QString warningText;
    // Every modal dialog is answered here: the warning's Label2 text is captured and the dialog is
    // rejected, so the test does not block.
    onModal = [&](QDialog& d) {
        if (auto* label = d.findChild<QLabel*>("Label2"))
            warningText = label->text();
        return int(QDialog::Rejected);
    };
    // Unticking all four series boxes is what produces the "series not selected" warning.
    for (QCheckBox* box : {F_main->CheckBox1, F_main->CheckBox2, F_main->CheckBox3, F_main->CheckBox4})
        box->setChecked(false);
    F_main->BitBtn5->setEnabled(true); // as after the calculation above
    ClickCalculate();
    EXPECT_TRUE(warningText.contains(QStringLiteral("・判が未選択です"))) << warningText.toStdString();
    // Block 10 still shows 4, so the fault leaves both the details table and the main window's
    // result untouched.
    EXPECT_EQ(Shown(10, TCell::CountA), "4");
    EXPECT_TRUE(F_main->BitBtn5->isEnabled());
    EXPECT_EQ(DownBlocks(), std::vector<int>{10});
    EXPECT_EQ(Result(), before);
}

TEST_F(CalculateTest, EmptySettingsFileEndsInTheRecommendationsDivision)
{
    // With no sheet sizes in the file, usable sizes come out negative ("-6") and counts 0, and the
    // recommendation then divides by zero.
    Start("");
    Job("210", "297", "3001");
    ClickCalculate();
    ASSERT_EQ(StandardErrors().size(), 1u);
    EXPECT_EQ(StandardErrors()[0], QStringLiteral("ゼロによる除算."));
    EXPECT_EQ(Shown(1, TCell::Usable1), "-6");
    EXPECT_EQ(Shown(1, TCell::CountB), "0");
    EXPECT_FALSE(F_main->BitBtn5->isEnabled());
}

TEST_F(CalculateTest, NoSizeTakesAPieceReleasesAllButtons)
{
    Start();
    Job("5000", "5000", "10");
    ClickCalculate();
    EXPECT_TRUE(StandardErrors().empty());
    // The only message is an error box with its own caption; the "none fits" case is not recorded
    // as a standard error.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, pel::MsgKind::Error);
    EXPECT_EQ(messages[0].caption, QStringLiteral("エラー"));
    EXPECT_EQ(messages[0].text, QStringLiteral("\r1丁も取れるサイズがありません!!"));
    EXPECT_TRUE(DownBlocks().empty());
    // Although no block is selected, BitBtn5 stays enabled, so the details window can still be
    // opened.
    EXPECT_TRUE(F_main->BitBtn5->isEnabled());
}

TEST_F(CalculateTest, TheRecommendationPressesTheButtonBeforeItsSelectionFails)
{
    // No full cut is a target: every test of series 3 fails, and the
    // untested full block of series 4 is empty. Its button goes down first;
    // the selection then writes the sheet and the cut and stops at the count.
    Start(DefaultSheetSettings() + "[Check2]\r\n1=0\r\n5=0\r\n9=0\r\n13=0\r\n");
    Job("210", "297", "30000");
    ClickCalculate();
    EXPECT_EQ(StandardErrors(), std::vector<QString>{QStringLiteral("'-' は整数ではありません.")});
    EXPECT_EQ(DownBlocks(), std::vector<int>{13});
    // Sheet and cut are written, but number up and passes stay empty because the count on block 13
    // failed.
    EXPECT_EQ(Result(), (QStringList{"A", QStringLiteral("全判"), "", ""}));
}

TEST_F(CalculateTest, PressingBlocksInTheDetailsWindow)
{
    Start();
    F_main->CheckBox3->setChecked(false); // series 2 is left out
    Job("210", "297", "3001");
    ClickCalculate();
    ASSERT_EQ(DownBlocks(), std::vector<int>{10});
    // The details window runs modally from BitBtn5Click, so the clicks on its blocks happen inside
    // this callback.
    onModal = [&](QDialog&) {
        // The down button releases itself and writes the same result again.
        F_main->Edit4->clear();
        QTest::mouseClick(Block(10), Qt::LeftButton);
        EXPECT_TRUE(DownBlocks().empty());
        EXPECT_EQ(F_main->Edit6->text(), "4");
        EXPECT_EQ(F_main->Edit4->text(), QStringLiteral(" 菊"));

        QTest::mouseClick(Block(1), Qt::LeftButton);
        EXPECT_EQ(DownBlocks(), std::vector<int>{1});
        EXPECT_EQ(Result(), (QStringList{QStringLiteral(" 4/6"), QStringLiteral("全判"), "10", "301"}));

        // An empty block: sheet and cut change, the rest keeps the last result.
        QTest::mouseClick(Block(5), Qt::LeftButton);
        EXPECT_EQ(Result(), (QStringList{QStringLiteral(" B"), QStringLiteral("全判"), "10", "301"}));
        EXPECT_EQ(messages.back().text, QStringLiteral("'-' は整数ではありません."));
        return int(QDialog::Rejected);
    };
    // After the dialog is rejected, the last block pressed (5) stays down.
    F_main->BitBtn5Click();
    EXPECT_EQ(DownBlocks(), std::vector<int>{5});
}

TEST_F(CalculateTest, ZeroNumberUpBlockReportsTheFloatingDivision)
{
    Start();
    Job("210", "297", "3001");
    ClickCalculate();
    F_main->Edit7->setText("keep");
    // The comma expression checks button 16 first and then passes it on, so the handler sees it
    // down, as after a real click; block 16's counts are 0, which gives the floating-point
    // division.
    F_details->SpeedButtonClick((Block(16)->setChecked(true), Block(16)));
    EXPECT_EQ(F_main->Edit6->text(), "0");
    EXPECT_EQ(F_main->Edit7->text(), "keep");
    EXPECT_EQ(messages.back().text, QStringLiteral("0 による浮動小数点数除算."));
}

TEST_F(CalculateTest, RenamedSeriesReachTheResultOnlyAfterTheDetailsButton)
{
    // Series 3 renamed "K" in the file: the main window shows it at start.
    std::string settings = DefaultSheetSettings();
    // The four bytes of the series-3 entry are replaced by "3=K"; no other part of the settings
    // text changes.
    settings.replace(settings.find("3=\x8B\x65"), 4, "3=K");
    Start(settings);
    ASSERT_EQ(F_main->Label18->text(), "K");
    Job("210", "297", "3001");
    ClickCalculate();
    // The Calculate still writes the old name; the new name only reaches Edit4 after the details
    // window has been opened.
    EXPECT_EQ(F_main->Edit4->text(), QStringLiteral("菊"));
    F_main->BitBtn5Click();
    // StaticText is indexed from 0, so index 2 is series 3.
    EXPECT_EQ(F_details->StaticText[2]->text(), QStringLiteral(" K判 "));
    EXPECT_EQ(F_details->StaticText[0]->text(), QStringLiteral(" 4/6判 "));
    F_details->SelectBlock(10, Block(10));
    EXPECT_EQ(F_main->Edit4->text(), " K");
}

TEST_F(CalculateTest, DetailsWindowIsCentredOnceThenStaysWhereLeft)
{
    Start();
    F_main->move(600, 400);
    // Integer division rounds the centring offset down, matching the window's own placement.
    const QPoint centred(600 + (F_main->width() - F_details->width()) / 2,
                         400 + (F_main->height() - F_details->height()) / 2);
    ASSERT_NE(F_details->pos(), centred); // a window never centred fails below
    Job("210", "297", "3001");
    ClickCalculate();
    F_main->BitBtn5Click();
    EXPECT_EQ(F_details->pos(), centred);
    F_details->move(120, 80);
    F_main->move(300, 300);
    F_main->BitBtn5Click();
    // On the second opening the window keeps the position it was moved to and ignores the moved
    // main window.
    EXPECT_EQ(F_details->pos(), QPoint(120, 80));
}

TEST_F(CalculateTest, EscAndTheClosePictureCloseTheDetailsWindow)
{
    Start();
    F_details->show();
    // The Escape key is sent to the details window itself, not to a child control.
    QTest::keyClick(F_details, Qt::Key_Escape);
    EXPECT_FALSE(F_details->isVisible());
    F_details->show();
    // The close picture is clicked at (5, 5), inside Image2, so the close command runs.
    QTest::mouseClick(F_details->Image2, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(F_details->isVisible());
}

} // namespace
