#include "platform/Artwork.h"

#include "platform/Controls.h"

#include <algorithm>
#include <cstdint>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QRadialGradient>

namespace pel::art {

namespace {

// Each picture is drawn once and then shared; the cache goes with the
// application object.
template <class Draw> QPixmap Once(const QString& key, Draw draw)
{
    QPixmap pm;
    if (!QPixmapCache::find(key, &pm)) {
        pm = draw();
        QPixmapCache::insert(key, pm);
    }
    return pm;
}

// A transparent picture of the given size, drawn with antialiasing.
template <class Draw> QPixmap Drawn(int width, int height, Draw draw)
{
    QPixmap pm(width, height);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.end();
    return pm;
}

// A title bar: a top-to-bottom gradient through three colours.
QPixmap GradientBar(int width, int height, const QColor& top, const QColor& middle, const QColor& bottom)
{
    QPixmap pm(width, height);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, top);
    g.setColorAt(0.5, middle);
    g.setColorAt(1, bottom);
    p.fillRect(pm.rect(), g);
    return pm;
}

QPixmap DrawMainTitleBar()
{
    QPixmap pm = GradientBar(317, 23, QColor(96, 128, 196), QColor(40, 64, 140), QColor(20, 36, 96));
    QPainter p(&pm);
    p.setPen(QColor(160, 184, 232));
    p.drawLine(0, 0, 316, 0);
    p.setPen(QColor(10, 20, 60));
    p.drawLine(0, 22, 316, 22);
    return pm;
}

constexpr int kBackgroundWidth = 312, kBackgroundHeight = 287;

// A pale blue diagonal shade with faint white lines every fourth row, set
// pixel by pixel into the rows from y0 on that band holds: the painter
// would hand a fill this large to worker threads, which costs more at
// start-up than the drawing itself. Each channel runs linearly along a row
// (from the first colour to the second as x * w + y * h goes from 0 to
// w * w + h * h), stepped in 16.16 fixed point so the rows cost little.
void ShadeRows(QImage& band, int y0)
{
    constexpr int w = kBackgroundWidth, h = kBackgroundHeight;
    constexpr int64_t span = int64_t{w} * w + int64_t{h} * h;
    constexpr int from[3] = {236, 240, 248}, to[3] = {200, 212, 232};
    for (int row = 0; row < band.height(); ++row) {
        const int y = y0 + row;
        int32_t start[3], step[3];
        for (int c = 0; c < 3; ++c) {
            const int64_t rise = to[c] - from[c];
            start[c] = static_cast<int32_t>(from[c] * 65536 + rise * y * h * 65536 / span + 32768);
            step[c] = static_cast<int32_t>(rise * w * 65536 / span);
        }
        const bool light = y % 4 == 0;
        auto* line = reinterpret_cast<QRgb*>(band.scanLine(row));
        for (int x = 0; x < w; ++x) {
            int v[3];
            for (int c = 0; c < 3; ++c) {
                v[c] = (start[c] + x * step[c]) >> 16;
                // The white line: 90/255 of the way to white.
                if (light)
                    v[c] += ((255 - v[c]) * 90 + 127) / 255;
            }
            line[x] = qRgb(v[0], v[1], v[2]);
        }
    }
}

QPixmap DrawMainBackground()
{
    QImage img(kBackgroundWidth, kBackgroundHeight, QImage::Format_RGB32);
    ShadeRows(img, 0);
    return QPixmap::fromImage(std::move(img));
}

QPixmap DrawRoundButton(const QColor& colour, bool pressed)
{
    return Drawn(13, 13, [&](QPainter& p) {
        const QColor base = pressed ? colour.lighter(150) : colour;
        QRadialGradient g(4.5, 4.5, 8);
        g.setColorAt(0, base.lighter(170));
        g.setColorAt(1, base.darker(pressed ? 110 : 130));
        p.setBrush(g);
        p.setPen(QPen(base.darker(200), 1));
        p.drawEllipse(QRectF(0.5, 0.5, 12, 12));
    });
}

QPixmap DrawCalculatePlate(bool pressed)
{
    return Drawn(105, 60, [&](QPainter& p) {
        QLinearGradient g(0, 0, 0, 60);
        g.setColorAt(0, pressed ? QColor(60, 110, 200) : QColor(110, 160, 240));
        g.setColorAt(1, pressed ? QColor(20, 50, 130) : QColor(30, 70, 170));
        QRectF r(1, 1, 103, 58);
        p.setBrush(g);
        p.setPen(QPen(QColor(10, 30, 90), 1.5));
        p.drawRoundedRect(r, 8, 8);
        p.setPen(QColor(255, 255, 255, 120));
        p.drawLine(QPointF(9, 4), QPointF(96, 4));
        QFont f = GothicFont(23, true); // the face the window already uses
        f.setItalic(true);
        p.setFont(f);
        const QPoint shift = pressed ? QPoint(1, 1) : QPoint(0, 0);
        p.setPen(QColor(0, 0, 40, 160));
        p.drawText(r.translated(1 + shift.x(), 1 + shift.y()), Qt::AlignCenter, QStringLiteral("Action"));
        p.setPen(Qt::white);
        p.drawText(r.translated(shift), Qt::AlignCenter, QStringLiteral("Action"));
    });
}

QPixmap DrawGlyph(char kind)
{
    return Drawn(35, 35, [&](QPainter& p) {
        if (kind == 'o') {
            // A gear: options.
            p.translate(17.5, 17.5);
            p.setBrush(QColor(60, 150, 70));
            p.setPen(QPen(QColor(20, 80, 30), 1));
            for (int i = 0; i < 8; ++i) {
                p.drawRect(QRectF(-3, -15, 6, 8));
                p.rotate(45);
            }
            p.drawEllipse(QPointF(0, 0), 10, 10);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(0, 0), 4, 4);
        } else if (kind == 'v') {
            // An "i" in an amber disc: version.
            p.setBrush(QColor(240, 170, 30));
            p.setPen(QPen(QColor(150, 90, 0), 1.5));
            p.drawEllipse(QRectF(3, 3, 29, 29));
            p.setBrush(Qt::white);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(15.5, 8, 4, 4));
            p.drawRoundedRect(QRectF(15.5, 14, 4, 13), 1.5, 1.5);
        } else {
            // A door with an arrow: exit.
            p.setBrush(QColor(210, 60, 50));
            p.setPen(QPen(QColor(120, 20, 20), 1.5));
            p.drawRoundedRect(QRectF(4, 4, 27, 27), 5, 5);
            p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(11, 11), QPointF(24, 24));
            p.drawLine(QPointF(24, 11), QPointF(11, 24));
        }
    });
}

QPixmap DrawSecondaryTitleBar(int width)
{
    return GradientBar(width, 18, QColor(255, 226, 90), QColor(255, 206, 0), QColor(214, 164, 0));
}

QPixmap DrawCloseSquare(bool pressed)
{
    QPixmap pm(12, 12);
    QPainter p(&pm);
    if (pressed) {
        pm.fill(QColor(128, 128, 128));
        p.fillRect(QRect(2, 2, 9, 9), QColor(255, 230, 0));
        p.setPen(QColor(64, 64, 64));
        p.drawLine(0, 0, 11, 0);
        p.drawLine(0, 0, 0, 11);
    } else {
        pm.fill(Qt::white);
        p.fillRect(QRect(1, 1, 10, 10), QColor(255, 230, 0));
        p.setPen(QColor(160, 120, 0));
        p.drawLine(11, 1, 11, 11);
        p.drawLine(1, 11, 11, 11);
    }
    return pm;
}

QPixmap DrawAppIcon()
{
    return Drawn(32, 32, [&](QPainter& p) {
        p.setBrush(QColor(255, 255, 255));
        p.setPen(QPen(QColor(30, 70, 170), 2));
        p.drawRect(QRectF(3, 5, 26, 22));
        p.setPen(QPen(QColor(30, 70, 170), 1));
        p.drawLine(QPointF(16, 5), QPointF(16, 27));
        p.drawLine(QPointF(3, 16), QPointF(29, 16));
    });
}

} // namespace

QPixmap MainTitleBar()
{
    return Once(QStringLiteral("pel:title"), DrawMainTitleBar);
}

QPixmap MainBackground()
{
    return Once(QStringLiteral("pel:body"), DrawMainBackground);
}

void PaintMainBackground(QPainter& p, const QRect& area)
{
    // Bands of fewer than 64 rows: a taller picture goes to the raster
    // engine's worker threads.
    constexpr int kBand = 48;
    const QRect wanted = area & QRect(0, 0, kBackgroundWidth, kBackgroundHeight);
    for (int y = wanted.top() - wanted.top() % kBand; y <= wanted.bottom(); y += kBand) {
        QImage band(kBackgroundWidth, std::min(kBand, kBackgroundHeight - y), QImage::Format_RGB32);
        ShadeRows(band, y);
        p.drawImage(0, y, band);
    }
}

QPixmap RoundButton(const QColor& colour, bool pressed)
{
    return Once(QStringLiteral("pel:round:%1:%2").arg(colour.rgba()).arg(pressed),
                [&] { return DrawRoundButton(colour, pressed); });
}

QPixmap CalculatePlate(bool pressed)
{
    return Once(QStringLiteral("pel:plate:%1").arg(pressed), [&] { return DrawCalculatePlate(pressed); });
}

QPixmap Glyph(char kind)
{
    return Once(QStringLiteral("pel:glyph:%1").arg(QLatin1Char(kind)), [&] { return DrawGlyph(kind); });
}

QPixmap SecondaryTitleBar(int width)
{
    return Once(QStringLiteral("pel:bar:%1").arg(width), [&] { return DrawSecondaryTitleBar(width); });
}

QPixmap CloseSquare(bool pressed)
{
    return Once(QStringLiteral("pel:close:%1").arg(pressed), [&] { return DrawCloseSquare(pressed); });
}

QPixmap AppIcon()
{
    return Once(QStringLiteral("pel:icon"), DrawAppIcon);
}

} // namespace pel::art
