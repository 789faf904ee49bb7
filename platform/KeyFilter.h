// The one key filter of the windows' number fields: what a key press types,
// which presses are editing shortcuts, and every other way a text enters a
// field (pasted, dropped, composed by an input method) held to one rule.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QKeyEvent;
class QLineEdit;

namespace pel {

// The characters one key press types, as the filter sees them: Ctrl with a
// letter gives its control character (Ctrl+V is 22), Ctrl+[ \ ] ^ _ give 27
// to 31, Ctrl+Backspace 127, Ctrl+Enter 10. Keys that type none (arrows,
// Delete, Home, End, Tab) give none. An input method or a window system may
// attach several characters to one press.
QString TypedText(const QKeyEvent& event);

// The standard editing shortcuts a field acts on itself (select all, copy,
// cut, paste, undo, redo, delete a word): they pass the filter untouched.
bool IsEditingShortcut(const QKeyEvent& event);

// Watches fields: each typed character goes to keyRule (false: it is
// discarded; the rule has shown why), and each text arriving whole (Ctrl+V,
// Shift+Insert, the context menu, the middle button, a drop, an input
// method's commit) goes to textRule, which gives the text to insert or
// nullopt to refuse it whole (the rule has shown why).
class TKeyFilter : public QObject {
public:
    using KeyRule = std::function<bool(QLineEdit* field, QChar key)>;
    using TextRule = std::function<std::optional<QString>(QLineEdit* field, const QString& text)>;

    TKeyFilter(QObject* parent, KeyRule keyRule, TextRule textRule);

    // Takes the field under watch: input method and drops are on, since what
    // they bring passes textRule.
    void Watch(QLineEdit* field);

    // Inserts text at the cursor as a paste would, through textRule.
    void InsertText(QLineEdit* field, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool KeyPress(QLineEdit* field, const QKeyEvent& event);
    bool InputMethod(QLineEdit* field, QEvent* event);
    void PasteFrom(QLineEdit* field, bool selection);

    KeyRule keyRule_;
    TextRule textRule_;
};

} // namespace pel
