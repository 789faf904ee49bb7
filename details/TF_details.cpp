#include "details/TF_details.h"

TF_details* F_details = nullptr;

TF_details::TF_details(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_details"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(792, 545);
}
