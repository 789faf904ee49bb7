// The warning dialog: shows a text its caller gives, line by line.
#pragma once

#include "platform/Controls.h"
#include "platform/SecondaryWindow.h"

class TF_warning : public pel::TSecondaryWindow {
    Q_OBJECT
public:
    explicit TF_warning(QWidget* owner);

    void Image2Click(); // close picture

    QLabel* Label2; // the message

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The caller's side: creates the dialog owned by owner, shows text in it
// ("\r" and "\r\n" break lines) modally, and releases it, also when showing
// it failed.
void ShowWarning(QWidget* owner, const QString& text);
