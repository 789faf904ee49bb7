// The borderless frame: moving a window by its own title bar.
#pragma once

#include <QPoint>

class QWidget;

namespace pel {

// Asks the window system to move the window with the pointer until the left
// button is released; where it cannot (offscreen, no window manager), the
// window follows the pointer itself with the same result.
void StartWindowMove(QWidget* window);

// Press on a drag control, any button.
void DragPress(int& dragX, int& dragY, bool& dragReady, QPoint pos);

// Move over a drag control: true when a move of the window is to start
// (left button held, pointer away from the press position, ready).
bool DragShouldStart(int dragX, int dragY, bool dragReady, bool leftHeld, QPoint pos);

// Placement of a secondary window at its first showing: centred over the
// main window, truncating, negatives replaced by 0.
QPoint CentredOver(const QWidget& main, const QWidget& window);

} // namespace pel
