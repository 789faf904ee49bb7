// The built-in pictures, drawn once with QPainter at their exact sizes.
#pragma once

#include <QColor>
#include <QPixmap>

class QPainter;
class QRect;

namespace pel::art {

QPixmap MainTitleBar();   // 317 x 23
QPixmap MainBackground(); // 312 x 287
// The same picture drawn where it is shown, area in its own coordinates:
// a window that always shows it need not keep its 358 kB.
void PaintMainBackground(QPainter& p, const QRect& area);
QPixmap RoundButton(const QColor& colour, bool pressed); // 13 x 13
QPixmap CalculatePlate(bool pressed);                    // 105 x 60
QPixmap Glyph(char kind);                                // 35 x 35: 'o' options, 'v' version, 'x' exit
QPixmap SecondaryTitleBar(int width);                    // width x 18, golden
QPixmap CloseSquare(bool pressed);                       // 12 x 12
QPixmap AppIcon();                                       // 32 x 32

} // namespace pel::art
