#include "dialogs/TF_ver.h"

TF_ver::TF_ver(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("F_ver"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(320, 315);
}
