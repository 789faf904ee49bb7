// The 見積書 on paper: a true A4 page laid out from the document the core
// composed, saved as PDF or handed to the print module. Every text on it is
// the document's; the painter only places them.
#pragma once

#include "calc/costing/QuoteDocument.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace pel {

// Lays the document out in page (device pixels), at the device's resolution.
void PaintQuoteSheet(QPainter& painter, const QRectF& page, const TQuoteDocument& document);
// One A4 page; the file replaced safely, EInOutError when it cannot be.
void SaveQuotePdf(const TQuoteDocument& document, const QString& path);

} // namespace pel
