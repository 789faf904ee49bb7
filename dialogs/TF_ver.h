// The version dialog: the program's name and version, read from the
// executable's own version record.
#pragma once

#include "platform/Controls.h"
#include "platform/SecondaryWindow.h"

#include <QFrame>

class TF_ver : public pel::TSecondaryWindow {
    Q_OBJECT
public:
    explicit TF_ver(QWidget* owner);

    void FormCreate();   // fills the version label
    void BitBtn2Click(); // close picture

    pel::TImage* Image4; // background of the body
    pel::TImage* Image5; // product name
    QLabel* Label5;      // version
    QFrame* Panel1;      // framed area
    QFrame* Panel2;      // sunken panel of the small picture
    pel::TImage* Image6; // small picture
    QLabel* Label2;      // copyright
    QLabel* Label3;      // contact
    QLabel* Label4;      // web address
};
