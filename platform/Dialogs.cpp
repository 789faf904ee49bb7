/*
 * Shows message boxes, the standard error box, modal dialogs and the layout context menu. Each
 * path first checks a function-local static hook that tests can set. When it is set, the call is
 * recorded or answered without opening any window. Show is the common path for both message boxes,
 * and it converts line breaks only when a real box opens.
 */
#include "platform/Dialogs.h"

#include "base/ErrorText.h"

#include "base/Errors.h"

#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <exception>

namespace pel {

namespace {
// Returns a reference to a function-local static so that SetMessageRecorder can reassign it; while
// it is null, real boxes are shown.
std::vector<MessageRecord>*& Recorder()
{
    static std::vector<MessageRecord>* recorder = nullptr;
    return recorder;
}

std::function<int(QDialog&)>& ModalHook()
{
    static std::function<int(QDialog&)> hook;
    return hook;
}

// The empty caption after the switch is reached only for a value outside the four kinds.
QString KindCaption(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Error:
        return QStringLiteral("エラー");
    case MsgKind::Warning:
        return QStringLiteral("警告");
    case MsgKind::Information:
        return QStringLiteral("情報");
    case MsgKind::Confirmation:
        return QStringLiteral("確認");
    }
    return QString();
}

QMessageBox::Icon KindIcon(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Error:
        return QMessageBox::Critical;
    case MsgKind::Warning:
        return QMessageBox::Warning;
    case MsgKind::Information:
        return QMessageBox::Information;
    case MsgKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

void Show(MsgKind kind, const QString& caption, const QString& text, bool standardError)
{
    // Recording stores the text as given, before DisplayText, and shows nothing.
    if (Recorder()) {
        Recorder()->push_back({kind, caption, text, standardError});
        return;
    }
    QMessageBox box(KindIcon(kind), caption, DisplayText(text), QMessageBox::Ok);
    box.exec();
}
} // namespace

QString DisplayText(const QString& text)
{
    QString shown = text;
    // "\r\n" is replaced before a lone "\r" so that the pair gives one break: "a\r\nb" becomes
    // "a\nb", while "a\r\rb" becomes "a\n\nb".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

void MessageBox(MsgKind kind, const QString& text)
{
    Show(kind, KindCaption(kind), text, false);
}

QString StandardErrorText(const QString& text)
{
    // Passes through std::string (UTF-8) so that the Qt and non-Qt callers share one rule.
    return QString::fromStdString(pel::StandardErrorText(text.toStdString()));
}

void ShowStandardError(const QString& text)
{
    Show(MsgKind::Error, QStringLiteral("Pelminar"), StandardErrorText(text), true);
}

void RunGuarded(const std::function<void()>& handler)
{
    // Only exceptions derived from std::exception are caught; any other exception leaves this
    // call.
    try {
        handler();
    } catch (const std::exception& e) {
        ShowStandardError(QString::fromUtf8(e.what()));
    }
}

int ShowModal(QDialog& dialog)
{
    // A set hook's return value stands in for the dialog's result code.
    if (ModalHook())
        return ModalHook()(dialog);
    return dialog.exec();
}

void SetMessageRecorder(std::vector<MessageRecord>* recorder)
{
    Recorder() = recorder;
}

void SetModalHook(std::function<int(QDialog&)> hook)
{
    ModalHook() = std::move(hook);
}

namespace {

std::function<bool()>& MenuHook()
{
    static std::function<bool()> hook;
    return hook;
}

} // namespace

bool AskLayoutMenu(QWidget* parent, const QPoint& globalPos)
{
    // A set hook answers without any menu being built.
    if (MenuHook())
        return MenuHook()();
    QMenu menu(parent);
    menu.setObjectName(QStringLiteral("LayoutMenu"));
    QAction* open = menu.addAction(QStringLiteral("配置図"));
    // exec returns the chosen action, or null when the menu is dismissed, so dismissal gives
    // false.
    return menu.exec(globalPos) == open;
}

void SetLayoutMenuHook(std::function<bool()> hook)
{
    MenuHook() = std::move(hook);
}

} // namespace pel
