// The file and colour dialogs of the options dialog and the layout window. Tests
// answer them through hooks instead of letting them block.
#pragma once

#include <QColor>
#include <QString>
#include <functional>

class QWidget;

namespace pel {

// The chosen file's full path, or empty when the user cancels.
QString OpenPictureDialog(QWidget* parent, const QString& filter);

// A file name to save to, and the filter the user picked (one of filters,
// separated by ";;"); an empty name when the user cancels. proposed: the
// path the dialog starts with.
QString SaveFileDialog(QWidget* parent, const QString& filters, QString* chosenFilter,
                       const QString& proposed = QString());

// text as a file name: every character a file name cannot hold here or on
// another common system (/ \ : * ? " < > | and control characters) becomes
// "_", and trailing dots and blanks go; fallback when nothing is left.
QString FileNameOf(const QString& text, const QString& fallback);

// The chosen colour, or an invalid colour when the user cancels.
QColor ChooseColourDialog(QWidget* parent, const QColor& initial);

// Tests: answer instead of showing the dialog (nullptr shows it again).
void SetOpenPictureHook(std::function<QString(const QString& filter)> hook);
void SetColourDialogHook(std::function<QColor(const QColor& initial)> hook);
void SetSaveFileHook(
    std::function<QString(const QString& filters, QString* chosenFilter, const QString& proposed)> hook);

} // namespace pel
