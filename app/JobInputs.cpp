// The job inputs of the main window: key filter, exit rule, change reaction,
// label clicks.
#include "app/TF_main.h"

#include "platform/Dialogs.h"

#include <QEvent>

void TF_main::WireJobInputs()
{
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        connect(box, &QCheckBox::clicked, this, [this] { BitBtnOff(); });
    for (QRadioButton* radio : {RadioButton1, RadioButton2})
        connect(radio, &QRadioButton::clicked, this, [this, radio] {
            radio->setChecked(false);  // undo Qt's own toggle, then select the group's way
            SetRadio(radio, true);
        });
}

bool TF_main::EditKeyPress(QLineEdit*, QChar)
{
    return true;
}

void TF_main::EditExit(QLineEdit*) {}

void TF_main::BitBtnOff()
{
    BitBtn5->setEnabled(false);
    for (QLineEdit* e : {Edit4, Edit5, Edit6, Edit7})
        e->clear();
}

void TF_main::CheckLabelClick(QObject*) {}

bool TF_main::eventFilter(QObject* watched, QEvent* event)
{
    return QWidget::eventFilter(watched, event);
}
