// A day at the keyboard: every digit of a result in view, the warning
// answered with Enter, the too-large number named, and the access keys.
#include "UiFixture.h"

#include "layout/TF_layout.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QTest>

namespace {

class KeyboardDay : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        WriteSettings(DefaultSheetSettings());
        StartProgram();
        F_main->show();
        F_main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(F_main));
    }
    static QLineEdit* Edit(const char* name) { return F_main->findChild<QLineEdit*>(name); }

    // Types the job and presses Enter in the quantity, as the keyboard does.
    static void TypeJobAndEnter(const char* width, const char* height, const char* quantity)
    {
        const std::pair<const char*, const char*> fields[] = {
            {"Edit1", width}, {"Edit2", height}, {"Edit3", quantity}};
        for (const auto& [name, text] : fields) {
            Edit(name)->clear();
            QTest::keyClicks(Edit(name), QString::fromUtf8(text));
        }
        Edit("Edit3")->setFocus();
        QTest::keyClick(Edit("Edit3"), Qt::Key_Return);
    }
};

// The width a field shows its text in: inside the frame and the two-pixel
// margins of a line edit.
int ShownWidth(const QLineEdit* field)
{
    return field->width() - 2 * field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 4;
}

TEST_F(KeyboardDay, ResultFieldsShowEveryDigit)
{
    struct Job {
        const char* width;
        const char* height;
        const char* quantity;
        int passesDigits;
    };
    const Job jobs[] = {
        {"420", "594", "1000000", 6},
        {"700", "1000", "2147483647", 10},
        {"1", "1", "2147483647", 5},
        {"91", "55", "10000", 3},
    };
    for (const Job& job : jobs) {
        SCOPED_TRACE(std::string(job.width) + " x " + job.height + " x " + job.quantity);
        TypeJobAndEnter(job.width, job.height, job.quantity);
        ASSERT_TRUE(F_main->BitBtn5->isEnabled()) << "calculated";
        EXPECT_EQ(Edit("Edit7")->text().size(), job.passesDigits) << Edit("Edit7")->text().toStdString();
        for (const char* name : {"Edit4", "Edit5", "Edit6", "Edit7"}) {
            const QLineEdit* field = Edit(name);
            EXPECT_LE(QFontMetrics(field->font()).horizontalAdvance(field->text()), ShownWidth(field))
                << name << " '" << field->text().toStdString() << "' at " << field->font().pixelSize()
                << " px";
            EXPECT_GE(field->font().pixelSize(), 8) << name;
        }
    }
    // A short result takes the full face again.
    EXPECT_EQ(Edit("Edit7")->font().pixelSize(), 16);
}

// A number above the largest is refused as too large, naming the largest,
// on leaving the field and at the Calculate.
TEST_F(KeyboardDay, TooLargeQuantityIsNamedSo)
{
    TypeJobAndEnter("210", "297", "9999999999");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].standardError);
    EXPECT_EQ(messages[0].text, QStringLiteral("'9999999999' は大きすぎます (最大 2147483647)"));
    EXPECT_FALSE(F_main->BitBtn5->isEnabled());
    EXPECT_TRUE(Edit("Edit3")->hasFocus());
}

// Enter closes the warning, and the focus goes to the field its first line
// is about.
TEST_F(KeyboardDay, WarningClosesWithEnterAndFocusGoesToTheFault)
{
    struct Case {
        const char* width;
        const char* height;
        const char* quantity;
        const char* focused;
    };
    const Case cases[] = {
        {"", "297", "10", "Edit1"},  {"210", "", "10", "Edit2"},   {"210", "297", "", "Edit3"},
        {"210", "0", "10", "Edit2"}, {"210", "297", "0", "Edit3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focused);
        bool closedByEnter = false;
        onModal = [&closedByEnter](QDialog& d) {
            d.show();
            QTest::keyClick(&d, Qt::Key_Return);
            closedByEnter = !d.isVisible();
            return int(QDialog::Rejected);
        };
        shownDialogs.clear();
        TypeJobAndEnter(c.width, c.height, c.quantity);
        onModal = nullptr;
        EXPECT_EQ(shownDialogs, std::vector<QString>{QStringLiteral("F_warning")});
        EXPECT_TRUE(closedByEnter);
        EXPECT_EQ(QApplication::focusWidget(), Edit(c.focused));
    }
}

// Alt+D opens the details, Alt+L the picked block's layout picture, and the
// layout window saves and prints with Alt+S and Alt+P; the tooltips say so.
TEST_F(KeyboardDay, AccessKeysReachTheOtherWindows)
{
    EXPECT_TRUE(F_main->BitBtn5->toolTip().contains("Alt+D"));
    EXPECT_TRUE(Edit("Edit4")->toolTip().contains("Alt+L"));
    TypeJobAndEnter("210", "297", "3001");
    ASSERT_TRUE(F_main->BitBtn5->isEnabled());

    shownDialogs.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    for (int wait = 0; wait < 100 && shownDialogs.empty(); ++wait)
        QTest::qWait(10); // an access key clicks the button as an animation does
    EXPECT_EQ(shownDialogs, std::vector<QString>{QStringLiteral("F_details")});

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
    auto* layout = F_details->findChild<TF_layout*>("F_layout");
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->isVisible());
    EXPECT_EQ(layout->Drawing().block, F_details->SelectedBlock());
    EXPECT_TRUE(layout->LayoutSave->toolTip().contains("Alt+S"));
    EXPECT_TRUE(layout->LayoutPrint->toolTip().contains("Alt+P"));
    EXPECT_EQ(layout->LayoutSave->shortcut(), QKeySequence(Qt::ALT | Qt::Key_S));
    EXPECT_EQ(layout->LayoutPrint->shortcut(), QKeySequence(Qt::ALT | Qt::Key_P));
}

} // namespace
