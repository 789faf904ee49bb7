// The borderless frame: moving a window by its own title bar.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <cstdint>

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

// From a window's top edge to the bottom of its title bar.
constexpr int kTitleBarHeight = 25;

// Where a window at window can be reached: unchanged when at least half of
// it shows on screens and its top-left corner lies on one of them or a strip
// of its title bar (titleHeight high, kGrabWidth wide) does; otherwise moved
// just enough to bring it wholly onto the screen holding most of it (the
// nearest where none does), or, where it is larger than that screen, its
// whole title bar.
constexpr int kGrabWidth = 48;
QPoint ReachablePosition(const QRect& window, int titleHeight, const QList<QRect>& screens);

// The area of every screen, the primary one first.
QList<QRect> ScreenAreas();

// A first place for a window of size beside another window, on screen:
// right of it, left, below or above, level with it or at the screen's edge,
// whichever covers the least of beside and keepClear (each area counted
// times its weight). Where besideMovable, beside may slide just enough to
// make room for both; besideAt is where it goes.
struct TKeepClear {
    QRect area;
    int64_t weight = 1;
};
struct TPlacement {
    QPoint window;
    QPoint besideAt;
};
TPlacement PlaceBeside(QSize size, const TKeepClear& beside, bool besideMovable,
                       const QList<TKeepClear>& keepClear, const QRect& screen);

// As PlaceBeside, but the window covers none of mustClear (nor beside where
// besideMustClear): where the screen cannot hold it so at its size, it opens
// smaller, in the same proportions, down to smallest. The window's rect.
struct TSizedPlacement {
    QRect window;
    QPoint besideAt;
};
TSizedPlacement PlaceBesideShrinking(QSize size, QSize smallest, const TKeepClear& beside, bool besideMovable,
                                     bool besideMustClear, QList<TKeepClear> keepClear,
                                     const QList<QRect>& mustClear, const QRect& screen);

} // namespace pel
