/*
 * Holds watched line edits to two caller rules. TypedText turns a key press into characters, and
 * KeyPress sends each of them to keyRule. Text that arrives whole goes to textRule: pastes and
 * drops through InsertText, and input-method commits through InputMethod. Rules run inside
 * RunGuarded. A throwing textRule refuses the text, but a throwing keyRule lets the key pass.
 * Editing shortcuts other than Paste reach the field untouched.
 */
#include "platform/KeyFilter.h"

#include "platform/Dialogs.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <memory>

namespace pel {

QString TypedText(const QKeyEvent& event)
{
    const int key = event.key();
    // These keys give no text before the event's own text is consulted.
    if (key == Qt::Key_Delete || key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return QString();
    const Qt::KeyboardModifiers mods = event.modifiers();
    // Ctrl together with Alt falls through to the text the event itself carries.
    if (mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::AltModifier)) {
        // What the control keys type on the keyboards the program grew up
        // on, whatever text this window system attaches to them.
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return QString(QChar(char16_t(key - Qt::Key_A + 1)));
        switch (key) {
        case Qt::Key_BracketLeft:
            return QString(QChar(27));
        case Qt::Key_Backslash:
            return QString(QChar(28));
        case Qt::Key_BracketRight:
            return QString(QChar(29));
        case Qt::Key_AsciiCircum:
            return QString(QChar(30));
        case Qt::Key_Underscore:
            return QString(QChar(31));
        case Qt::Key_Backspace:
            return QString(QChar(127));
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return QString(QChar(10));
        default:
            return QString();
        }
    }
    // May be empty or hold several characters.
    return event.text();
}

bool IsEditingShortcut(const QKeyEvent& event)
{
    static const QKeySequence::StandardKey editing[] = {
        QKeySequence::SelectAll,
        QKeySequence::Copy,
        QKeySequence::Cut,
        QKeySequence::Paste,
        QKeySequence::Undo,
        QKeySequence::Redo,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteEndOfLine,
    };
    // QKeyEvent::matches compares against the platform's bindings for each standard key.
    for (QKeySequence::StandardKey key : editing)
        if (event.matches(key))
            return true;
    return false;
}

TKeyFilter::TKeyFilter(QObject* parent, KeyRule keyRule, TextRule textRule)
    : QObject(parent), keyRule_(std::move(keyRule)), textRule_(std::move(textRule))
{
}

void TKeyFilter::Watch(QLineEdit* field)
{
    field->installEventFilter(this);
    // Drops must be accepted for Drop events to reach the filter; input method is on so that
    // commits arrive as InputMethod events.
    field->setAcceptDrops(true);
    field->setAttribute(Qt::WA_InputMethodEnabled, true);
}

void TKeyFilter::InsertText(QLineEdit* field, const QString& text)
{
    // Empty text never reaches the rule.
    if (text.isEmpty())
        return;
    std::optional<QString> accepted;
    // A throw is reported and leaves accepted empty, so nothing is inserted.
    RunGuarded([&] { accepted = textRule_(field, text); });
    if (accepted)
        field->insert(*accepted); // over the selection, undoable as a paste is
}

void TKeyFilter::PasteFrom(QLineEdit* field, bool selection)
{
    // A read-only field refuses before the rule is asked.
    if (field->isReadOnly())
        return;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    InsertText(field, clipboard->text(selection ? QClipboard::Selection : QClipboard::Clipboard));
}

bool TKeyFilter::KeyPress(QLineEdit* field, const QKeyEvent& event)
{
    if (IsEditingShortcut(event)) {
        // Only Paste is taken over, so the clipboard text passes textRule.
        if (!event.matches(QKeySequence::Paste))
            return false; // the field edits itself
        PasteFrom(field, false);
        return true;
    }
    // The first refused character swallows the whole press. If the rule throws, pass stays true
    // and the key goes through.
    for (QChar key : TypedText(event)) {
        bool pass = true;
        RunGuarded([&] { pass = keyRule_(field, key); });
        if (!pass)
            return true; // the field never sees the key
    }
    return false;
}

// A composed text is committed as the rule gives it; the composition under
// way (the preedit) is left as the input method shows it.
bool TKeyFilter::InputMethod(QLineEdit* field, QEvent* event)
{
    auto* im = static_cast<QInputMethodEvent*>(event);
    // Preedit-only updates pass untouched.
    if (im->commitString().isEmpty())
        return false;
    std::optional<QString> accepted;
    RunGuarded([&] { accepted = textRule_(field, im->commitString()); });
    // An unchanged commit lets the original event through.
    if (accepted && *accepted == im->commitString())
        return false;
    // The rebuilt event keeps the preedit and attributes; its commit is the rule's text, or empty
    // when the rule refused or threw.
    QInputMethodEvent replaced(im->preeditString(), im->attributes());
    replaced.setCommitString(accepted.value_or(QString()), im->replacementStart(), im->replacementLength());
    // Removing the filter while sending keeps the rebuilt event from re-entering InputMethod and
    // running the rule twice.
    field->removeEventFilter(this);
    QCoreApplication::sendEvent(field, &replaced);
    field->installEventFilter(this);
    return true;
}

bool TKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    // Objects other than line edits pass untouched.
    if (!field)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return KeyPress(field, *static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod:
        return InputMethod(field, event);
    case QEvent::ContextMenu: {
        // The field's own menu, its Paste going through the rule.
        std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
        menu->setObjectName(QStringLiteral("EditMenu"));
        // Qt names the action in newer versions; its caption tells it in all.
        const QString pasteCaption = QCoreApplication::translate("QLineEdit", "&Paste");
        for (QAction* action : menu->actions()) {
            // The caption test compares against the translated "&Paste", accelerator marker
            // included, as a prefix.
            if (action->objectName() != QLatin1String("edit-paste") &&
                !action->text().startsWith(pasteCaption))
                continue;
            action->setObjectName(QStringLiteral("edit-paste"));
            // Dropping the field's own connection leaves PasteFrom as the only paste path.
            action->disconnect();
            connect(action, &QAction::triggered, this, [this, field] { PasteFrom(field, false); });
        }
        menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only the middle button, and only where a selection clipboard exists; other releases
        // pass.
        if (mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
            return false;
        // The cursor moves to the click point before the selection is pasted there.
        field->setCursorPosition(field->cursorPositionAt(mouse->position().toPoint()));
        PasteFrom(field, true);
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // A move inside the field holds what already passed.
        if (drop->source() == field || field->isReadOnly() || !drop->mimeData()->hasText())
            return false;
        field->deselect();
        field->setCursorPosition(field->cursorPositionAt(drop->position().toPoint()));
        // Copy, so that a drag source in another widget keeps its text.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        InsertText(field, drop->mimeData()->text());
        return true;
    }
    default:
        return false;
    }
}

} // namespace pel
