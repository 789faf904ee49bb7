#include "platform/Controls.h"

#include <QMouseEvent>
#include <QPainter>

namespace pel {

QFont GothicFont(int pixels, bool bold)
{
    QFont f(QStringLiteral("IPAPGothic"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

namespace {
QPoint lastPointer;

QPoint Note(QMouseEvent* event)
{
    lastPointer = event->globalPosition().toPoint();
    return event->position().toPoint();
}
} // namespace

QPoint LastPointerPosition()
{
    return lastPointer;
}

TImage::TImage(QWidget* parent, const QString& name) : TLabel(QString(), parent, name) {}

void TImage::SetPicture(const QPixmap& pixmap)
{
    pixmap_ = pixmap;
    update();
}

void TImage::ClearPicture()
{
    pixmap_ = QPixmap();
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    if (pixmap_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(rect(), pixmap_);
}

TLabel::TLabel(const QString& text, QWidget* parent, const QString& name) : QLabel(text, parent)
{
    setObjectName(name);
    // Series names come from the settings file: show them as stored, never as markup.
    setTextFormat(Qt::PlainText);
}

void TLabel::mousePressEvent(QMouseEvent* event)
{
    emit mouseDown(event->button(), event->buttons(), Note(event));
}

void TLabel::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMove(event->buttons(), Note(event));
}

void TLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = Note(event);
    emit mouseUp(event->button(), pos);
    if (event->button() == Qt::LeftButton && rect().contains(pos))
        emit clicked();
}

} // namespace pel
