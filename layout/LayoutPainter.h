// The one painter of the layout drawing: the window, the PNG and PDF files
// and the printer all draw through it, so they show the same picture.
#pragma once

#include "calc/drawing/LayoutDrawing.h"

#include <QRectF>
#include <QSizeF>

class QFont;
class QImage;
class QPaintDevice;
class QPainter;
class QPaintDevice;
class QString;

namespace pel {

// Device pixels per millimetre of a paint device.
double PixelsPerMm(const QPaintDevice& device);

// Draws the whole picture into area: the caption, the cut with its strips,
// pieces and dimension labels, and the figures line. scale: device pixels
// per millimetre of the cut, 0 to fill the area. Returns the scale used.
double PaintLayout(QPainter& painter, const QRectF& area, const TLayoutDrawing& drawing, double scale = 0);

// The font of the labels and the figures on that device.
QFont FiguresFont(const QPaintDevice& device);

// The figures as PaintLayout writes them: as many on a line as fit width,
// a line break between two figures (one wider than width wraps itself).
QString FiguresText(const QPaintDevice& device, const TLayoutDrawing& drawing, double width);

// Where PaintLayout writes the figures, wrapped to the area's width.
QRectF FiguresRect(const QPaintDevice& device, const QRectF& area, const TLayoutDrawing& drawing);

// The size PaintLayout needs on the device at the given scale.
QSizeF LayoutPaintSize(const TLayoutDrawing& drawing, const QPaintDevice& device, double scale);

// Pixels per millimetre of the cut in a PNG.
constexpr double kPngPixelsPerMm = 3.0;

QImage LayoutImage(const TLayoutDrawing& drawing);

// Files, written beside and renamed over path: PNG, SVG, or a one-page PDF
// at true scale. Raise EInOutError when the file cannot be written.
void SaveLayoutPng(const TLayoutDrawing& drawing, const QString& path);
void SaveLayoutSvg(const TLayoutDrawing& drawing, const QString& path);
void SaveLayoutPdf(const TLayoutDrawing& drawing, const QString& path);

// One page of a printer (page: its printable area in device pixels): at
// true scale when the page holds it, scaled to fit otherwise. Returns the
// pixels per millimetre used.
double PrintLayout(const TLayoutDrawing& drawing, QPaintDevice& printer, const QRectF& page);

} // namespace pel
