// The open-picture dialog and the colour dialog of the options dialog. Tests
// answer them through hooks instead of letting them block.
#pragma once

#include <QColor>
#include <QString>
#include <functional>

class QWidget;

namespace pel {

// The chosen file's full path, or empty when the user cancels.
QString OpenPictureDialog(QWidget* parent, const QString& filter);

// The chosen colour, or an invalid colour when the user cancels.
QColor ChooseColourDialog(QWidget* parent, const QColor& initial);

// Tests: answer instead of showing the dialog (nullptr shows it again).
void SetOpenPictureHook(std::function<QString(const QString& filter)> hook);
void SetColourDialogHook(std::function<QColor(const QColor& initial)> hook);

} // namespace pel
