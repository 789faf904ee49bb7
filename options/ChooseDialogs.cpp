/*
 * Each dialog function asks its test hook first when one is set, and otherwise shows the Qt dialog
 * and blocks until the user answers. The hooks live in function-local statics, so they can be set
 * before any dialog is ever shown, and setting an empty function brings the real dialog back.
 */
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
using SaveHook = std::function<QString(const QString&, QString*)>;
SaveHook& SaveFileHook()
{
    static SaveHook hook;
    return hook;
}
} // namespace

QString OpenPictureDialog(QWidget* parent, const QString& filter)
{
    if (PictureHook())
        return PictureHook()(filter);
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

QString SaveFileDialog(QWidget* parent, const QString& filters, QString* chosenFilter)
{
    if (SaveFileHook())
        return SaveFileHook()(filters, chosenFilter);
    // An empty title and starting folder leave both to Qt's defaults; chosenFilter is passed
    // through so the caller learns which filter was picked.
    return QFileDialog::getSaveFileName(parent, QString(), QString(), filters, chosenFilter);
}

QColor ChooseColourDialog(QWidget* parent, const QColor& initial)
{
    if (ColourHook())
        return ColourHook()(initial);
    // QColorDialog returns an invalid colour when the user cancels, and callers test for that.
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

void SetSaveFileHook(SaveHook hook)
{
    SaveFileHook() = std::move(hook);
}

} // namespace pel
