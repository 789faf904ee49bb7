/*
 * Shows the open-picture, save-file and colour dialogs, or lets a test hook answer in their place,
 * and turns free text into a file name. Each hook is held in a function-local static, created on
 * first use. Storing an empty function brings the real dialog back.
 */
#include "platform/ChooseDialogs.h"

#include <QColorDialog>
#include <QFileDialog>

namespace pel {

namespace {
// A function-local static is built on first call, so a hook can be set before any dialog is asked
// for.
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
using SaveHook = std::function<QString(const QString&, QString*, const QString&)>;
SaveHook& SaveFileHook()
{
    static SaveHook hook;
    return hook;
}
} // namespace

QString OpenPictureDialog(QWidget* parent, const QString& filter)
{
    // An empty std::function tests false, so the hook answers only while one is set.
    if (PictureHook())
        return PictureHook()(filter);
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

QString SaveFileDialog(QWidget* parent, const QString& filters, QString* chosenFilter,
                       const QString& proposed)
{
    if (SaveFileHook())
        return SaveFileHook()(filters, chosenFilter, proposed);
    return QFileDialog::getSaveFileName(parent, QString(), proposed, filters, chosenFilter);
}

QString FileNameOf(const QString& text, const QString& fallback)
{
    static const QString kRefused = QStringLiteral("/\\:*?\"<>|");
    QString name;
    // Each refused or control character becomes "_", one for one: "a/b." becomes "a_b." here, then
    // "a_b" below.
    for (QChar c : text)
        name += (c.unicode() < 32 || c.unicode() == 127 || kRefused.contains(c)) ? QLatin1Char('_') : c;
    // Trailing dots and blanks go first, then leading blanks. "..." is left empty and returns
    // fallback.
    while (!name.isEmpty() && (name.back() == QLatin1Char('.') || name.back().isSpace()))
        name.chop(1);
    while (!name.isEmpty() && name.front().isSpace())
        name.remove(0, 1);
    return name.isEmpty() ? fallback : name;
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

void SetSaveFileHook(SaveHook hook)
{
    SaveFileHook() = std::move(hook);
}

} // namespace pel
