// The job inputs of the main window: key filter, exit rule, change reaction,
// label clicks.
#include "app/JobInputs.h"

#include "app/GrainJob.h"
#include "app/TF_main.h"
#include "base/Convert.h"
#include "base/Errors.h"
#include "calc/job/JobText.h"
#include "details/TF_details.h"
#include "platform/Dialogs.h"
#include "platform/KeyFilter.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>

namespace {

bool IsAcceptedKey(QChar key)
{
    return (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == QChar(8) || key == QChar(27) ||
           key == QChar(13);
}

} // namespace

void TF_main::WireJobInputs()
{
    // Typed keys pass the key filter one by one; a pasted, dropped or
    // composed text passes the job-text rule whole.
    auto* keyFilter = new pel::TKeyFilter(
        this, [this](QLineEdit* field, QChar key) { return EditKeyPress(field, key); },
        [this](QLineEdit* field, const QString& text) { return EditTextArrives(field, text); });
    for (QLineEdit* edit : {Edit1, Edit2, Edit3}) {
        edit->installEventFilter(this); // Enter and the leave rule, after the key filter
        keyFilter->Watch(edit);
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
        connect(edit, &QLineEdit::textChanged, this, pel::Guarded([this] { BitBtnOff(); }));
    }
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        connect(box, &QCheckBox::clicked, this, pel::Guarded([this] { BitBtnOff(); }));
    connect(GrainJobBox, &QComboBox::currentIndexChanged, this, pel::Guarded([this] { BitBtnOff(); }));
    for (QRadioButton* radio : {RadioButton1, RadioButton2}) {
        // Without auto-exclusivity a click toggles the button; the group rule
        // decides instead. A click on the selected button only undoes Qt's
        // toggle and runs nothing.
        connect(radio, &QRadioButton::clicked, this, [this, radio](bool nowChecked) {
            pel::RunGuarded([this, radio, nowChecked] {
                radio->setChecked(!nowChecked);
                if (nowChecked)
                    SetRadio(radio, true);
            });
        });
    }
    for (pel::TLabel* label : {Label14, Label15, Label16, Label17, Label18, Label19})
        connect(label, &pel::TLabel::clicked, this, pel::Guarded([this, label] { CheckLabelClick(label); }));
}

bool TF_main::EditKeyPress(QLineEdit* sender, QChar key)
{
    if (IsAcceptedKey(key))
        return true;
    pel::MessageBox(pel::MsgKind::Error, QStringLiteral("\r") + QString::fromUtf8(pel::kDigitsOnlyText));
    ReturnFocus(sender);
    return false;
}

std::optional<QString> TF_main::EditTextArrives(QLineEdit* sender, const QString& text)
{
    if (const auto digits = pel::JobDigits(text.toStdString()))
        return QString::fromStdString(*digits);
    pel::MessageBox(pel::MsgKind::Error, QStringLiteral("\r") + QString::fromUtf8(pel::kDigitsOnlyText));
    ReturnFocus(sender);
    return std::nullopt;
}

QWidget* TF_main::FieldAtFault() const
{
    // The first field the fault text names, in its order.
    if (Edit1->text().isEmpty())
        return Edit1;
    if (Edit2->text().isEmpty())
        return Edit2;
    for (QLineEdit* edit : {Edit1, Edit2, Edit3})
        if (edit->text() == QLatin1String("0"))
            return edit;
    if (Edit3->text().isEmpty())
        return Edit3;
    return CheckBox1;
}

// After a message box the window takes the keyboard again with the focus
// where it was, also where no window manager reactivates it.
void TF_main::ReturnFocus(QWidget* focus)
{
    if (isActiveWindow() || !isVisible())
        return;
    activateWindow();
    if (focus && focus->window() == this)
        focus->setFocus(Qt::ActiveWindowFocusReason);
}

void TF_main::EditExit(QLineEdit* sender)
{
    const QString text = sender->text();
    if (text.isEmpty())
        return;
    // The calculation's own reading: too large digits are named for their size.
    const QString tidy = QString::number(pel::JobNumber(text.toStdString()));
    if (tidy != text)
        sender->setText(tidy);
}

void TF_main::BitBtnOff()
{
    BitBtn5->setEnabled(false);
    for (QLineEdit* e : {Edit4, Edit5, Edit6, Edit7})
        e->clear();
    Windows.WithdrawLayout();
}

void TF_main::CheckLabelClick(QObject* sender)
{
    const QString name = sender->objectName();
    if (name == QLatin1String("Label14")) {
        SetRadio(RadioButton1, true);
        return;
    }
    if (name == QLatin1String("Label15")) {
        SetRadio(RadioButton2, true);
        return;
    }
    QCheckBox* box = name == QLatin1String("Label16")   ? CheckBox1
                     : name == QLatin1String("Label17") ? CheckBox3
                     : name == QLatin1String("Label18") ? CheckBox2
                     : name == QLatin1String("Label19") ? CheckBox4
                                                        : nullptr;
    if (!box)
        return;
    // The label is the larger click target, also for a disabled box.
    box->setChecked(!box->isChecked());
    BitBtnOff();
}

bool TF_main::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit || (edit != Edit1 && edit != Edit2 && edit != Edit3))
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::KeyPress: {
        // The key filter has passed the key.
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        // Enter runs the Calculate, as a click on the Action picture does,
        // so a job can be done without the mouse.
        if ((keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter) &&
            !keyEvent->modifiers().testFlag(Qt::ControlModifier)) {
            pel::RunGuarded([this] { BitBtn4Click(); });
            return true;
        }
        break;
    }
    case QEvent::FocusOut: {
        // Leaving means another control of this window takes the focus; a
        // popup, a dialog or another application taking it is no leave.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        QWidget* next = QApplication::focusWidget();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || !next ||
            next == edit || next->window() != this)
            break;
        // Run after the focus change has finished: the rule may open a
        // message box, which must not interrupt the change.
        QPointer<QLineEdit> left(edit);
        QMetaObject::invokeMethod(
            this,
            [this, left] {
                if (!left)
                    return;
                QWidget* next = QApplication::focusWidget();
                pel::RunGuarded([this, left] { EditExit(left); });
                ReturnFocus(next);
            },
            Qt::QueuedConnection);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

std::string InputFaults(const TF_main& window)
{
    return pel::InputFaults(JobInputOf(window));
}

pel::TJobInput JobInputOf(const TF_main& window)
{
    pel::TJobInput job;
    job.width = window.Edit1->text().toStdString();
    job.height = window.Edit2->text().toStdString();
    job.quantity = window.Edit3->text().toStdString();
    job.oneCut = window.RadioButton1->isChecked();
    job.seriesTicked = {window.CheckBox1->isChecked(), window.CheckBox3->isChecked(),
                        window.CheckBox2->isChecked(), window.CheckBox4->isChecked()};
    job.grain = pel::GrainJobOf(*window.GrainJobBox);
    return job;
}
