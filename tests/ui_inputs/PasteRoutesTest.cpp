// Every way a text enters a job field holds it to the rule of typed keys:
// full-width digits become digits, anything else is refused whole.
#include "UiFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// The same refusal text the key filter uses. Every refused route must show it once, as a message
// that is not a standard error.
const QString kOnlyIntegers = QStringLiteral("\r整数のみ入力できます");

// Writes the default sheet settings and starts with the main window active, so each route acts on
// a focused field.
class PasteRoutes : public UiFixture {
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
    // Returns null for an unknown name, with no check.
    static QLineEdit* Edit(const char* name) { return F_main->findChild<QLineEdit*>(name); }
};

// Each route puts text into the field as the user's gesture does.
using Route = void (*)(QLineEdit*, const QString&);

// The clipboard is set first, because the paste key inserts whatever it holds at the cursor.
void CtrlV(QLineEdit* edit, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

// The other standard paste key, also taking its text from the clipboard.
void ShiftInsert(QLineEdit* edit, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
}

// The field's own context menu, its Paste chosen.
void ContextMenuPaste(QLineEdit* edit, const QString& text)
{
    QApplication::clipboard()->setText(text);
    // Read after sendEvent returns. It is set only if an enabled Paste action was found and
    // triggered.
    bool chosen = false;
    // Caps the search at 100 tries, 10 ms apart, so a menu that never appears ends the search
    // instead of rescheduling forever.
    int looks = 0;
    // The menu opens inside the event; look for it until it shows.
    std::function<void()> choosePaste = [&] {
        QMenu* menu = nullptr;
        // Finds the menu by object name among the visible top-level widgets; the last match wins.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String("EditMenu"))
                menu = qobject_cast<QMenu*>(w);
        if (!menu) {
            if (++looks < 100)
                QTimer::singleShot(10, choosePaste);
            return;
        }
        for (QAction* action : menu->actions())
            if (action->objectName() == QLatin1String("edit-paste") && action->isEnabled()) {
                action->trigger();
                chosen = true;
            }
        // Closing the menu ends its loop, so sendEvent returns and the check of chosen follows.
        menu->close();
    };
    // Queued with zero delay before the event is sent, so its first run comes from inside the
    // menu's loop.
    QTimer::singleShot(0, choosePaste);
    // A keyboard-reason context menu event at the field's centre, as the menu key sends one.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, edit->rect().center(),
                            edit->mapToGlobal(edit->rect().center()));
    QCoreApplication::sendEvent(edit, &event);
    EXPECT_TRUE(chosen) << "the menu offers Paste";
}

void Drop(QLineEdit* edit, const QString& text)
{
    QMimeData mime;
    mime.setText(text);
    // Keeps the cursor at the end, so the drop inserts after "7", as the expected "7" plus digits
    // needs.
    edit->setCursorPosition(edit->text().size());
    // Dropped behind the text, where the cursor already is.
    const QPointF at = edit->mapTo(F_main, QPoint(edit->width() - 4, edit->height() / 2));
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The drag-enter comes before the drop, in the order a real drag sends them. Both go to the
    // main window's handle at a point in its coordinates near the field's right edge.
    QCoreApplication::sendEvent(F_main->windowHandle(), &enter);
    QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(F_main->windowHandle(), &dropped);
}

// A commit with no preedit, as when the input method confirms a composed text.
void InputMethodCommit(QLineEdit* edit, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(edit, &event);
}

// Each route, text and field starts from "7" with the cursor after it. Accepted text is appended,
// so "２１０" gives "7210". Refused text leaves "7" and one refusal.
TEST_F(PasteRoutes, EveryRouteHoldsTheTextToTheDigitsRule)
{
    const std::pair<const char*, Route> routes[] = {
        {"Ctrl+V", CtrlV}, {"Shift+Insert", ShiftInsert},       {"context menu", ContextMenuPaste},
        {"drop", Drop},    {"input method", InputMethodCommit},
    };
    // A null second member marks a refused text: a sign, a unit, a leading blank or an exponent is
    // refused whole, not trimmed to its digits.
    const std::pair<const char*, const char*> texts[] = {
        {"-5", nullptr},   {"２１０", "210"}, {"210mm", nullptr},
        {" 210", nullptr}, {"1e2", nullptr},  {"148", "148"},
    };
    for (const auto& [routeName, route] : routes) {
        for (const auto& [text, digits] : texts) {
            for (const char* field : {"Edit1", "Edit3"}) {
                SCOPED_TRACE(std::string(routeName) + " '" + text + "' into " + field);
                QLineEdit* edit = Edit(field);
                edit->setFocus();
                edit->setText(QStringLiteral("7"));
                edit->setCursorPosition(1);
                messages.clear();
                route(edit, QString::fromUtf8(text));
                // Lets the route's queued events run before the field is checked.
                QCoreApplication::processEvents();
                if (digits) {
                    EXPECT_EQ(edit->text(), QStringLiteral("7") + QString::fromUtf8(digits));
                    EXPECT_TRUE(messages.empty());
                } else {
                    EXPECT_EQ(edit->text(), QStringLiteral("7"));
                    ASSERT_EQ(messages.size(), 1u);
                    EXPECT_EQ(messages[0].text, kOnlyIntegers);
                    EXPECT_FALSE(messages[0].standardError);
                }
            }
        }
    }
}

// The case: "-5" pasted into the quantity and Enter gives no
// result, only the refusal and the fault of the empty quantity.
TEST_F(PasteRoutes, RefusedPasteLeavesNoResult)
{
    QTest::keyClicks(Edit("Edit1"), QStringLiteral("636"));
    QTest::keyClicks(Edit("Edit2"), QStringLiteral("939"));
    QLineEdit* quantity = Edit("Edit3");
    quantity->setFocus();
    // "-5" is refused, so the quantity is still empty when Enter calculates.
    ShiftInsert(quantity, QStringLiteral("-5"));
    // Enter calculates with an empty quantity, which gives a fault, so no result appears and only
    // the warning window opens.
    QTest::keyClick(quantity, Qt::Key_Return);
    EXPECT_EQ(quantity->text(), QString());
    EXPECT_TRUE(Edit("Edit7")->text().isEmpty());
    EXPECT_FALSE(F_main->BitBtn5->isEnabled());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].text, kOnlyIntegers);
    EXPECT_EQ(shownDialogs, std::vector<QString>{QStringLiteral("F_warning")});
}

// Select all, copy, cut, undo and paste work in a job field as anywhere.
TEST_F(PasteRoutes, EditingShortcutsWork)
{
    QLineEdit* edit = Edit("Edit2");
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("297"));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("297"));
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("297"));
    // Cut empties the field, and undo then brings back "297".
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QString());
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("297"));
    // The first paste replaces the selected "297" with "297". The second inserts at the cursor
    // after it, giving "297297".
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("297297")) << "the paste replaces the selection";
    EXPECT_TRUE(messages.empty());
}

} // namespace
