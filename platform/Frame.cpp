#include "platform/Frame.h"

#include "platform/Controls.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace pel {

namespace {
// Moves a window with the pointer until the left button is released (or is
// found no longer held). It sees every mouse event of the application first,
// as the system's move loop would, so the controls get none meanwhile.
class PointerMove : public QObject {
public:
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
        if (type == QEvent::MouseMove && leftHeld && window_)
            window_->move(origin_ + (me->globalPosition().toPoint() - start_));
        if (!leftHeld || !window_)
            Finish();
        return true;
    }

private:
    void Finish()
    {
        qApp->removeEventFilter(this);
        deleteLater();
    }

    QPointer<QWidget> window_;
    QPoint start_;
    QPoint origin_;
};
} // namespace

void StartWindowMove(QWidget* window)
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // The offscreen platform has no window system to ask.
    QWindow* handle = window->windowHandle();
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
    return leftHeld && (pos.x() != dragX || pos.y() != dragY) && dragReady;
}

QPoint CentredOver(const QWidget& main, const QWidget& window)
{
    int left = main.x() + (main.width() - window.width()) / 2;
    int top = main.y() + (main.height() - window.height()) / 2;
    return QPoint(left < 0 ? 0 : left, top < 0 ? 0 : top);
}

} // namespace pel
