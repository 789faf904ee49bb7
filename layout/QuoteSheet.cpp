/*
 * Paints a quote sheet on any paint device and writes it as a one-page A4 PDF. PaintQuoteSheet
 * works down the page with a running y: the title, the two columns of label and value pairs, the
 * underlined total, the ruled breakdown, then the price-break table when there are breaks. Every
 * length is given in millimetres and converted at the device's resolution, so the same code serves
 * a printer and the PDF writer. SaveQuotePdf paints into an in-memory buffer first and passes the
 * bytes to ReplaceFile only when painting succeeded.
 */
#include "layout/QuoteSheet.h"

#include "base/Errors.h"
#include "base/Files.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cerrno>

namespace pel {

namespace {

// Sets a pixel size rather than a point size, taken from the device's vertical logical DPI: at 300
// dpi, 10.5 pt becomes qRound(10.5 * 300 / 72) = qRound(43.75) = 44 px.
QFont SheetFont(const QPaintDevice& device, double points, bool bold = false)
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setStyleHint(QFont::SansSerif);
    // Points at the device's resolution, whatever the screen's.
    font.setPixelSize(qRound(points * device.logicalDpiY() / 72.0));
    font.setBold(bold);
    return font;
}

} // namespace

// The painter's state is saved here and restored at the end, so the caller gets its pen and font
// back unchanged. The margins are 18 mm left and right and 16 mm top and bottom.
void PaintQuoteSheet(QPainter& p, const QRectF& page, const TQuoteSheet& sheet)
{
    const QPaintDevice& device = *p.device();
    // Converts millimetres to device pixels: at 300 dpi, mm = 300 / 25.4 ≈ 11.81, so an 18 mm
    // margin is about 212.6 px.
    const double mm = device.logicalDpiX() / 25.4;
    const QRectF area = page.adjusted(18 * mm, 16 * mm, -18 * mm, -16 * mm);
    p.save();
    p.setPen(Qt::black);

    p.setFont(SheetFont(device, 20, true));
    double y = area.top();
    const double titleHeight = 12 * mm;
    // The title is centred in a 12 mm band, followed by 6 mm of space.
    p.drawText(QRectF(area.left(), y, area.width(), titleHeight), Qt::AlignCenter, sheet.title);
    y += titleHeight + 6 * mm;

    // The customer's side on the left, the shop's on the right.
    const double line = 6.5 * mm;
    p.setFont(SheetFont(device, 10.5));
    // Each column is half the area less 6 mm, which leaves a 12 mm gutter between them; the value
    // starts 22 mm into its cell, after the label.
    const double half = area.width() / 2;
    for (size_t i = 0; i < sheet.to.size(); ++i) {
        const QRectF cell(area.left(), y + i * line, half - 6 * mm, line);
        p.drawText(cell.adjusted(0, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, sheet.to[i].first);
        p.drawText(cell.adjusted(22 * mm, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, sheet.to[i].second);
        // Only the customer's lines are ruled; the shop's column at the right has no lines.
        p.drawLine(QPointF(cell.left(), cell.bottom()), QPointF(cell.right(), cell.bottom()));
    }
    for (size_t i = 0; i < sheet.from.size(); ++i) {
        const QRectF cell(area.left() + half + 6 * mm, y + i * line, half - 6 * mm, line);
        p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, sheet.from[i].first);
        p.drawText(cell.adjusted(22 * mm, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, sheet.from[i].second);
    }
    // Both columns start at the same y, so the block is as tall as the longer list: with 5
    // customer lines and 3 shop lines it takes 5 × 6.5 = 32.5 mm, plus 6 mm of space.
    y += std::max(sheet.to.size(), sheet.from.size()) * line + 6 * mm;

    // The total, large.
    p.setFont(SheetFont(device, 14, true));
    // The box spans 62% of the area's width; the caption sits 3 mm in from the left, the figure 3
    // mm in from the right, and a line is drawn under both.
    const QRectF totalBox(area.left(), y, area.width() * 0.62, 11 * mm);
    p.drawText(totalBox.adjusted(3 * mm, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, sheet.totalCaption);
    p.drawText(totalBox.adjusted(0, 0, -3 * mm, 0), Qt::AlignRight | Qt::AlignVCenter, sheet.total);
    p.drawLine(QPointF(totalBox.left(), totalBox.bottom()), QPointF(totalBox.right(), totalBox.bottom()));
    y += 11 * mm + 7 * mm;

    // The breakdown as a ruled table.
    p.setFont(SheetFont(device, 10.5));
    const double rowHeight = 6.2 * mm;
    const double labelWidth = area.width() * 0.4;
    const double tableWidth = area.width() * 0.72;
    // Rows 0, 2, 4 … are shaded before their text is drawn. Labels start 2 mm in, and figures are
    // right-aligned in the part of the row beyond 40% of the area's width.
    for (size_t i = 0; i < sheet.rows.size(); ++i) {
        const QRectF row(area.left(), y + i * rowHeight, tableWidth, rowHeight);
        if (i % 2 == 0)
            p.fillRect(row, QColor(242, 242, 242));
        p.drawText(row.adjusted(2 * mm, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, sheet.rows[i].first);
        p.drawText(row.adjusted(labelWidth, 0, -2 * mm, 0), Qt::AlignRight | Qt::AlignVCenter,
                   sheet.rows[i].second);
    }
    // The outer frame is drawn after the rows, so it lies over their shading.
    p.drawRect(QRectF(area.left(), y, tableWidth, sheet.rows.size() * rowHeight));
    y += sheet.rows.size() * rowHeight + 8 * mm;

    // The price breaks.
    if (!sheet.breaks.empty()) {
        // The fractions sum to 1.0 (0.18 + 0.3 + 0.26 + 0.26), so the price-break table is exactly
        // as wide as the breakdown table.
        const double widths[4] = {0.18, 0.3, 0.26, 0.26};
        const auto drawRow = [&](const std::array<QString, 4>& cells, double top, bool header) {
            double x = area.left();
            for (int c = 0; c < 4; ++c) {
                const double w = widths[c] * tableWidth;
                const QRectF cell(x, top, w, rowHeight);
                if (header)
                    p.fillRect(cell, QColor(225, 225, 225));
                // Header cells and column 1 are centred; the other columns are right-aligned, with
                // a 2 mm inset on both sides.
                p.drawText(cell.adjusted(2 * mm, 0, -2 * mm, 0),
                           (c == 1 || header ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter,
                           cells[c]);
                p.drawRect(cell);
                x += w;
            }
        };
        // The header sits at y, and break i sits i + 1 rows below it.
        drawRow(sheet.breaksHeader, y, true);
        for (size_t i = 0; i < sheet.breaks.size(); ++i)
            drawRow(sheet.breaks[i], y + (i + 1) * rowHeight, false);
    }
    p.restore();
}

void SaveQuotePdf(const TQuoteSheet& sheet, const QString& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    bool ok = buffer.open(QIODevice::WriteOnly);
    if (ok) {
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Pelminar"));
        pdf.setTitle(sheet.title);
        // At 300 dpi with zero margins, pdf.width() and pdf.height() span the whole A4 sheet in
        // device pixels, and that becomes the page passed to PaintQuoteSheet.
        pdf.setResolution(300);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p;
        ok = p.begin(&pdf);
        if (ok) {
            PaintQuoteSheet(p, QRectF(QPointF(0, 0), QSizeF(pdf.width(), pdf.height())), sheet);
            ok = p.end();
        }
    }
    buffer.close();
    // ok covers opening the buffer and beginning and ending the painter; when any of these fails,
    // the error is thrown before anything reaches the file.
    if (!ok)
        throw EInOutError(5);
    // When ReplaceFile fails, the error carries errno as it stands after that call.
    if (!ReplaceFile(QFile::encodeName(path).toStdString(), bytes.toStdString(), true))
        throw EInOutError(errno);
}

} // namespace pel
