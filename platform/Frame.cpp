#include "platform/Frame.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace pel {

namespace {
// Moves a window with the pointer until the left button is released.
class PointerMove : public QObject {
public:
    explicit PointerMove(QWidget* window) : window_(window)
    {
        start_ = QCursor::pos();
        origin_ = window->pos();
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (window_)
                window_->move(origin_ + (me->globalPosition().toPoint() - start_));
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            qApp->removeEventFilter(this);
            deleteLater();
            return true;
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    QPoint start_;
    QPoint origin_;
};
}  // namespace

void StartWindowMove(QWidget* window)
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QWindow* handle = window->windowHandle();
    const bool systemMove = handle && QGuiApplication::platformName() != QLatin1String("offscreen") &&
                            handle->startSystemMove();
    if (!systemMove)
        new PointerMove(window);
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

}  // namespace pel
