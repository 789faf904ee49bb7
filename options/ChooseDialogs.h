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
// separated by ";;"); an empty name when the user cancels.
QString SaveFileDialog(QWidget* parent, const QString& filters, QString* chosenFilter);

// The chosen colour, or an invalid colour when the user cancels.
QColor ChooseColourDialog(QWidget* parent, const QColor& initial);

// Tests: answer instead of showing the dialog (nullptr shows it again).
void SetOpenPictureHook(std::function<QString(const QString& filter)> hook);
void SetColourDialogHook(std::function<QColor(const QColor& initial)> hook);
void SetSaveFileHook(std::function<QString(const QString& filters, QString* chosenFilter)> hook);

} // namespace pel
