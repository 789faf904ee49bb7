// The main window's job inputs: key filter, exit rule, change reaction,
// label clicks and the fault text, driven as a user would.
#include "app/JobInputs.h"
#include "UiFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

namespace {

// The refusal text that a refused key leaves as the only message. The key filter test compares it
// exactly, leading control character included.
const QString kOnlyIntegers = QStringLiteral("\r整数のみ入力できます");

// Starts the program with the main window shown and active, so key clicks, Tab and mouse clicks
// reach the fields and move the focus as a user's would.
class JobInputs : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        StartProgram();
        F_main->show();
        F_main->activateWindow();
        // Without an active window, setFocus and hasFocus would not follow the keys, and TabAway's
        // focus assertions would fail.
        ASSERT_TRUE(QTest::qWaitForWindowActive(F_main));
    }

    // Returns null for an unknown name with no check. Control adds an expectation that reports the
    // name.
    QLineEdit* Edit(const char* name) { return F_main->findChild<QLineEdit*>(name); }
    // Like Edit for any widget type. A failed lookup is recorded with the name, and the null is
    // still returned.
    template <class T> T* Control(const char* name)
    {
        T* control = F_main->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // A result on the screen, as a calculation and a block selection leave it.
    void FillResult()
    {
        // Fills all four result fields and enables BitBtn5, so the next action can be seen to
        // withdraw them or leave them.
        for (const char* name : {"Edit4", "Edit5", "Edit6", "Edit7"})
            Edit(name)->setText(QStringLiteral("9"));
        F_main->BitBtn5->setEnabled(true);
    }

    // True only when all four result fields are empty and BitBtn5 is disabled. A state where one
    // is withdrawn without the other is reported as its own failure.
    bool ResultWithdrawn()
    {
        bool empty = true;
        for (const char* name : {"Edit4", "Edit5", "Edit6", "Edit7"})
            empty = empty && Edit(name)->text().isEmpty();
        const bool off = !F_main->BitBtn5->isEnabled();
        EXPECT_EQ(empty, off) << "fields and button withdrawn together";
        return empty && off;
    }

    // Moves the focus on with Tab, as a user leaves a field.
    void TabAway(QLineEdit* edit)
    {
        // Checking the focus before and after shows that the Tab really left the field, since
        // leaving is what runs the exit rule.
        ASSERT_TRUE(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_Tab);
        // Runs the queued focus-out handling before the caller inspects the field.
        QCoreApplication::processEvents();
        ASSERT_FALSE(edit->hasFocus());
    }
};

// One key press. A refused key must leave the text unchanged and show exactly one error message;
// an accepted key shows none.
struct KeyCase {
    const char* name;
    Qt::Key key;
    const char* text; // what the window system attaches to the key
    Qt::KeyboardModifiers modifiers;
    const char* after; // the field's text after the key, starting from "12" with the cursor at the end
    bool refused;
};

// Characters are filtered; the standard editing shortcuts act as in any
// field (Ctrl+V pastes through the job-text rule).
TEST_F(JobInputs, KeyFilterLetsDigitsAndEditingKeysThroughAndRefusesEverythingElse)
{
    // The clipboard holds "99", so both Ctrl+V cases expect the paste at the end of "12", giving
    // "1299". The case with no attached text shows that the key and modifier alone make the paste.
    QApplication::clipboard()->setText(QStringLiteral("99"));
    // For example, Backspace from "12" with the cursor at the end removes the 2 and leaves "1",
    // while Ctrl+Backspace removes the whole word and leaves "".
    const KeyCase cases[] = {
        {"digit", Qt::Key_5, "5", Qt::NoModifier, "125", false},
        {"letter", Qt::Key_A, "a", Qt::NoModifier, "12", true},
        {"minus", Qt::Key_Minus, "-", Qt::NoModifier, "12", true},
        {"full stop", Qt::Key_Period, ".", Qt::NoModifier, "12", true},
        {"full-width digit", Qt::Key_unknown, "３", Qt::NoModifier, "12", true},
        {"Ctrl+V as character 22", Qt::Key_V, "\x16", Qt::ControlModifier, "1299", false},
        {"Ctrl+V without text", Qt::Key_V, "", Qt::ControlModifier, "1299", false},
        {"Ctrl+A", Qt::Key_A, "\x01", Qt::ControlModifier, "12", false},
        {"Ctrl+C", Qt::Key_C, "\x03", Qt::ControlModifier, "12", false},
        {"Ctrl+Z", Qt::Key_Z, "\x1a", Qt::ControlModifier, "12", false},
        {"Ctrl+Backspace deletes the word", Qt::Key_Backspace, "\x7f", Qt::ControlModifier, "", false},
        {"Ctrl+B", Qt::Key_B, "\x02", Qt::ControlModifier, "12", true},
        {"Ctrl+Enter", Qt::Key_Return, "\r", Qt::ControlModifier, "12", true},
        {"Ctrl+[ as Escape", Qt::Key_BracketLeft, "", Qt::ControlModifier, "12", false},
        {"Ctrl+]", Qt::Key_BracketRight, "", Qt::ControlModifier, "12", true},
        {"Ctrl+\\", Qt::Key_Backslash, "", Qt::ControlModifier, "12", true},
        {"Backspace", Qt::Key_Backspace, "\b", Qt::NoModifier, "1", false},
        {"Enter", Qt::Key_Return, "\r", Qt::NoModifier, "12", false},
        {"Escape", Qt::Key_Escape, "\x1b", Qt::NoModifier, "12", false},
        {"Delete with a character", Qt::Key_Delete, "\x7f", Qt::NoModifier, "12", false},
        {"Left arrow", Qt::Key_Left, "", Qt::NoModifier, "12", false},
    };
    for (const char* field : {"Edit1", "Edit2", "Edit3"}) {
        QLineEdit* edit = Edit(field);
        for (const KeyCase& c : cases) {
            SCOPED_TRACE(std::string(field) + ": " + c.name);
            // Every case resets the focus, the text and the messages, so each starts from the
            // state its after column assumes.
            edit->setFocus();
            // setText leaves the cursor at the end, which is where the after column expects it.
            edit->setText(QStringLiteral("12"));
            messages.clear();
            // sendKeyEvent takes the text explicitly, so a case can pair any key with any text,
            // such as Key_unknown carrying a full-width digit.
            QTest::sendKeyEvent(QTest::Click, edit, c.key, QString::fromUtf8(c.text), c.modifiers);
            EXPECT_EQ(edit->text(), QString::fromUtf8(c.after));
            if (c.key != Qt::Key_Return || c.refused) // Enter calculates: the focus goes to a fault
                EXPECT_TRUE(edit->hasFocus());
            // A refused key brings the filter's own error box with its fixed caption, not a
            // standard error.
            if (c.refused) {
                ASSERT_EQ(messages.size(), 1u);
                EXPECT_EQ(messages[0].kind, pel::MsgKind::Error);
                EXPECT_EQ(messages[0].caption, QStringLiteral("エラー"));
                EXPECT_EQ(messages[0].text, kOnlyIntegers);
                EXPECT_FALSE(messages[0].standardError);
            } else {
                EXPECT_TRUE(messages.empty());
            }
        }
    }
}

// The input method stays on: what it commits passes the job-text rule.
TEST_F(JobInputs, FieldsStartEmptyUnlimitedAndTakeTheInputMethod)
{
    // Each field starts empty, keeps the input method enabled, and takes all 39 typed digits
    // without truncation.
    for (const char* field : {"Edit1", "Edit2", "Edit3"}) {
        QLineEdit* edit = Edit(field);
        EXPECT_TRUE(edit->text().isEmpty()) << field;
        edit->setFocus();
        EXPECT_TRUE(edit->testAttribute(Qt::WA_InputMethodEnabled)) << field;
        // 39 digits is well past the int range, so either a length limit or a range check while
        // typing would leave a shorter text.
        QTest::keyClicks(edit, QStringLiteral("123456789012345678901234567890123456789"));
        EXPECT_EQ(edit->text().size(), 39) << field;
    }
}

// Exactly one of typed and pasted is set. The pasted text goes in through setText, which bypasses
// the key filter, so non-digit text can reach the exit rule.
struct ExitCase {
    const char* name;
    const char* typed;  // typed into the field key by key
    const char* pasted; // or put there as a paste does
    const char* after;
    const char* error; // standard error text, or null
};

TEST_F(JobInputs, LeavingAFieldTidiesItsNumber)
{
    // Leaving reads the text as a number. "$1F" becomes 31 and leading blanks are dropped. Text
    // that is not a number, or is above 2147483647, stays as it is and raises one standard error
    // naming it.
    const ExitCase cases[] = {
        {"leading zeros", "007", nullptr, "7", nullptr},
        {"all zeros", "0000", nullptr, "0", nullptr},
        {"empty", "", nullptr, "", nullptr},
        {"already tidy", "12", nullptr, "12", nullptr},
        {"pasted hexadecimal", nullptr, "$1F", "31", nullptr},
        {"pasted blanks before", nullptr, "  42", "42", nullptr},
        {"pasted words", nullptr, "abc", "abc", "'abc' は整数ではありません."},
        {"above the range", "2147483648", nullptr, "2147483648",
         "'2147483648' は大きすぎます (最大 2147483647)"},
        {"ten nines", "9999999999", nullptr, "9999999999", "'9999999999' は大きすぎます (最大 2147483647)"},
        {"top of the range", "2147483647", nullptr, "2147483647", nullptr},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit* edit = Edit("Edit2");
        edit->setFocus();
        // Clearing first means keyClicks builds the text key by key through the filter, from
        // empty.
        edit->clear();
        if (c.typed)
            QTest::keyClicks(edit, QString::fromUtf8(c.typed));
        else
            edit->setText(QString::fromUtf8(c.pasted));
        // Cleared after filling, so only messages caused by leaving the field are counted.
        messages.clear();
        TabAway(edit);
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.after));
        if (c.error) {
            ASSERT_EQ(messages.size(), 1u);
            // Range and format errors arrive as standard errors with the program's caption, unlike
            // the key filter's own error box.
            EXPECT_TRUE(messages[0].standardError);
            EXPECT_EQ(messages[0].caption, QStringLiteral("Pelminar"));
            EXPECT_EQ(messages[0].text, QString::fromUtf8(c.error));
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }
}

// Focus taken by another window must leave "007" untouched. A click inside the main window then
// tidies it.
TEST_F(JobInputs, FocusTakenByAnotherWindowIsNoLeave)
{
    QLineEdit* edit = Edit("Edit1");
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("007"));

    QDialog other(F_main);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Lets any focus-out handling run before the text is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->text(), QStringLiteral("007"));
    other.hide();

    // Clicking into another field of the window is a leave.
    F_main->activateWindow();
    // Polls until the main window is active again, so the click on Edit3 is a focus change inside
    // it.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == F_main; }));
    QTest::mouseClick(Edit("Edit3"), Qt::LeftButton);
    QCoreApplication::processEvents();
    // "007" tidied to "7" shows that the click on Edit3 counted as leaving Edit1.
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
}

// The result is refilled before each digit, so each withdrawal is caused by that key alone,
// including "0", which tidying later removes.
TEST_F(JobInputs, EveryKeystrokeAndTheTidyingWithdrawTheResult)
{
    QLineEdit* edit = Edit("Edit3");
    edit->setFocus();
    for (QChar digit : QStringLiteral("012")) {
        FillResult();
        QTest::keyClick(edit, digit.toLatin1());
        EXPECT_TRUE(ResultWithdrawn()) << "after " << digit.toLatin1();
    }
    FillResult();
    // Leaving tidies "012" to "12", and that change withdraws the result refilled just before.
    TabAway(edit);
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    EXPECT_TRUE(ResultWithdrawn()) << "after the tidying";

    // Neither a refused key nor leaving a tidy field changes anything.
    edit->setFocus();
    FillResult();
    QTest::keyClick(edit, Qt::Key_X);
    TabAway(edit);
    EXPECT_FALSE(ResultWithdrawn());
}

// Changing a check box or the selected radio button withdraws the result.
TEST_F(JobInputs, ClicksOnBoxesAndButtonsWithdrawTheResult)
{
    FillResult();
    // CheckBox4 starts ticked here, so the click unticks it.
    QTest::mouseClick(F_main->CheckBox4, Qt::LeftButton);
    EXPECT_FALSE(F_main->CheckBox4->isChecked());
    EXPECT_TRUE(ResultWithdrawn());

    ASSERT_TRUE(F_main->RadioButton2->isChecked()); // the start-up default
    FillResult();
    QTest::mouseClick(F_main->RadioButton1, Qt::LeftButton);
    EXPECT_TRUE(F_main->RadioButton1->isChecked());
    EXPECT_FALSE(F_main->RadioButton2->isChecked());
    EXPECT_TRUE(ResultWithdrawn());

    // Clicking the selected button changes nothing and runs nothing.
    FillResult();
    QTest::mouseClick(F_main->RadioButton1, Qt::LeftButton);
    EXPECT_TRUE(F_main->RadioButton1->isChecked());
    EXPECT_FALSE(F_main->RadioButton2->isChecked());
    EXPECT_FALSE(ResultWithdrawn());
}

TEST_F(JobInputs, LabelsToggleTheirSeriesBoxes)
{
    // The labels do not follow the box numbers: Label17 toggles CheckBox3 and Label18 toggles
    // CheckBox2.
    const std::pair<const char*, const char*> mapping[] = {{"Label16", "CheckBox1"},
                                                           {"Label17", "CheckBox3"},
                                                           {"Label18", "CheckBox2"},
                                                           {"Label19", "CheckBox4"}};
    const char* boxes[] = {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4"};
    // All boxes start ticked. Each label is clicked twice, taking its box to unticked and back,
    // while the other three stay ticked.
    for (const auto& [labelName, boxName] : mapping) {
        SCOPED_TRACE(labelName);
        auto* label = Control<pel::TLabel>(labelName);
        auto* box = Control<QCheckBox>(boxName);
        box->setEnabled(false); // the label works for a disabled box too
        // The second click ticks the box again, so the next label starts from all four ticked.
        for (bool expected : {false, true}) {
            FillResult();
            QTest::mouseClick(label, Qt::LeftButton);
            for (const char* other : boxes)
                EXPECT_EQ(Control<QCheckBox>(other)->isChecked(),
                          std::string(other) == boxName ? expected : true)
                    << other;
            EXPECT_TRUE(ResultWithdrawn());
        }
        // Re-enabled so that the following labels and tests see the box as it was.
        box->setEnabled(true);
    }
}

// Label14 selects RadioButton1 and Label15 selects RadioButton2. Clicking the label of the mode
// already selected withdraws nothing.
TEST_F(JobInputs, LabelsSelectTheirTrimMode)
{
    auto* label14 = Control<pel::TLabel>("Label14");
    auto* label15 = Control<pel::TLabel>("Label15");
    FillResult();
    QTest::mouseClick(label14, Qt::LeftButton);
    EXPECT_TRUE(F_main->RadioButton1->isChecked());
    EXPECT_FALSE(F_main->RadioButton2->isChecked());
    EXPECT_TRUE(ResultWithdrawn());

    FillResult();
    QTest::mouseClick(label14, Qt::LeftButton);
    EXPECT_TRUE(F_main->RadioButton1->isChecked());
    EXPECT_FALSE(ResultWithdrawn()) << "the selected mode's label runs nothing";

    // No refill here: the result filled before the second Label14 click is still shown, because
    // that click withdrew nothing.
    QTest::mouseClick(label15, Qt::LeftButton);
    EXPECT_FALSE(F_main->RadioButton1->isChecked());
    EXPECT_TRUE(F_main->RadioButton2->isChecked());
    EXPECT_TRUE(ResultWithdrawn());
}

// faults is the exact text InputFaults must return: the fault lines joined in the order each case
// lists them.
struct FaultCase {
    const char* name;
    const char* width;
    const char* height;
    const char* quantity;
    bool ticked[4]; // CheckBox1..CheckBox4
    std::string faults;
};

TEST_F(JobInputs, InputFaultsReadsTheWindow)
{
    // Each fault line begins with the same leading control character, so the expected texts are
    // built by plain concatenation.
    const std::string size = "\r・仕上げサイズが未入力です";
    const std::string zero = "\r・仕上げサイズか印刷枚数に0[ゼロ]があります";
    const std::string quantity = "\r・印刷枚数が未入力です";
    const std::string series = "\r・判が未選択です";
    // Examples: width "00" gives no zero fault; all three at "0" gives the zero line once; an
    // empty height with quantity "0" gives the size line, then the zero line. One ticked box is
    // enough to avoid the series fault.
    const FaultCase cases[] = {
        {"all fine", "100", "148", "1000", {true, true, true, true}, ""},
        {"everything empty", "", "", "", {false, false, false, false}, size + quantity + series},
        {"all zero, one line", "0", "0", "0", {false, false, true, false}, zero},
        {"00 is not zero", "00", "148", "1000", {true, false, false, false}, ""},
        {"height missing, quantity zero", "100", "", "0", {false, false, false, true}, size + zero},
        {"only the width empty", "", "148", "1000", {true, true, true, true}, size},
        {"only the height zero", "100", "0", "1000", {true, true, true, true}, zero},
        {"disabled box counts", "100", "148", "1000", {false, false, false, true}, ""},
    };
    // CheckBox4 stays disabled for every case. The last case shows that a ticked, disabled box
    // still counts as a chosen series.
    F_main->CheckBox4->setEnabled(false);
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        F_main->Edit1->setText(QString::fromUtf8(c.width));
        F_main->Edit2->setText(QString::fromUtf8(c.height));
        F_main->Edit3->setText(QString::fromUtf8(c.quantity));
        QCheckBox* boxes[] = {F_main->CheckBox1, F_main->CheckBox2, F_main->CheckBox3, F_main->CheckBox4};
        for (int i = 0; i < 4; ++i)
            boxes[i]->setChecked(c.ticked[i]);
        EXPECT_EQ(InputFaults(*F_main), c.faults);
        // Shows that InputFaults only reads: the width keeps the text set for the case.
        EXPECT_EQ(F_main->Edit1->text(), QString::fromUtf8(c.width)) << "changes nothing";
    }
}

TEST_F(JobInputs, JobInputMapsBoxesToSeries)
{
    // "007" is read back untidied, because JobInputOf takes the field text as it stands.
    F_main->Edit1->setText(QStringLiteral("007"));
    F_main->CheckBox1->setChecked(false);
    F_main->CheckBox2->setChecked(false);
    F_main->CheckBox4->setChecked(false);
    // Selecting RadioButton1 is what sets oneCut.
    QTest::mouseClick(F_main->RadioButton1, Qt::LeftButton);
    pel::TJobInput job = JobInputOf(*F_main);
    EXPECT_EQ(job.width, "007");
    EXPECT_TRUE(job.oneCut);
    EXPECT_EQ(job.seriesTicked, (std::array<bool, 4>{false, true, false, false})); // CheckBox3 is series 2

    F_main->CheckBox3->setChecked(false);
    F_main->CheckBox2->setChecked(true);
    F_main->RadioButton1->setChecked(false); // neither selected: not one cut
    job = JobInputOf(*F_main);
    EXPECT_FALSE(job.oneCut);
    EXPECT_EQ(job.seriesTicked, (std::array<bool, 4>{false, false, true, false})); // CheckBox2 is series 3
}

} // namespace
