#include "options/ChooseDialogs.h"

#include <QColorDialog>
#include <QFileDialog>

namespace pel {

namespace {
std::function<QString(const QString&)>& PictureHook()
{
    static std::function<QString(const QString&)> hook;
    return hook;
}

std::function<QColor(const QColor&)>& ColourHook()
{
    static std::function<QColor(const QColor&)> hook;
    return hook;
}
} // namespace

QString OpenPictureDialog(QWidget* parent, const QString& filter)
{
    if (PictureHook())
        return PictureHook()(filter);
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

QColor ChooseColourDialog(QWidget* parent, const QColor& initial)
{
    if (ColourHook())
        return ColourHook()(initial);
    return QColorDialog::getColor(initial, parent);
}

void SetOpenPictureHook(std::function<QString(const QString&)> hook)
{
    PictureHook() = std::move(hook);
}

void SetColourDialogHook(std::function<QColor(const QColor&)> hook)
{
    ColourHook() = std::move(hook);
}

} // namespace pel
