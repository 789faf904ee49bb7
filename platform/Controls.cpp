#include "platform/Controls.h"

#include <algorithm>

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace pel {

QLineEdit* NamedField(QWidget* parent, const QString& name, const QRect& rect)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(rect);
    return edit;
}

QFont GothicFont(int pixels, bool bold)
{
    QFont f(QStringLiteral("IPAPGothic"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    // Unhinted: the same shapes at these sizes, but FreeType's auto-hinter
    // no longer surveys the whole Japanese face and every glyph at start-up
    // (about a tenth of the window's start and 0.8 MiB).
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

int TextRoom(const QLineEdit& field)
{
    // QLineEdit keeps two pixels between its frame and the text on each side.
    constexpr int kInnerMargin = 2;
    const QMargins text = field.textMargins();
    const int frame = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    return field.width() - 2 * frame - 2 * kInnerMargin - text.left() - text.right();
}

void KeepTextInView(QLineEdit* field, int largestPixels)
{
    constexpr int kSmallestPixels = 8;
    const bool bold = field->font().bold();
    const auto fit = [field, largestPixels, bold](const QString& text) {
        int pixels = largestPixels;
        QFont font = GothicFont(pixels, bold);
        while (pixels > kSmallestPixels && QFontMetrics(font).horizontalAdvance(text) > TextRoom(*field))
            font = GothicFont(--pixels, bold);
        if (font != field->font())
            field->setFont(font);
        field->setCursorPosition(0); // the first digits, where it still cannot hold them all
    };
    QObject::connect(field, &QLineEdit::textChanged, field, fit);
    fit(field->text());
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
    draw_ = nullptr;
    update();
}

void TImage::ClearPicture()
{
    pixmap_ = QPixmap();
    draw_ = nullptr;
    update();
}

void TImage::SetDrawing(std::function<void(QPainter&, const QRect&)> draw)
{
    pixmap_ = QPixmap();
    draw_ = std::move(draw);
    update();
}

void TImage::paintEvent(QPaintEvent* event)
{
    if (draw_) {
        QPainter p(this);
        draw_(p, event->rect());
        return;
    }
    if (pixmap_.isNull())
        return;
    QPainter p(this);
    // A picture of the widget's own size is copied as it is, in bands of
    // fewer than 64 rows: the raster engine hands a taller copy to worker
    // threads, which cost more at start-up (threads, their memory) than the
    // copy itself.
    if (pixmap_.size() == size() && pixmap_.devicePixelRatio() == 1) {
        constexpr int kBand = 48;
        for (int y = 0; y < height(); y += kBand)
            p.drawPixmap(0, y, pixmap_, 0, y, width(), std::min(kBand, height() - y));
        return;
    }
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
