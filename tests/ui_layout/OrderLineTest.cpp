// The layout window's figures end with the paper order of their block.
#include "UiFixture.h"

#include "layout/TF_layout.h"

#include <QTest>

namespace {

class OrderLineTest : public UiFixture {
protected:
    void Calculate(const char* quantity)
    {
        F_main->Edit3->clear();
        QTest::keyClicks(F_main->Edit3, QString::fromLatin1(quantity));
        QTest::mouseClick(F_main->Image14, Qt::LeftButton, Qt::NoModifier, QPoint(50, 30));
    }
    std::vector<std::string> Figures() const
    {
        return F_details->findChild<TF_layout*>("F_layout")->Drawing().figures;
    }
};

TEST_F(OrderLineTest, OrderOfTheShownBlockFollowsEveryCalculate)
{
    WriteSettings(DefaultSheetSettings() + "[Mitsumori]\r\nrenryo3=80\r\ntanka3=200\r\nyobi=10\r\n");
    StartProgram();
    F_main->show();
    QTest::keyClicks(F_main->Edit1, "210");
    QTest::keyClicks(F_main->Edit2, "297");
    Calculate("3001"); // 菊 half, 4-up: 751 passes + 10 spares = 761 printed, 381 full sheets
    ASSERT_TRUE(F_details->SpeedButton[9]->isChecked());
    F_details->OpenLayout(10);
    EXPECT_EQ(Figures().back(), "全紙 381枚 (0.381連) 予備込み 30.5kg ¥6,096");

    Calculate("6001"); // still 菊 half: 1501 + 10 = 1511 printed, 756 full sheets, 60.48 kg
    EXPECT_EQ(Figures().back(), "全紙 756枚 (0.756連) 予備込み 60.5kg ¥12,096");
    if (const QString shots = qEnvironmentVariable("PEL_SHOT_DIR"); !shots.isEmpty())
        F_details->findChild<TF_layout*>("F_layout")
            ->grab()
            .save(shots + QStringLiteral("/layout_order.png"));

    F_details->OpenLayout(16); // A eighth takes no piece: no order
    for (const std::string& figure : Figures())
        EXPECT_EQ(figure.find("全紙"), std::string::npos) << figure;
}

TEST_F(OrderLineTest, BestLayoutOrdersAtItsOwnCount)
{
    WriteSettings(DefaultSheetSettings() + "[Mitsumori]\r\nrenryo1=80\r\ntanka1=200\r\nyobi=10\r\n");
    StartProgram();
    F_main->show();
    QTest::keyClicks(F_main->Edit1, "210");
    QTest::keyClicks(F_main->Edit2, "297");
    Calculate("3001");
    for (int i = 0; i < 100 && !F_details->BestLayouts(); ++i)
        QTest::qWait(10);
    ASSERT_TRUE(F_details->BestLayouts().has_value());
    F_details->OpenLayout(1); // 4/6 full: grid 10-up, best 11-up
    auto* layout = F_details->findChild<TF_layout*>("F_layout");
    // Grid: 301 passes + 10 spares; 24.88 kg.
    EXPECT_EQ(Figures().back(), "全紙 311枚 (0.311連) 予備込み 24.9kg ¥4,976");
    QTest::mouseClick(layout->LayoutBest, Qt::LeftButton);
    // Best: ceil(3001 / 11) = 273 passes + 10 spares; 22.64 kg.
    EXPECT_EQ(Figures().back(), "最適 11丁で 全紙 283枚 (0.283連) 予備込み 22.6kg ¥4,528");
    QTest::mouseClick(layout->LayoutStandard, Qt::LeftButton);
    EXPECT_EQ(Figures().back(), "全紙 311枚 (0.311連) 予備込み 24.9kg ¥4,976");
}

} // namespace
