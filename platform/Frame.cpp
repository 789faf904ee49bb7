/*
 * Moves borderless windows and picks positions for them. StartWindowMove hands the move to the
 * window system, or falls back to a self-deleting PointerMove filter. DragPress and
 * DragShouldStart keep press state in variables the caller owns. ReachablePosition, PlaceBeside
 * and PlaceBesideShrinking compute positions from plain rectangles, with the overlap, clamp and
 * distance helpers. ScreenAreas supplies that screen list, with the primary screen first.
 */
#include "platform/Frame.h"

#include "platform/Controls.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>

namespace pel {

namespace {
// Moves a window with the pointer until the left button is released (or is
// found no longer held). It sees every mouse event of the application first,
// as the system's move loop would, so the controls get none meanwhile.
class PointerMove : public QObject {
public:
    // Installs an application-wide filter; the object owns itself and is freed only through
    // Finish.
    PointerMove(QWidget* window, QPoint pointer) : window_(window), start_(pointer), origin_(window->pos())
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonPress)
            return false;
        auto* me = static_cast<QMouseEvent*>(event);
        const bool leftHeld = me->buttons().testFlag(Qt::LeftButton);
        // The new position is the origin plus the pointer's offset from the start: origin
        // (100,50), start (120,60) and pointer (130,75) give (110,65).
        if (type == QEvent::MouseMove && leftHeld && window_)
            window_->move(origin_ + (me->globalPosition().toPoint() - start_));
        // Any mouse event without the left button held ends the move, a release or another
        // button's press among them, and so does the window's destruction.
        if (!leftHeld || !window_)
            Finish();
        // Every mouse event is swallowed while the move lasts.
        return true;
    }

private:
    void Finish()
    {
        qApp->removeEventFilter(this);
        // Deferred deletion, because Finish runs inside this object's own eventFilter call.
        deleteLater();
    }

    // QPointer reads null once the window is destroyed during the move.
    QPointer<QWidget> window_;
    QPoint start_;
    QPoint origin_;
};
} // namespace

void StartWindowMove(QWidget* window)
{
    // Releases any existing mouse grab so that it does not hold the pointer's events away from the
    // move.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // The offscreen platform has no window system to ask.
    QWindow* handle = window->windowHandle();
    // startSystemMove is asked for only on a platform other than offscreen and only when a native
    // handle exists.
    const bool systemMove =
        handle && QGuiApplication::platformName() != QLatin1String("offscreen") && handle->startSystemMove();
    if (!systemMove)
        new PointerMove(window, LastPointerPosition());
}

void DragPress(int& dragX, int& dragY, bool& dragReady, QPoint pos)
{
    dragX = pos.x();
    dragY = pos.y();
    dragReady = true;
}

bool DragShouldStart(int dragX, int dragY, bool dragReady, bool leftHeld, QPoint pos)
{
    // A press of any button arms the drag, but only a left-button move away from the press point
    // starts it.
    return leftHeld && (pos.x() != dragX || pos.y() != dragY) && dragReady;
}

QPoint CentredOver(const QWidget& main, const QWidget& window)
{
    // Integer division truncates: main at (10,20) sized 800x600 and a window of 300x201 give left
    // 260 and top 20+99=119.
    int left = main.x() + (main.width() - window.width()) / 2;
    int top = main.y() + (main.height() - window.height()) / 2;
    return QPoint(left < 0 ? 0 : left, top < 0 ? 0 : top);
}

namespace {

int64_t OverlapArea(const QRect& a, const QRect& b)
{
    const QRect both = a.intersected(b);
    // Uses 64-bit arithmetic so that the area of large rectangles cannot overflow int.
    return both.isEmpty() ? 0 : int64_t(both.width()) * both.height();
}

// value kept within low..high; low where the range is empty (a window
// larger than the screen keeps its left or top edge on it).
int Clamp(int value, int low, int high)
{
    // std::clamp requires low <= high, so an empty range is handled first.
    return high < low ? low : std::clamp(value, low, high);
}

int64_t Distance(const QRect& a, const QRect& b)
{
    // right() is left+width-1; the gap is 0 on an axis where the rectangles overlap, and the
    // result is squared because it is only compared.
    const int dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
    const int dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
    return int64_t(dx) * dx + int64_t(dy) * dy;
}

} // namespace

QPoint ReachablePosition(const QRect& window, int titleHeight, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return window.topLeft();
    const QRect title(window.topLeft(), QSize(window.width(), titleHeight));
    int64_t shown = 0;
    bool grip = false;
    for (const QRect& screen : screens) {
        shown += OverlapArea(window, screen);
        const QRect titleShown = title.intersected(screen);
        // Grip means the top-left corner is on a screen, or some screen shows the title strip at
        // full height and at least kGrabWidth wide.
        grip = grip || screen.contains(window.topLeft()) ||
               (titleShown.height() == titleHeight &&
                titleShown.width() >= std::min(kGrabWidth, window.width()));
    }
    // Half the window's area must show: a 400x300 window needs at least 60000 pixels summed over
    // all screens.
    if (grip && 2 * shown >= int64_t(window.width()) * window.height())
        return window.topLeft();
    // The screen showing most of it, else the nearest.
    const QRect* home = &screens.front();
    // Ties in overlap go to the screen nearest the title strip; on a full tie, the earlier screen
    // stays because the comparison is strict.
    for (const QRect& screen : screens) {
        const int64_t here = OverlapArea(window, screen), best = OverlapArea(window, *home);
        if (here > best || (here == best && Distance(title, screen) < Distance(title, *home)))
            home = &screen;
    }
    // A window taller than its screen has only its title bar kept on that screen vertically.
    const int bottom = window.height() <= home->height() ? window.height() : titleHeight;
    // right()+1 is the exclusive edge: on a screen spanning 0..1919, a 400-wide window at x 1800
    // clamps to 1520.
    return QPoint(Clamp(window.x(), home->left(), home->right() + 1 - window.width()),
                  Clamp(window.y(), home->top(), home->bottom() + 1 - bottom));
}

QList<QRect> ScreenAreas()
{
    QList<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        areas << primary->geometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas << screen->geometry();
    return areas;
}

// Tries 12 candidates, four sides times three cross levels. The cost is the weighted overlap with
// beside at its slid place, plus the distance beside slides, plus the weighted keepClear overlaps.
TPlacement PlaceBeside(QSize size, const TKeepClear& besideArea, bool besideMovable,
                       const QList<TKeepClear>& keepClear, const QRect& screen)
{
    const QRect& beside = besideArea.area;
    constexpr int kGap = 4;
    TPlacement best{};
    int64_t bestCost = -1;
    // Right, left, below, above; level with beside, then at either edge of
    // the screen. The first of equal cost wins.
    for (int side = 0; side < 4; ++side) {
        const bool across = side < 2; // side by side
        const bool after = side % 2 == 0;
        // Along the pair: the window beside, the pair slid into the screen.
        const int besideLen = across ? beside.width() : beside.height();
        const int len = across ? size.width() : size.height();
        const int low = across ? screen.left() : screen.top();
        const int high = (across ? screen.right() : screen.bottom()) + 1;
        const int besideFrom = across ? beside.left() : beside.top();
        int besideAt = besideFrom;
        // Beside slides only when it, the gap and the window fit along the screen together.
        if (besideMovable && besideLen + kGap + len <= high - low)
            besideAt = after ? Clamp(besideAt, low, high - besideLen - kGap - len)
                             : Clamp(besideAt, low + len + kGap, high - besideLen);
        // The window is clamped onto the screen even where that puts it over beside; the overlap
        // cost then counts that.
        const int at = Clamp(after ? besideAt + besideLen + kGap : besideAt - kGap - len, low, high - len);
        QRect other = beside;
        other.moveTo(across ? QPoint(besideAt, beside.top()) : QPoint(beside.left(), besideAt));
        // Across the pair.
        const int crossLow = across ? screen.top() : screen.left();
        const int crossHigh =
            (across ? screen.bottom() : screen.right()) + 1 - (across ? size.height() : size.width());
        // The three levels are aligned with beside, at the screen's near edge and at its far edge,
        // each clamped.
        for (int level : {across ? beside.top() : beside.left(), crossLow, crossHigh}) {
            level = Clamp(level, crossLow, crossHigh);
            const QRect placed(across ? QPoint(at, level) : QPoint(level, at), size);
            int64_t cost = OverlapArea(placed, other) * besideArea.weight + std::abs(besideAt - besideFrom);
            for (const TKeepClear& keep : keepClear)
                cost += OverlapArea(placed, keep.area) * keep.weight;
            // The strict comparison keeps the first candidate among equal costs.
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                best = {placed.topLeft(), other.topLeft()};
            }
        }
    }
    return best;
}

TSizedPlacement PlaceBesideShrinking(QSize size, QSize smallest, const TKeepClear& beside, bool besideMovable,
                                     bool besideMustClear, QList<TKeepClear> keepClear,
                                     const QList<QRect>& mustClear, const QRect& screen)
{
    // Far above any weight of keepClear: PlaceBeside avoids these first.
    constexpr int64_t kMust = 1'000'000;
    // A must-clear pixel costs a million, so PlaceBeside avoids these areas before weighing any
    // ordinary weight.
    for (const QRect& area : mustClear)
        keepClear << TKeepClear{area, kMust};
    TSizedPlacement placed{};
    // Shrinks in 5% steps from 100%; each dimension truncates and is then raised to smallest
    // independently.
    for (int percent = 100;; percent -= 5) {
        const QSize tried =
            QSize(size.width() * percent / 100, size.height() * percent / 100).expandedTo(smallest);
        const TPlacement at = PlaceBeside(tried, beside, besideMovable, keepClear, screen);
        placed = {QRect(at.window, tried), at.besideAt};
        // Clear means the window lies wholly on the screen, avoids beside at its new place where
        // required, and avoids every mustClear area.
        bool clear = screen.contains(placed.window) &&
                     !(besideMustClear && placed.window.intersects(QRect(at.besideAt, beside.area.size())));
        for (const QRect& area : mustClear)
            clear = clear && !placed.window.intersects(area);
        // Returns the first clear size, else the last tried. For 800x600 with smallest 400x300,
        // the 50% step equals smallest and is returned even when not clear.
        if (clear || tried == smallest || percent <= 5)
            return placed;
    }
}

} // namespace pel
