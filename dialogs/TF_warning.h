// The warning dialog: shows a text its caller gives, line by line.
#pragma once

#include "platform/Controls.h"
#include "platform/TitleBar.h"

#include <QDialog>

class TF_warning : public QDialog {
    Q_OBJECT
public:
    explicit TF_warning(QWidget* owner);

    void Image2Click(); // close picture

    pel::TTitleBar* TitleBar;
    pel::TImage* Image1; // title-bar picture
    pel::TLabel* Label1; // caption
    pel::TImage* Image2; // close picture
    pel::TImage* Image3; // its pressed picture
    QLabel* Label2;      // the message

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The caller's side: creates the dialog owned by owner, shows text in it
// ("\r" and "\r\n" break lines) modally, and releases it, also when showing
// it failed.
void ShowWarning(QWidget* owner, const QString& text);
