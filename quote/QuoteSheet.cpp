/*
 * Draws a quote document onto any paint device and saves it as a one-page PDF. PaintQuoteSheet
 * works down the page with a running y. It draws the title, the header pairs, the text lines and
 * note, then the total, the ruled breakdown with its sums, the price per piece and the rounding
 * text when there are rows, and last the price-break table. Lengths are millimetres converted at
 * the device's resolution, so the same layout serves printer and PDF. SaveQuotePdf paints into
 * memory and writes the file only after painting succeeded.
 */
#include "quote/QuoteSheet.h"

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

QFont SheetFont(const QPaintDevice& device, double points, bool bold = false)
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setStyleHint(QFont::SansSerif);
    // Points at the device's resolution, whatever the screen's.
    font.setPixelSize(qRound(points * device.logicalDpiY() / 72.0));
    font.setBold(bold);
    return font;
}

QString Text(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

void PaintQuoteSheet(QPainter& p, const QRectF& page, const TQuoteDocument& d)
{
    const QPaintDevice& device = *p.device();
    // Device pixels per millimetre, about 11.8 at 300 dpi; the margins are 18 mm at the sides and
    // 16 mm at the top and bottom.
    const double mm = device.logicalDpiX() / 25.4;
    const QRectF area = page.adjusted(18 * mm, 16 * mm, -18 * mm, -16 * mm);
    p.save();
    p.setPen(Qt::black);

    p.setFont(SheetFont(device, 20, true));
    double y = area.top();
    const double titleHeight = 12 * mm;
    p.drawText(QRectF(area.left(), y, area.width(), titleHeight), Qt::AlignCenter, Text(d.title));
    y += titleHeight + 6 * mm;

    // The header two to a line, in the document's order, each underlined.
    const double line = 6.5 * mm;
    p.setFont(SheetFont(device, 10.5));
    const double half = area.width() / 2;
    for (size_t i = 0; i < d.header.size(); ++i) {
        // Entry i goes to column i % 2 on line i / 2, so entries 0 and 1 share the first line and
        // entry 2 starts the second. The amount starts 22 mm into its cell.
        const QRectF cell(area.left() + (i % 2) * half, y + (i / 2) * line, half - 6 * mm, line);
        p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, Text(d.header[i].label));
        p.drawText(cell.adjusted(22 * mm, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   Text(d.header[i].amount));
        p.drawLine(QPointF(cell.left(), cell.bottom()), QPointF(cell.right(), cell.bottom()));
    }
    // The line count is rounded up, so three entries take two lines; 5 mm of space follows.
    y += (d.header.size() + 1) / 2 * line + 5 * mm;

    // The job, the sheet and the press; why there is no price.
    for (const std::string& text : d.lines) {
        p.drawText(QRectF(area.left(), y, area.width(), line), Qt::AlignLeft | Qt::AlignVCenter, Text(text));
        y += line;
    }
    if (!d.note.empty()) {
        p.drawText(QRectF(area.left(), y, area.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                   Text(d.note));
        y += line;
    }
    y += 4 * mm;

    const double rowHeight = 6.2 * mm;
    const double tableWidth = area.width() * 0.72;
    // The total, the table and the rounding text appear only when the document has breakdown rows.
    if (!d.rows.empty()) {
        // The total, large.
        p.setFont(SheetFont(device, 14, true));
        const QRectF totalBox(area.left(), y, area.width() * 0.62, 11 * mm);
        p.drawText(totalBox.adjusted(3 * mm, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, Text(d.total.label));
        p.drawText(totalBox.adjusted(0, 0, -3 * mm, 0), Qt::AlignRight | Qt::AlignVCenter,
                   Text(d.total.amount));
        p.drawLine(QPointF(totalBox.left(), totalBox.bottom()), QPointF(totalBox.right(), totalBox.bottom()));
        y += 11 * mm + 7 * mm;

        // The breakdown as a ruled table, then subtotal, tax and total.
        std::vector<TQuoteRow> rows = d.rows;
        // The sums are appended after the breakdown, so every index from d.rows.size() on is a
        // sum. A rule marks the first sum, and only the last row, the total, is bold.
        rows.insert(rows.end(), {d.subtotal, d.tax, d.total});
        const double labelWidth = area.width() * 0.4;
        for (size_t i = 0; i < rows.size(); ++i) {
            const QRectF row(area.left(), y + i * rowHeight, tableWidth, rowHeight);
            const bool sum = i >= d.rows.size();
            if (i % 2 == 0)
                p.fillRect(row, QColor(242, 242, 242));
            if (i == d.rows.size())
                p.drawLine(row.topLeft(), row.topRight());
            p.setFont(SheetFont(device, 10.5, sum && i + 1 == rows.size()));
            p.drawText(row.adjusted(2 * mm, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, Text(rows[i].label));
            p.drawText(row.adjusted(labelWidth, 0, -2 * mm, 0), Qt::AlignRight | Qt::AlignVCenter,
                       Text(rows[i].amount));
        }
        // The frame is drawn after the rows, so it lies over their shading.
        p.drawRect(QRectF(area.left(), y, tableWidth, rows.size() * rowHeight));
        y += rows.size() * rowHeight + 2 * mm;
        p.setFont(SheetFont(device, 10.5));
        p.drawText(QRectF(area.left(), y, tableWidth, line), Qt::AlignRight | Qt::AlignVCenter,
                   Text(d.perPiece));
        y += line;
        p.setFont(SheetFont(device, 8.5));
        p.drawText(QRectF(area.left(), y, area.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                   Text(d.rounding));
        y += line + 5 * mm;
    }

    // The price breaks.
    if (!d.breaks.empty()) {
        p.setFont(SheetFont(device, 10.5));
        // Column shares of the table width, which add up to 1; cells beyond the fourth are not
        // drawn.
        const double widths[4] = {0.18, 0.3, 0.26, 0.26};
        const auto drawRow = [&](const std::vector<std::string>& cells, double top, bool header) {
            double x = area.left();
            for (size_t c = 0; c < cells.size() && c < 4; ++c) {
                const double w = widths[c] * tableWidth;
                const QRectF cell(x, top, w, rowHeight);
                if (header)
                    p.fillRect(cell, QColor(225, 225, 225));
                p.drawText(cell.adjusted(2 * mm, 0, -2 * mm, 0),
                           (c == 1 || header ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter,
                           Text(cells[c]));
                p.drawRect(cell);
                x += w;
            }
        };
        drawRow(d.breaksHeading, y, true);
        for (size_t i = 0; i < d.breaks.size(); ++i)
            drawRow(d.breaks[i], y + (i + 1) * rowHeight, false);
    }
    p.restore();
}

void SaveQuotePdf(const TQuoteDocument& d, const QString& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The PDF is built in memory, so a failure while painting leaves any existing file untouched.
    bool ok = buffer.open(QIODevice::WriteOnly);
    if (ok) {
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Pelminar"));
        pdf.setTitle(Text(d.title));
        pdf.setResolution(300);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        // With no margins, pdf.width() and height() span the whole A4 page in 300-dpi pixels, and
        // PaintQuoteSheet sets its own margins within that.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p;
        ok = p.begin(&pdf);
        if (ok) {
            PaintQuoteSheet(p, QRectF(QPointF(0, 0), QSizeF(pdf.width(), pdf.height())), d);
            ok = p.end();
        }
    }
    buffer.close();
    // A failed open, begin or end raises EInOutError with code 5.
    if (!ok)
        throw EInOutError(5);
    // A failed replacement raises EInOutError with errno as it stands after the call.
    if (!ReplaceFile(QFile::encodeName(path).toStdString(), bytes.toStdString(), true))
        throw EInOutError(errno);
}

} // namespace pel
