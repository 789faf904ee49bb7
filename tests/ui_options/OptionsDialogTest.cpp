// Opening the options dialog, Apply, and what the main window shows after.
#include "OptionsSupport.h"

#include "calc/job/Job.h"
#include "platform/Frame.h"

#include <QDir>

namespace {

// The file is removed only after start-up, so the program starts normally and the dialog then
// opens on a missing file.
TEST_F(OptionsTest, OpeningWithoutSettingsShowsTheDialogsOwnDefaultsAndClearsTheResult)
{
    StartProgram();
    QFile::remove(QString::fromStdString(SettingsPath()));
    // A result is staged on the main window so the test can see that opening the dialog clears it.
    F_main->Edit4->setText("4/6");
    F_main->Edit7->setText("12");
    F_main->BitBtn5->setEnabled(true);

    const bool shown = OpenOptions([&](TF_opt& opt) {
        EXPECT_EQ(opt.PageControl1->currentIndex(), 0);
        // CentredOver gives the position the dialog must take over the main window.
        EXPECT_EQ(opt.pos(), pel::CentredOver(*F_main, opt));
        // Each row holds name, short side, long side and area, where the area is the product of
        // the sides: 788 × 1091 = 859708 and 636 × 939 = 597204.
        const char* expected[4][4] = {{"4/6", "788", "1091", "859708"},
                                      {"B", "765", "1085", "830025"},
                                      {"菊", "636", "939", "597204"},
                                      {"A", "625", "880", "550000"}};
        for (int n = 1; n <= 4; ++n) {
            EXPECT_EQ(opt.NameField(n)->text(), QString::fromUtf8(expected[n - 1][0]));
            EXPECT_EQ(opt.ShortField(n)->text(), expected[n - 1][1]);
            EXPECT_EQ(opt.LongField(n)->text(), expected[n - 1][2]);
            EXPECT_EQ(opt.AreaField(n)->text(), expected[n - 1][3]);
            EXPECT_EQ(opt.GripperField(n)->text(), "12");
            EXPECT_EQ(opt.GripperTailField(n)->text(), "5");
            // Row n has buttons 2n−1 and 2n; the odd one is down by default, and it is the one a
            // non-zero KuwaeHen selects in the next test.
            EXPECT_TRUE(opt.SpeedButton(2 * n - 1)->isChecked());
            EXPECT_FALSE(opt.SpeedButton(2 * n)->isChecked());
        }
        // Missing targets show as the calculation treats them: ticked.
        for (int k = 1; k <= 16; ++k)
            EXPECT_TRUE(opt.CheckBox(k)->isChecked()) << k;
        EXPECT_EQ(opt.Edit25->text(), "3");
        EXPECT_EQ(opt.Edit26->text(), "2000");
        EXPECT_EQ(opt.Edit13->text(), "");
        EXPECT_EQ(opt.Edit14->text(), "");
        // Colours are in Windows COLORREF order with red in the low byte, so 0xFF0000 is blue and
        // 0x00FFFF is yellow.
        EXPECT_EQ(opt.ColorBox1->Selected(), 0xFF0000);
        EXPECT_EQ(opt.ColorBox1->currentText(), "Blue");
        EXPECT_EQ(opt.ColorBox2->Selected(), 0x00FFFF);
        EXPECT_EQ(opt.ColorBox2->currentText(), "Yellow");
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(messages.empty());
    // Opening the dialog has emptied the staged inputs and disabled BitBtn5.
    EXPECT_EQ(F_main->Edit4->text(), "");
    EXPECT_EQ(F_main->Edit7->text(), "");
    EXPECT_FALSE(F_main->BitBtn5->isEnabled());
    // Closed without Apply: nothing written, and the dialog is released.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(SettingsPath())));
    // Once the dialog has closed, no TF_opt is left among the main window's children.
    EXPECT_EQ(F_main->findChild<TF_opt*>(), nullptr);
}

TEST_F(OptionsTest, StoredValuesAreShownWithIntegerKeysAsDecimalText)
{
    // Ssize 2=0500 has a leading zero, Check2 mixes 1, 5, 0, x and empty, TONBO uses a $ hex
    // prefix, tooshi is no number, and the Youshi 2 value is raw code-page bytes.
    WriteSettings(
        "[Youshi]\r\n2=\x8B\x65\x94\xBB\r\n[Ssize]\r\n2=0500\r\n[Lsize]\r\n2=700\r\n"
        "[Check2]\r\n3=1\r\n16=5\r\n4=0\r\n5=x\r\n6=\r\n[KuwaeF]\r\n4=007\r\n[KuwaeHen]\r\n2=0\r\n3=2\r\n"
        "[Other]\r\nTONBO=$10\r\ntooshi=lots\r\n[form]\r\ntitle=/x/a.bmp\r\nbody=/x/b.jpg\r\n"
        "moji=$0000FF\r\nmojiback=0x8000000F\r\n");
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        EXPECT_EQ(opt.Edit4->text(), "菊判");
        EXPECT_EQ(opt.Edit5->text(), "0500"); // text keys stay as stored
        // The area uses the numbers, 500 × 700 = 350000, while the side field keeps the stored
        // 0500.
        EXPECT_EQ(opt.Edit16->text(), "350000");
        EXPECT_TRUE(opt.CheckBox(3)->isChecked());
        // 16=5 ticks the box just as 1 does.
        EXPECT_TRUE(opt.CheckBox(16)->isChecked());
        // A key that is present reads as a flag, unticked unless a number
        // other than 0; only a missing key shows ticked.
        EXPECT_FALSE(opt.CheckBox(4)->isChecked());
        EXPECT_FALSE(opt.CheckBox(5)->isChecked());
        EXPECT_FALSE(opt.CheckBox(6)->isChecked());
        EXPECT_TRUE(opt.CheckBox(7)->isChecked());
        EXPECT_EQ(opt.Edit20->text(), "007");
        EXPECT_TRUE(opt.SpeedButton(4)->isChecked()); // row 2 short side
        EXPECT_FALSE(opt.SpeedButton(3)->isChecked());
        EXPECT_TRUE(opt.SpeedButton(5)->isChecked()); // any non-zero is the long side
        // TONBO=$10 is read as hex, 0x10 = 16, and shown as decimal text.
        EXPECT_EQ(opt.Edit25->text(), "16");
        EXPECT_EQ(opt.Edit26->text(), "2000"); // not a number: the default
        EXPECT_EQ(opt.Edit13->text(), "/x/a.bmp");
        EXPECT_EQ(opt.Edit14->text(), "/x/b.jpg");
        // moji=$0000FF has red in the low byte; mojiback uses 0x rather than $ and still resolves
        // to a named colour.
        EXPECT_EQ(opt.ColorBox1->currentText(), "Red");
        EXPECT_EQ(opt.ColorBox2->currentText(), "BtnFace");
    });
}

// Apply with nothing changed writes the values the dialog showed, so the file ends up holding
// every key.
TEST_F(OptionsTest, ApplyRightAfterOpeningStoresEveryKeyInOrder)
{
    WriteSettings(""); // kept empty at start-up: the dialog shows its own values
    StartProgram();
    OpenOptions([&](TF_opt& opt) { Apply(opt); });
    EXPECT_TRUE(messages.empty());
    // What the calculation did without the keys: every block a target.
    for (int k = 1; k <= 16; ++k)
        EXPECT_EQ(Stored("Check2", std::to_string(k)), "1") << k;
    for (int n = 1; n <= 4; ++n) {
        const std::string key = std::to_string(n);
        EXPECT_EQ(Stored("KuwaeF", key), "12");
        EXPECT_EQ(Stored("KuwaeB", key), "5");
        EXPECT_EQ(Stored("KuwaeHen", key), "1");
    }
    EXPECT_EQ(Stored("Youshi", "3"), "菊");
    EXPECT_EQ(Stored("Ssize", "1"), "788");
    EXPECT_EQ(Stored("Lsize", "4"), "880");
    // Edit25's default 3 is stored under Other/tonbo and Edit26's 2000 under tooshi.
    EXPECT_EQ(Stored("Other", "tonbo"), "3");
    EXPECT_EQ(Stored("Other", "tooshi"), "2000");
    EXPECT_EQ(Stored("Form", "title"), "");
    EXPECT_EQ(Stored("Form", "body"), "");
    // Colours are written as $ followed by eight hex digits: 0xFF0000 becomes $00FF0000.
    EXPECT_EQ(Stored("Form", "moji"), "$00FF0000");
    EXPECT_EQ(Stored("Form", "mojiback"), "$0000FFFF");

    // Sections appear in the order of their first writing.
    const std::string file = ReadSettings();
    // last holds one past the previous section's offset, so at + 1 > last means at lies beyond it:
    // Youshi at 0 sets last to 1, and a later Ssize at 20 passes because 21 > 1.
    size_t last = 0;
    for (const char* section : {"[Youshi]", "[Ssize]", "[Lsize]", "[Check2]", "[KuwaeF]", "[KuwaeB]",
                                "[KuwaeHen]", "[Other]", "[Form]"}) {
        const size_t at = file.find(section);
        ASSERT_NE(at, std::string::npos) << section;
        EXPECT_GT(at + 1, last) << section;
        last = at + 1;
    }
}

// Edit7 holds series 3's name; emptying it and applying zeroes that row and turns off series 3 on
// the main window, while series 2 stays as it was.
TEST_F(OptionsTest, EmptyingASeriesNameZeroesItAndDisablesItsMainCheckBoxUntilNamedAgain)
{
    StartProgram();
    F_main->CheckBox2->setChecked(true); // series 3
    F_main->CheckBox3->setChecked(true); // series 2
    OpenOptions([&](TF_opt& opt) {
        opt.Edit7->clear();
        Apply(opt);
        // Edit8, Edit9 and the row's area Edit27 read 0 after Apply, and Ssize 3 and Lsize 3 are
        // stored as 0 below.
        EXPECT_EQ(opt.Edit8->text(), "0");
        EXPECT_EQ(opt.Edit9->text(), "0");
        EXPECT_EQ(opt.Edit27->text(), "0");
    });
    EXPECT_EQ(Stored("Youshi", "3"), "");
    EXPECT_EQ(Stored("Ssize", "3"), "0");
    EXPECT_EQ(Stored("Lsize", "3"), "0");
    // Label18 shows series 3's name on the main window, which is now empty.
    EXPECT_EQ(F_main->Label18->text(), "");
    EXPECT_FALSE(F_main->CheckBox2->isChecked());
    EXPECT_FALSE(F_main->CheckBox2->isEnabled());
    EXPECT_TRUE(F_main->CheckBox3->isChecked());
    EXPECT_TRUE(F_main->CheckBox3->isEnabled());

    OpenOptions([&](TF_opt& opt) {
        // The area reads 0 again on reopening, since both sides were stored as 0.
        EXPECT_EQ(opt.Edit27->text(), "0");
        opt.Edit7->setText("菊");
        Apply(opt);
    });
    EXPECT_EQ(Stored("Youshi", "3"), "菊");
    EXPECT_EQ(Stored("Ssize", "3"), "0"); // the sizes stay as they were applied
    EXPECT_EQ(F_main->Label18->text(), "菊");
    EXPECT_TRUE(F_main->CheckBox2->isEnabled());
    // Naming the series again enables its box but does not tick it.
    EXPECT_FALSE(F_main->CheckBox2->isChecked());
}

TEST_F(OptionsTest, AStoredSideThatIsNoNumberOpensWithAnEmptyAreaToMend)
{
    // An empty side reaches the file when Enter applies while a side field
    // is still empty; the dialog must still open so the row can be mended.
    WriteSettings("[Ssize]\r\n2=12a\r\n[Lsize]\r\n4=\r\n");
    StartProgram();
    F_main->BitBtn5->setEnabled(true);
    const bool shown = OpenOptions([&](TF_opt& opt) {
        EXPECT_EQ(opt.Edit5->text(), "12a");
        // Lsize 4 is empty and shows empty, while Ssize 2=12a shows as stored.
        EXPECT_EQ(opt.Edit12->text(), "");
        // Row 1 keeps its default area 859708, while rows 2 and 4, each with a side that is no
        // number, show an empty area.
        EXPECT_EQ(opt.Edit15->text(), "859708");
        EXPECT_EQ(opt.Edit16->text(), "");
        EXPECT_EQ(opt.Edit27->text(), "597204");
        EXPECT_EQ(opt.Edit28->text(), "");
        opt.Edit5->setText("765");
        opt.Edit12->setText("880");
        Apply(opt);
        // After Apply, the areas are recomputed from the mended sides: 765 × 1085 = 830025 and 625
        // × 880 = 550000.
        EXPECT_EQ(opt.Edit16->text(), "830025");
        EXPECT_EQ(opt.Edit28->text(), "550000");
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(F_main->BitBtn5->isEnabled()); // the result was cleared first
    EXPECT_EQ(Stored("Ssize", "2"), "765");
    EXPECT_EQ(Stored("Lsize", "4"), "880");
}

// Each case puts a character the file's encoding lacks into a field, and must end with one error,
// an unchanged file and an unchanged main window.
TEST_F(OptionsTest, TextTheFileCannotHoldStopsApplyBeforeAnythingChanges)
{
    WriteSettings(DefaultSheetSettings());
    StartProgram();
    const std::string before = ReadSettings();
    struct Case {
        const char* name;
        std::function<void(TF_opt&)> edit;
        const char* error;
    };
    // The message quotes the character and its code point; U+301C is refused here, while ～
    // (U+FF5E) is accepted at the end of the test.
    const Case cases[] = {
        {"series name", [](TF_opt& opt) { opt.Edit7->setText(QStringLiteral("Café")); },
         "'é' (U+00E9) は設定ファイル (Shift-JIS) に保存できない文字です."},
        {"picture path",
         [](TF_opt& opt) { opt.Edit14->setText(QStringLiteral("/home/u/Téléchargements/a.bmp")); },
         "'é' (U+00E9) は設定ファイル (Shift-JIS) に保存できない文字です."},
        {"emptied name beside a bad path",
         [](TF_opt& opt) {
             // Emptying Edit10 alone would zero its row on Apply; Edit11 still reading 625 shows
             // that the bad path stopped Apply first.
             opt.Edit10->clear();
             opt.Edit13->setText(QStringLiteral("/tmp/〜.bmp"));
         },
         "'〜' (U+301C) は設定ファイル (Shift-JIS) に保存できない文字です."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        OpenOptions([&](TF_opt& opt) {
            c.edit(opt);
            Apply(opt);
            EXPECT_EQ(opt.Edit11->text(), "625"); // not even the empty-name step ran
        });
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].standardError);
        EXPECT_EQ(messages[0].text, QString::fromUtf8(c.error));
        EXPECT_EQ(ReadSettings(), before);
        // The main window keeps series 3's name and CheckBox4 stays enabled, so no step of Apply
        // reached it.
        EXPECT_EQ(F_main->Label18->text(), QStringLiteral("菊"));
        EXPECT_TRUE(F_main->CheckBox4->isEnabled());
    }

    // Every character the code page has is stored and shown as typed.
    OpenOptions([&](TF_opt& opt) {
        // All of these characters exist in the code page, so they are stored and read back
        // unchanged.
        opt.Edit7->setText(QStringLiteral("～①髙－∥"));
        Apply(opt);
    });
    EXPECT_EQ(Stored("Youshi", "3"), "～①髙－∥");
    EXPECT_EQ(F_main->Label18->text(), QStringLiteral("～①髙－∥"));
    OpenOptions([&](TF_opt& opt) { EXPECT_EQ(opt.Edit7->text(), QStringLiteral("～①髙－∥")); });
}

// Apply writes at once; edits made after it are dropped when BitBtn2 closes the dialog as
// Rejected.
TEST_F(OptionsTest, ChangesAfterApplyAreLostOnCloseAndTheFileKeepsTheApplied)
{
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        opt.Edit25->setText("4");
        Apply(opt);
        opt.Edit25->setText("9");
        QTest::mouseClick(opt.BitBtn2, Qt::LeftButton);
        EXPECT_EQ(opt.result(), int(QDialog::Rejected));
    });
    EXPECT_EQ(Stored("Other", "tonbo"), "4");
    // Reopening shows 4, the applied value, not the 9 typed afterwards.
    OpenOptions([&](TF_opt& opt) { EXPECT_EQ(opt.Edit25->text(), "4"); });
}

TEST_F(OptionsTest, AFailedWriteStopsApplyThereAndLeavesTheDialogOpen)
{
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        ShowActive(opt);
        // Emptying series 2's name gives step 1 something to do before the write.
        opt.Edit4->clear();
        // A folder where the file should be: no write can succeed.
        const QString path = QString::fromStdString(SettingsPath());
        ASSERT_TRUE(QFile::remove(path));
        // A folder at the settings path makes every write to it fail.
        ASSERT_TRUE(QDir().mkdir(path));
        Apply(opt);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].standardError);
        EXPECT_TRUE(messages[0].text.contains("Pelminar.ini")) << messages[0].text.toStdString();
        EXPECT_TRUE(opt.isVisible());
        EXPECT_FALSE(F_main->CheckBox3->isEnabled()); // step 1 ran
        EXPECT_EQ(F_main->Label17->text(), "B");      // step 4 did not
        // Removing the folder lets later tests write the file again.
        QDir().rmdir(path);
    });
}

// Enter in a field applies and keeps the dialog open; Escape then closes it as Rejected.
TEST_F(OptionsTest, EnterAppliesAndEscapeCloses)
{
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        ShowActive(opt);
        opt.Edit26->setFocus();
        opt.Edit26->setText("1500");
        QTest::keyClick(opt.Edit26, Qt::Key_Return);
        // The file already holds 1500 while the dialog is still open.
        EXPECT_EQ(Stored("Other", "tooshi"), "1500");
        EXPECT_TRUE(opt.isVisible());
        QTest::keyClick(opt.Edit26, Qt::Key_Escape);
        EXPECT_FALSE(opt.isVisible());
        EXPECT_EQ(opt.result(), int(QDialog::Rejected));
    });
    EXPECT_TRUE(messages.empty());
}

// Image2 works as a close button: a press shows Image3, and only a release inside Image2 closes
// the dialog.
TEST_F(OptionsTest, TheClosePictureClosesOnReleaseInsideOnly)
{
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        ShowActive(opt);
        QTest::mousePress(opt.Image2, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(opt.Image3->isVisible());
        // Releasing at x 40, off the picture, hides Image3 and leaves the dialog open.
        QTest::mouseRelease(opt.Image2, Qt::LeftButton, {}, QPoint(40, 5));
        EXPECT_FALSE(opt.Image3->isVisible());
        EXPECT_TRUE(opt.isVisible());
        // A full click at the same inside point closes the dialog.
        QTest::mouseClick(opt.Image2, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_FALSE(opt.isVisible());
        EXPECT_EQ(opt.Image2->toolTip(), "閉じる");
    });
}

// The calculation is given the settings path on each run, so an applied margin takes effect
// without a restart.
TEST_F(OptionsTest, AChangedMarginIsUsedByTheNextCalculateWithoutRestart)
{
    WriteSettings(""); // kept empty at start-up: the dialog shows its own values
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        opt.CheckBox(1)->setChecked(true); // the full sheet of series 1 is a target
        Apply(opt);
    });

    // A selection sink whose callbacks do nothing, since only the table's numbers are checked.
    struct NoSelection : pel::IBlockSelection {
        void SelectRecommended(int) override {}
        void NoBlockTakesAPiece() override {}
    } selection;
    pel::TJobInput job{"100", "100", "1000", true, {true, true, true, true}};
    // Each call builds a new table and runs the calculation on the settings path, so the second
    // call sees the file as changed.
    auto usable = [&] {
        pel::TLayoutTable table;
        pel::RunCalculate(table, job, SettingsPath(), selection);
        return table.ReadNumber(1, pel::TCell::Usable2); // full sheet, gripper side
    };
    const int32_t before = usable();
    // 765 is the first default short side 788, less the default 12 and 5 of the gripper fields,
    // less twice 3.
    EXPECT_EQ(before, 788 - 12 - 5 - 2 * 3);

    OpenOptions([&](TF_opt& opt) {
        opt.Edit17->setText("30");
        Apply(opt);
    });
    // Setting Edit17 to 30 and applying cuts the usable length by 18 on the very next run.
    EXPECT_EQ(usable(), before - 18);
}

} // namespace
