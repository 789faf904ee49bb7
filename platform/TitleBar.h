// The title bar of a secondary window: golden picture, caption, close
// picture with its pressed picture, and dragging the window by it.
#pragma once

#include "platform/Controls.h"

#include <QColor>
#include <functional>

class QPainter;

namespace pel {

class TTitleBar : public QObject {
    Q_OBJECT
public:
    // closeRight: pixels between the close picture and the bar's right end.
    TTitleBar(QWidget* window, const QString& caption, const QColor& captionColour, int closeRight,
              std::function<void()> onClose);

    // Lays the bar out over the window's width again (a resizable window).
    void FitWidth();

    // Press on a drag control, any button; move with the left button held.
    void Image1MouseDown(Qt::MouseButton button, QPoint pos);
    void Image1MouseMove(Qt::MouseButtons buttons, QPoint pos);
    // Pressed look of the close picture; the command runs on a left release
    // inside it, before the normal picture returns.
    void Image2MouseDown();
    void Image2MouseUp(Qt::MouseButton button, QPoint pos);

    TImage* Image1;
    TLabel* Label1;
    TImage* Image3; // pressed picture, under Image2
    TImage* Image2;

    int DragX = 0;
    int DragY = 0;
    bool DragReady = false;

private:
    QWidget* window_;
    std::function<void()> onClose_;
    int closeRight_;
};

// The two-pixel raised edge of the panel that fills a window.
void PaintRaisedEdge(QPainter& painter, const QRect& rect);

} // namespace pel
