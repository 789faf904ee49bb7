// The details window: the whole layout table and the block selection.
#pragma once

#include <QDialog>

class TF_details : public QDialog {
    Q_OBJECT
public:
    explicit TF_details(QWidget* parent = nullptr);
};

extern TF_details* F_details;
