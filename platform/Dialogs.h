// Message boxes, the standard error box, the one handler wrapper and modal
// showing. Tests can record messages and script modal dialogs instead of
// letting them block.
#pragma once

#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace pel {

enum class MsgKind { Error, Warning, Information, Confirmation };

struct MessageRecord {
    MsgKind kind;
    QString caption;
    QString text; // as given, "\r" not yet turned into a line break
    bool standardError;
};

// A message box of the given kind with one OK button; caption "エラー" for
// the error kind. A leading "\r" shows as an empty first line.
void MessageBox(MsgKind kind, const QString& text);

// A message text as shown: every "\r" (or "\r\n") becomes a line break.
QString DisplayText(const QString& text);

// The standard error box: caption "Pelminar", error icon, one OK.
void ShowStandardError(const QString& text);

// The text the standard error box shows: a full stop is added when the
// last character sorts after the full stop.
QString StandardErrorText(const QString& text);

// Runs a handler; any exception it raises goes to the standard error box and
// the program goes on. Every event handler of every window runs through it.
void RunGuarded(const std::function<void()>& handler);

template <class F> auto Guarded(F f)
{
    return [f](auto&&...) { RunGuarded(f); };
}

// Shows a dialog modally and returns its result.
int ShowModal(QDialog& dialog);

// Tests: record messages into the vector instead of showing them (nullptr
// shows them again).
void SetMessageRecorder(std::vector<MessageRecord>* recorder);

// Tests: run this instead of the modal loop (nullptr runs the real loop).
void SetModalHook(std::function<int(QDialog&)> hook);

// The context menu of a block or of the result fields, with "配置図"; true
// when the user chose it. Tests answer it instead (nullptr shows it again).
bool AskLayoutMenu(QWidget* parent, const QPoint& globalPos);
void SetLayoutMenuHook(std::function<bool()> hook);

} // namespace pel
