/*
 * Builds the title bar that a secondary window draws at its top: a picture across the width, a
 * centred caption, and a close picture with a pressed picture hidden beneath it. A press on the
 * picture or the caption records a drag start. A later move with the left button held starts one
 * window move. Pressing the close picture shows the pressed picture until release, and a left
 * release inside it runs the window's close handler.
 */
#include "platform/TitleBar.h"

#include "platform/Artwork.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"

#include <QPainter>

namespace pel {

TTitleBar::TTitleBar(QWidget* window, const QString& caption, const QColor& captionColour, int closeRight,
                     std::function<void()> onClose)
    : QObject(window), window_(window), onClose_(std::move(onClose)), closeRight_(closeRight)
{
    // The window's own face, for every control not given one of its own.
    window->setFont(GothicFont(12));

    Image1 = new TImage(window, QStringLiteral("Image1"));

    Label1 = new TLabel(caption, window, QStringLiteral("Label1"));
    Label1->setFont(GothicFont(12, true));
    Label1->setAlignment(Qt::AlignCenter);
    QPalette pal = Label1->palette();
    pal.setColor(QPalette::WindowText, captionColour);
    Label1->setPalette(pal);

    Image3 = new TImage(window, QStringLiteral("Image3"));
    Image3->SetPicture(art::CloseSquare(true));
    Image3->setToolTip(QStringLiteral("閉じる"));
    // Mouse events pass through the pressed picture, so presses land on Image2 even while Image3
    // is raised above it.
    Image3->setAttribute(Qt::WA_TransparentForMouseEvents);
    Image3->hide();
    Image2 = new TImage(window, QStringLiteral("Image2"));
    Image2->SetPicture(art::CloseSquare(false));
    Image2->setToolTip(QStringLiteral("閉じる"));
    FitWidth();

    auto press = [this](Qt::MouseButton b, Qt::MouseButtons, QPoint p) { Image1MouseDown(b, p); };
    auto move = [this](Qt::MouseButtons b, QPoint p) { Image1MouseMove(b, p); };
    connect(Image1, &TImage::mouseDown, this, press);
    connect(Image1, &TImage::mouseMove, this, move);
    connect(Label1, &TLabel::mouseDown, this, press);
    connect(Label1, &TLabel::mouseMove, this, move);
    connect(Image2, &TImage::mouseDown, this, [this] { Image2MouseDown(); });
    connect(Image2, &TImage::mouseUp, this, [this](Qt::MouseButton b, QPoint p) { Image2MouseUp(b, p); });
}

void TTitleBar::FitWidth()
{
    // The bar sits inside the two-pixel raised edge on each side: a 400-pixel window gives a
    // 396-pixel bar.
    const int width = window_->width() - 4;
    Image1->setGeometry(2, 2, width, 18);
    Image1->SetPicture(art::SecondaryTitleBar(width));
    // The caption is a fixed 120 pixels centred on the bar; for a 396-pixel bar it starts at 2 +
    // 198 - 60 = 140.
    Label1->setGeometry(2 + width / 2 - 60, 2, 120, 18);
    // The 12-pixel square sits 3 pixels down the 18-pixel bar and ends closeRight_ pixels short of
    // the bar's end; closeRight 6 and width 396 put it at x = 380.
    const QRect closeRect(2 + width - closeRight_ - 12, 2 + 3, 12, 12);
    Image3->setGeometry(closeRect);
    Image2->setGeometry(closeRect);
}

void TTitleBar::Image1MouseDown(Qt::MouseButton, QPoint pos)
{
    DragPress(DragX, DragY, DragReady, pos);
}

void TTitleBar::Image1MouseMove(Qt::MouseButtons buttons, QPoint pos)
{
    if (!DragShouldStart(DragX, DragY, DragReady, buttons.testFlag(Qt::LeftButton), pos))
        return;
    StartWindowMove(window_);
    // Cleared so the remaining moves of the same press do not start another window move.
    DragReady = false;
}

void TTitleBar::Image2MouseDown()
{
    Image3->raise();
    Image3->show();
}

void TTitleBar::Image2MouseUp(Qt::MouseButton button, QPoint pos)
{
    // The position is in Image2's own coordinates, so a release dragged off the square closes
    // nothing; the pressed picture is hidden either way.
    if (button == Qt::LeftButton && Image2->rect().contains(pos))
        RunGuarded(onClose_);
    Image3->hide();
}

// Each side gets two lines: white then light grey on the top and left, dark then mid grey on the
// bottom and right. The outer pair follows the rectangle's own edge, and the inner pair is inset
// by one pixel.
void PaintRaisedEdge(QPainter& p, const QRect& r)
{
    p.setPen(QColor(255, 255, 255));
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(QColor(227, 227, 227));
    p.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
    p.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 1);
    p.setPen(QColor(64, 64, 64));
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.setPen(QColor(160, 160, 160));
    p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
    p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
}

} // namespace pel
