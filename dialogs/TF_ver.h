// The version dialog.
#pragma once

#include <QDialog>

class TF_ver : public QDialog {
    Q_OBJECT
public:
    explicit TF_ver(QWidget* owner);
};
