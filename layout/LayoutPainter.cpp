#include "layout/LayoutPainter.h"

#include "base/Errors.h"
#include "base/Files.h"
#include "calc/drawing/LayoutSvg.h"
#include "platform/Controls.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <algorithm>
#include <cerrno>

namespace pel {

namespace {

// Text sizes in points, so they read the same on screen and on paper.
constexpr double kLabelPoints = 8;
constexpr double kCaptionPoints = 11;

QFont LabelFont(const QPaintDevice& device, double points = kLabelPoints, bool bold = false)
{
    QFont font = GothicFont(12, bold);
    // Points on the device: a QImage or a printer has its own resolution.
    font.setPixelSize(std::max(1, qRound(points * device.logicalDpiY() / 72.0)));
    return font;
}

// Room around the cut: a line of label text on every side, the caption on
// top and the figures line at the bottom.
struct Bands {
    double label, caption, figures;
};

constexpr int kFiguresFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

} // namespace

QFont FiguresFont(const QPaintDevice& device)
{
    return LabelFont(device);
}

QString FiguresText(const QPaintDevice& device, const TLayoutDrawing& d, double width)
{
    const QFontMetricsF fm(LabelFont(device), const_cast<QPaintDevice*>(&device));
    const QString gap = QStringLiteral("　");
    QStringList lines;
    for (const auto& f : d.figures) {
        const QString figure = QString::fromStdString(f);
        if (!lines.isEmpty() && fm.horizontalAdvance(lines.back() + gap + figure) <= width)
            lines.back() += gap + figure;
        else
            lines << figure;
    }
    return lines.join(QLatin1Char('\n'));
}

namespace {

// The figures go onto further lines, between two figures, where the
// picture is narrower than they are, so every figure reads whole; the band
// grows with them.
Bands BandsOf(const QPaintDevice& device, const TLayoutDrawing& d, double width)
{
    auto* dev = const_cast<QPaintDevice*>(&device);
    const QFontMetricsF fm(LabelFont(device), dev);
    const double line = fm.height();
    const double caption = QFontMetricsF(LabelFont(device, kCaptionPoints, true), dev).height();
    const double label = line * 1.6;
    const double textWidth = std::max(1.0, width - 2 * label);
    const double text =
        fm.boundingRect(QRectF(0, 0, textWidth, 1e6), kFiguresFlags, FiguresText(device, d, textWidth))
            .height();
    return {label, caption * 1.5, std::max(line * 1.8, text + line * 0.8)};
}

QColor Colour(const char* hex)
{
    return QColor(QString::fromLatin1(hex));
}

// A label on a pale backing, centred on a point, so it reads over any strip.
void Tag(QPainter& p, const QPointF& centre, const QString& text)
{
    const QFontMetricsF fm(p.font(), p.device());
    QRectF box(0, 0, fm.horizontalAdvance(text) + fm.height() * 0.4, fm.height());
    box.moveCenter(centre);
    p.fillRect(box, QColor(255, 255, 255, 210));
    p.drawText(box, Qt::AlignCenter, text);
}

void VerticalText(QPainter& p, const QPointF& centre, const QString& text)
{
    p.save();
    p.translate(centre);
    p.rotate(-90);
    const QFontMetricsF fm(p.font(), p.device());
    QRectF box(0, 0, fm.horizontalAdvance(text) + 4, fm.height());
    box.moveCenter(QPointF(0, 0));
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

} // namespace

double PixelsPerMm(const QPaintDevice& device)
{
    return device.logicalDpiX() / 25.4;
}

namespace {

// Diagonal hatch lines, bottom left to top right, at a spacing and width
// in millimetres of the device: a brush pattern is a tile of device pixels,
// a hair on a PDF page or a 1200 dpi printer, and reads as a solid bar there.
void Hatch(QPainter& p, const QRectF& area, const QColor& colour)
{
    if (area.isEmpty())
        return;
    constexpr double kSpacingMm = 2.0, kLineMm = 0.25;
    const double ppm = PixelsPerMm(*p.device());
    const double step = kSpacingMm * ppm;
    p.save();
    p.setClipRect(area, Qt::IntersectClip);
    p.setPen(QPen(colour, std::max(1.0, kLineMm * ppm), Qt::SolidLine, Qt::FlatCap));
    for (double x = area.left() - area.height(); x < area.right(); x += step)
        p.drawLine(QPointF(x, area.bottom()), QPointF(x + area.height(), area.top()));
    p.restore();
}

} // namespace

QSizeF LayoutPaintSize(const TLayoutDrawing& d, const QPaintDevice& device, double scale)
{
    const double width = std::max(d.cutWidth, 1) * scale + 2 * BandsOf(device, d, 1).label;
    const Bands b = BandsOf(device, d, width);
    return QSizeF(width, std::max(d.cutHeight, 1) * scale + 2 * b.label + b.caption + b.figures);
}

QRectF FiguresRect(const QPaintDevice& device, const QRectF& area, const TLayoutDrawing& d)
{
    const Bands b = BandsOf(device, d, area.width());
    return QRectF(area.left() + b.label, area.bottom() - b.figures, area.width() - 2 * b.label, b.figures);
}

double PaintLayout(QPainter& p, const QRectF& area, const TLayoutDrawing& d, double scale)
{
    const QPaintDevice& device = *p.device();
    const Bands b = BandsOf(device, d, area.width());
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(area, Qt::white);

    // Caption and figures.
    p.setPen(Qt::black);
    p.setFont(LabelFont(device, kCaptionPoints, true));
    p.drawText(QRectF(area.left() + b.label, area.top(), area.width() - b.label, b.caption),
               Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(d.caption));
    p.setFont(LabelFont(device));
    const QRectF figures = FiguresRect(device, area, d);
    p.drawText(figures, kFiguresFlags, FiguresText(device, d, figures.width()));

    // The cut, centred in what is left.
    const QRectF room(area.left() + b.label, area.top() + b.caption + b.label, area.width() - 2 * b.label,
                      area.height() - b.caption - b.figures - 2 * b.label);
    const double cutW = std::max(d.cutWidth, 1), cutH = std::max(d.cutHeight, 1);
    const double s = scale > 0 ? scale : std::max(0.0, std::min(room.width() / cutW, room.height() / cutH));
    const QRectF cut(room.center().x() - cutW * s / 2, room.center().y() - cutH * s / 2, cutW * s, cutH * s);
    // Millimetres of the cut's frame (y up, from the gripper edge) to the device.
    const auto map = [&](int64_t x, int64_t y, int64_t w, int64_t h) {
        return QRectF(cut.left() + x * s, cut.bottom() - (y + h) * s, std::max<int64_t>(w, 0) * s,
                      std::max<int64_t>(h, 0) * s);
    };
    const auto mapRect = [&](const TMmRect& r) { return map(r.x, r.y, r.width, r.height); };
    const QColor red = Colour(layout_colour::kGripper);

    p.fillRect(cut, Qt::white);
    const QRectF gripper = mapRect(GripperStrip(d));
    p.fillRect(gripper, QColor(255, 220, 220));
    Hatch(p, gripper, red);
    const QRectF tail = mapRect(TailStrip(d));
    p.fillRect(tail, Colour(layout_colour::kTail));
    for (const TMmRect& strip : TrimStrips(d))
        p.fillRect(mapRect(strip), Colour(layout_colour::kTrim));
    QPen edge(red, 0);
    p.setPen(edge);
    p.drawLine(gripper.topLeft(), gripper.topRight());
    p.drawLine(tail.bottomLeft(), tail.bottomRight());

    const QRectF usable = mapRect(d.usable);
    QPen pieceEdge(Colour(layout_colour::kPieceEdge), 0);
    p.setPen(pieceEdge);
    for (const TDrawnPiece& piece : d.pieces) {
        const QRectF r = map(int64_t(d.usable.x) + piece.rect.x, int64_t(d.usable.y) + piece.rect.y,
                             piece.rect.width, piece.rect.height);
        p.fillRect(r, Colour(piece.turned ? layout_colour::kTurnedPiece : layout_colour::kPiece));
        p.drawRect(r);
    }
    QPen dashed(Colour(layout_colour::kUsable), 0, Qt::DashLine);
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    p.drawRect(usable);
    p.setPen(QPen(Qt::black, 0));
    p.drawRect(cut);

    // Labels: the strips, the note, and the sizes of the cut (above and
    // left) and of the usable area (below and right).
    p.setFont(LabelFont(device));
    p.setPen(Qt::black);
    if (d.gripper > 0)
        Tag(p, gripper.center(), QString::fromUtf8(kGripperLabel));
    if (d.tail > 0)
        Tag(p, tail.center(), QString::fromUtf8(kTailLabel));
    if (!d.note.empty()) {
        p.setPen(QColor(160, 0, 0));
        Tag(p, usable.isEmpty() ? cut.center() : usable.center(), QString::fromStdString(d.note));
        p.setPen(Qt::black);
    }
    const TSizeTexts sizes = SizeTexts(d);
    p.drawText(QRectF(cut.left(), cut.top() - b.label, cut.width(), b.label), Qt::AlignCenter,
               QString::fromStdString(sizes.cutWidth));
    VerticalText(p, QPointF(cut.left() - b.label / 2, cut.center().y()),
                 QString::fromStdString(sizes.cutHeight));
    p.setPen(Colour(layout_colour::kUsable));
    p.drawText(QRectF(cut.left(), cut.bottom(), cut.width(), b.label), Qt::AlignCenter,
               QString::fromStdString(sizes.usableWidth));
    VerticalText(p, QPointF(cut.right() + b.label / 2, usable.center().y()),
                 QString::fromStdString(sizes.usableHeight));
    p.restore();
    return s;
}

QImage LayoutImage(const TLayoutDrawing& d)
{
    QImage probe(1, 1, QImage::Format_RGB32); // 96 dpi, as a new image has
    const QSize size = LayoutPaintSize(d, probe, kPngPixelsPerMm).toSize();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    PaintLayout(p, QRectF(QPointF(0, 0), size), d, kPngPixelsPerMm);
    return image;
}

namespace {

// The picture's bytes become the file through the one safe replace.
void Commit(const QString& path, const QByteArray& bytes, bool written)
{
    if (!written)
        throw EInOutError(5);
    if (!ReplaceFile(QFile::encodeName(path).toStdString(), bytes.toStdString(), true))
        throw EInOutError(errno);
}

} // namespace

void SaveLayoutPng(const TLayoutDrawing& d, const QString& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    const bool opened = buffer.open(QIODevice::WriteOnly);
    Commit(path, bytes, opened && LayoutImage(d).save(&buffer, "PNG"));
}

void SaveLayoutSvg(const TLayoutDrawing& d, const QString& path)
{
    const std::string svg = LayoutSvg(d);
    Commit(path, QByteArray::fromStdString(svg), true);
}

void SaveLayoutPdf(const TLayoutDrawing& d, const QString& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    bool ok = buffer.open(QIODevice::WriteOnly);
    if (ok) {
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Pelminar"));
        pdf.setTitle(QString::fromStdString(d.caption));
        const double scale = PixelsPerMm(pdf);
        // One page the size of the picture at true scale.
        const QSizeF size = LayoutPaintSize(d, pdf, scale) / scale;
        pdf.setPageSize(QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p;
        ok = p.begin(&pdf);
        if (ok) {
            PaintLayout(p, QRectF(QPointF(0, 0), LayoutPaintSize(d, pdf, scale)), d, scale);
            ok = p.end();
        }
    }
    buffer.close();
    Commit(path, bytes, ok);
}

double PrintLayout(const TLayoutDrawing& d, QPaintDevice& printer, const QRectF& page)
{
    const double trueScale = PixelsPerMm(printer);
    const QSizeF needed = LayoutPaintSize(d, printer, trueScale);
    const bool fits = needed.width() <= page.width() && needed.height() <= page.height();
    QPainter p;
    if (!p.begin(&printer))
        throw EInOutError(5);
    const double used =
        PaintLayout(p, QRectF(QPointF(0, 0), fits ? needed : page.size()), d, fits ? trueScale : 0);
    p.end();
    return used;
}

} // namespace pel
