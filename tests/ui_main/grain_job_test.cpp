// The job's grain on the main window: its place in the Tab order, the
// result it withdraws, its storage across runs and its effect on Calculate.
#include "UiFixture.h"
#include "app/GrainJob.h"

#include <QTest>

namespace {

class GrainJobTest : public UiFixture {};

// Choosing any entry but the first withdraws the result on screen: the recommended sheet (Edit4)
// and the through count (Edit7) are emptied and Details (BitBtn5) is disabled, even though the
// test set all three by hand just before.
TEST_F(GrainJobTest, FollowsTheSeriesBoxesAndWithdrawsTheResult)
{
    StartProgram();
    QComboBox* box = F_main->findChild<QComboBox*>("GrainJobBox");
    ASSERT_EQ(box, F_main->GrainJobBox);
    EXPECT_EQ(box->currentText(), "指定なし");
    // The box sits in the focus chain between CheckBox4 and BitBtn5, which is place 9 of the Tab
    // order in the controls table, after the four series boxes and before Details.
    EXPECT_EQ(F_main->CheckBox4->nextInFocusChain(), box);
    EXPECT_EQ(box->nextInFocusChain(), F_main->BitBtn5);

    F_main->Edit4->setText("A");
    F_main->Edit7->setText("3000");
    F_main->BitBtn5->setEnabled(true);
    box->setCurrentIndex(1);
    EXPECT_EQ(F_main->Edit4->text(), "");
    EXPECT_EQ(F_main->Edit7->text(), "");
    EXPECT_FALSE(F_main->BitBtn5->isEnabled());
}

TEST_F(GrainJobTest, StoredAtTheEndAndRestoredAtStart)
{
    // The stored value is the box's index: job=2 shows the third entry, and picking index 1 stores
    // job=1.
    WriteSettings("[Kamime]\r\njob=2\r\n");
    StartProgram();
    EXPECT_EQ(F_main->GrainJobBox->currentText(), "横目");
    F_main->GrainJobBox->setCurrentIndex(1);
    // The grain is only written at the end of the run, so the check comes after DestroyWindows;
    // find is used because the file holds other sections too.
    pel::DestroyWindows();
    EXPECT_NE(ReadSettings().find("[Kamime]\r\njob=1\r\n"), std::string::npos) << ReadSettings();

    WriteSettings("[Kamime]\r\njob=7\r\n"); // anything else reads as none
    StartProgram();
    EXPECT_EQ(F_main->GrainJobBox->currentIndex(), 0);
}

TEST_F(GrainJobTest, CalculateLeavesOutTheOrientationAcrossTheGrain)
{
    // Every series' Kamime key holds T, so both results below differ only by the job's grain: with
    // none set Calculate picks 菊 and 八才, and with Height it picks A and 四才.
    WriteSettings(DefaultSheetSettings() + "[Kamime]\r\n1=T\r\n2=T\r\n3=T\r\n4=T\r\n");
    StartProgram();
    F_main->show();
    for (auto [edit, text] :
         {std::pair{F_main->Edit1, "210"}, std::pair{F_main->Edit2, "297"}, std::pair{F_main->Edit3, "3000"}})
        QTest::keyClicks(edit, text);
    const auto calculate = [] {
        // Image14 is clicked inside its area to run Calculate; the lambda returns the four result
        // fields in their on-screen order.
        QTest::mouseClick(F_main->Image14, Qt::LeftButton, Qt::NoModifier, QPoint(50, 30));
        return QStringList{F_main->Edit4->text(), F_main->Edit5->text(), F_main->Edit6->text(),
                           F_main->Edit7->text()};
    };
    EXPECT_EQ(calculate(), (QStringList{"菊", "八才", "1", "3000"}));
    pel::SetGrainJob(*F_main->GrainJobBox, pel::TJobGrain::Height);
    EXPECT_EQ(calculate(), (QStringList{"A", "四才", "1", "3000"}));
    EXPECT_TRUE(messages.empty());
}

} // namespace
