// The best layout in the windows: searched after the Calculate's result is
// shown, marked in the details window, and switched to in the layout
// window, which then saves it.
#include "UiFixture.h"

#include "layout/TF_layout.h"
#include "platform/ChooseDialogs.h"

#include <QFile>
#include <QTest>

namespace {

class BestWindowTest : public UiFixture {
protected:
    void TearDown() override
    {
        pel::SetSaveFileHook(nullptr);
        UiFixture::TearDown();
    }

    // 210 x 297 on the default sheets, two cuts.
    void Calculate()
    {
        WriteSettings(DefaultSheetSettings());
        StartProgram();
        F_main->show();
        TypeJobAndPressAction(QStringLiteral("210"), QStringLiteral("297"), QStringLiteral("3001"));
    }

    void WaitForBest()
    {
        for (int i = 0; i < 100 && !F_details->BestLayouts(); ++i)
            QTest::qWait(10);
        ASSERT_TRUE(F_details->BestLayouts().has_value());
    }

    TF_layout* Layout() const { return F_details->findChild<TF_layout*>("F_layout"); }
};

TEST_F(BestWindowTest, SearchRunsAfterTheResultAndMarksTheBlocksThatGainMore)
{
    Calculate();
    // The result is there before the search has run.
    EXPECT_FALSE(F_main->Edit6->text().isEmpty());
    EXPECT_FALSE(F_details->BestLayouts().has_value());
    WaitForBest();

    // 4/6 full: 11 pieces where the grid holds 10; 4/6 quarter: the grid's 2
    // is already the best.
    EXPECT_FALSE(F_details->BestMark(1)->isHidden());
    EXPECT_EQ(F_details->BestMark(1)->text(), QStringLiteral("最適 11"));
    EXPECT_TRUE(F_details->BestMark(1)->toolTip().contains(QStringLiteral("1丁多く")));
    EXPECT_TRUE(F_details->BestMark(1)->toolTip().contains(QStringLiteral("最大と証明済み")));
    EXPECT_TRUE(F_details->BestMark(3)->isHidden());
    for (int block = 1; block <= 16; ++block) {
        const auto& best = (*F_details->BestLayouts())[block - 1];
        const bool gains = best.count > F_details->Table().BlockNumberUp(block);
        EXPECT_EQ(!F_details->BestMark(block)->isHidden(), gains) << block;
    }

    // A new Calculate hides the marks until its own search has run.
    QTest::mouseClick(F_main->findChild<pel::TImage*>("Image14"), Qt::LeftButton, Qt::NoModifier,
                      QPoint(50, 30));
    EXPECT_TRUE(F_details->BestMark(1)->isHidden());
    WaitForBest();
    EXPECT_FALSE(F_details->BestMark(1)->isHidden());
}

TEST_F(BestWindowTest, LayoutWindowSwitchesBetweenGridAndBestAndSavesTheOneShown)
{
    Calculate();
    WaitForBest();
    F_details->OpenLayout(1);
    TF_layout* layout = Layout();
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->LayoutStandard->isChecked());
    EXPECT_EQ(layout->Drawing().pieces.size(), 10u);

    QTest::mouseClick(layout->LayoutBest, Qt::LeftButton);
    EXPECT_TRUE(layout->LayoutBest->isChecked());
    EXPECT_FALSE(layout->LayoutStandard->isChecked());
    ASSERT_EQ(layout->Drawing().pieces.size(), 11u);
    const auto& figures = layout->Drawing().figures;
    EXPECT_NE(std::find(figures.begin(), figures.end(), "最適 11丁 (標準 10丁)"), figures.end());
    EXPECT_NE(std::find(figures.begin(), figures.end(), "最大と証明済み"), figures.end());

    // The choice stays for the next block: 4/6 half holds 5 instead of 4.
    F_details->OpenLayout(2);
    EXPECT_EQ(layout->Drawing().pieces.size(), 5u);

    const QString path = dir_.filePath("best.svg");
    pel::SetSaveFileHook([&](const QString&, QString* chosen, const QString&) {
        *chosen = QStringLiteral("SVG 画像 (*.svg)");
        return path;
    });
    QTest::mouseClick(layout->LayoutSave, Qt::LeftButton);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).count(QStringLiteral("class=\"piece\"")), 5);

    QTest::mouseClick(layout->LayoutStandard, Qt::LeftButton);
    EXPECT_EQ(layout->Drawing().pieces.size(), 4u);
}

} // namespace
