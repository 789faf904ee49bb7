/*
 * Gives a window its instance name, title, borderless frame and fixed size, and builds the
 * secondary window on that. The title bar is created over the window's top edge, and its four
 * controls are copied into the window's own fields. Each paint fills the window with its palette
 * colour and draws the raised edge.
 */
#include "platform/SecondaryWindow.h"

#include <QPainter>

namespace pel {

void SetUpWindow(QWidget& window, const QString& name, const QString& title, QSize size, Qt::WindowType kind)
{
    window.setObjectName(name);
    window.setWindowTitle(title);
    // The frameless flag is added to whatever kind the caller passes, so the window has no system
    // frame and is moved through its own title bar.
    window.setWindowFlags(kind | Qt::FramelessWindowHint);
    window.setFixedSize(size);
}

TSecondaryWindow::TSecondaryWindow(QWidget* owner, const QString& name, const QString& caption, QSize size,
                                   const QColor& captionColour, int closeRight, std::function<void()> onClose)
    : QDialog(owner)
{
    SetUpWindow(*this, name, caption, size, Qt::Dialog);
    TitleBar = new TTitleBar(this, caption, captionColour, closeRight, std::move(onClose));
    Image1 = TitleBar->Image1;
    Label1 = TitleBar->Label1;
    Image2 = TitleBar->Image2;
    Image3 = TitleBar->Image3;
}

void TSecondaryWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The fill comes first so the edge lines drawn next lie over the window colour.
    p.fillRect(rect(), palette().color(QPalette::Window));
    PaintRaisedEdge(p, rect());
}

} // namespace pel
