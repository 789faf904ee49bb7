// The details window's grain and order marks after a Calculate.
#include "UiFixture.h"
#include "app/GrainJob.h"

#include <QTest>

using pel::TCell;

namespace {

class MarksTest : public UiFixture {
protected:
    void Calculate(pel::TJobGrain grain)
    {
        pel::SetGrainJob(*F_main->GrainJobBox, grain);
        QTest::mouseClick(F_main->Image14, Qt::LeftButton, Qt::NoModifier, QPoint(50, 30));
    }
    std::vector<int> CheapestShown() const
    {
        std::vector<int> shown;
        for (int block = 1; block <= 16; ++block)
            if (F_details->CheapestMark(block)->isVisibleTo(F_details))
                shown.push_back(block);
        return shown;
    }
};

TEST_F(MarksTest, GrainRefusedCellsUnknownGrainAndTheCheapestBlock)
{
    WriteSettings(DefaultSheetSettings() +
                  "[Check]\r\n1=1\r\n2=0\r\n3=1\r\n4=0\r\n" // series 1 and 2 ticked
                  "[Kamime]\r\n1=T\r\n"
                  "[Mitsumori]\r\nrenryo1=80\r\nrenryo2=80\r\ntanka1=200\r\ntanka2=200\r\n");
    StartProgram();
    F_main->show();
    QTest::keyClicks(F_main->Edit1, "210");
    QTest::keyClicks(F_main->Edit2, "297");
    QTest::keyClicks(F_main->Edit3, "3000");
    Calculate(pel::TJobGrain::Height);
    ASSERT_TRUE(messages.empty());

    // 4/6 full keeps the height along the grain (CountA 9); CountB lies across.
    EXPECT_EQ(F_details->CellLabel(1, TCell::CountB)->text(), "0");
    EXPECT_EQ(F_details->CellLabel(1, TCell::CountB)->toolTip(), "紙目が合いません");
    EXPECT_TRUE(F_details->GrainMark(1, 1)->isVisibleTo(F_details));
    EXPECT_FALSE(F_details->GrainMark(1, 0)->isVisibleTo(F_details));
    EXPECT_EQ(F_details->CellLabel(1, TCell::CountA)->toolTip(), "");
    // B has no grain: not restricted, but marked; 菊 is not ticked: empty, unmarked.
    EXPECT_FALSE(F_details->GrainMark(5, 1)->isVisibleTo(F_details));
    EXPECT_TRUE(F_details->GrainUnknownMark(5)->isVisibleTo(F_details));
    EXPECT_FALSE(F_details->GrainUnknownMark(1)->isVisibleTo(F_details));
    EXPECT_FALSE(F_details->GrainUnknownMark(9)->isVisibleTo(F_details));
    // B full 10-up: 300 full sheets; 4/6 full 9-up: 334; every other block needs more.
    EXPECT_EQ(CheapestShown(), std::vector<int>{5});
    // How much, and how much the runner-up costs.
    EXPECT_EQ(F_details->CheapestMark(5)->toolTip(),
              QStringLiteral("紙代が最も安い判です: ¥4,800\n次に安いのは 4/6判 全判: ¥5,344"));
    EXPECT_FALSE(F_details->OrderNote()->isVisibleTo(F_details));
    if (const QString shots = qEnvironmentVariable("PEL_SHOT_DIR"); !shots.isEmpty())
        F_details->grab().save(shots + QStringLiteral("/details_marks.png"));

    Calculate(pel::TJobGrain::None);
    for (int block = 1; block <= 16; ++block) {
        EXPECT_FALSE(F_details->GrainMark(block, 0)->isVisibleTo(F_details)) << block;
        EXPECT_FALSE(F_details->GrainMark(block, 1)->isVisibleTo(F_details)) << block;
        EXPECT_FALSE(F_details->GrainUnknownMark(block)->isVisibleTo(F_details)) << block;
    }
    EXPECT_EQ(F_details->CellLabel(1, TCell::CountB)->toolTip(), "");
    EXPECT_EQ(CheapestShown(), std::vector<int>{1}); // both 10-up: the lower block

    // A ticked series without a price: no block is called the cheapest, and
    // the bottom bar says which series keeps the mark away.
    F_main->CheckBox2->setChecked(true);
    Calculate(pel::TJobGrain::None);
    EXPECT_EQ(CheapestShown(), std::vector<int>{});
    EXPECT_TRUE(F_details->OrderNote()->isVisibleTo(F_details));
    EXPECT_TRUE(F_details->OrderNote()->text().contains(QStringLiteral("菊判 の連量か単価が未設定")))
        << F_details->OrderNote()->text().toStdString();
    if (const QString shots = qEnvironmentVariable("PEL_SHOT_DIR"); !shots.isEmpty())
        F_details->grab().save(shots + QStringLiteral("/details_order_note.png"));
}

// Without any weight or price the user does not estimate: no note.
TEST_F(MarksTest, NoOrderNoteWithoutPrices)
{
    WriteSettings(DefaultSheetSettings());
    StartProgram();
    F_main->show();
    TypeJobAndPressAction(QStringLiteral("210"), QStringLiteral("297"), QStringLiteral("3000"));
    EXPECT_EQ(CheapestShown(), std::vector<int>{});
    EXPECT_FALSE(F_details->OrderNote()->isVisibleTo(F_details));
}

// The keyboard focus on a block button shows in its edge, in the skin's
// blue, whether the button is down or up.
TEST_F(MarksTest, FocusedBlockShowsItsFocus)
{
    WriteSettings(DefaultSheetSettings());
    StartProgram();
    F_main->show();
    TypeJobAndPressAction(QStringLiteral("210"), QStringLiteral("297"), QStringLiteral("3001"));
    F_details->show();
    F_details->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(F_details));
    const auto edge = [](QWidget* w) { return w->grab().toImage().pixelColor(1, w->height() / 2); };
    for (int block : {10, 3}) { // down, up
        QWidget* button = F_details->SpeedButton[block - 1];
        F_details->SpeedButton[0]->setFocus(Qt::TabFocusReason);
        const QColor unfocused = edge(button);
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        const QColor focused = edge(button);
        EXPECT_NE(focused, unfocused) << block;
        EXPECT_GT(focused.blue() - focused.red(), 60) << block;
    }
    if (const QString shots = qEnvironmentVariable("PEL_SHOT_DIR"); !shots.isEmpty())
        F_details->grab().save(shots + QStringLiteral("/details_focus.png"));
}

} // namespace
