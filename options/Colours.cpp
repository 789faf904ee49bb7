#include "options/Colours.h"

#include <QApplication>
#include <QPalette>

namespace pel {

namespace {
// The system colours by their index, mapped onto the palette's roles.
QColor SystemColour(int index)
{
    const QPalette pal = QApplication::palette();
    switch (index) {
    case 0:  // scroll bar
        return pal.color(QPalette::Button);
    case 1:  // desktop
        return QColor(0, 128, 128);
    case 2:  // active caption
        return pal.color(QPalette::Highlight);
    case 3:  // inactive caption
        return pal.color(QPalette::Mid);
    case 4:  // menu
    case 15:  // button face
        return pal.color(QPalette::Button);
    case 5:  // window
        return pal.color(QPalette::Base);
    case 6:  // window frame
        return pal.color(QPalette::Shadow);
    case 7:  // menu text
    case 8:  // window text
    case 18:  // button text
        return pal.color(QPalette::WindowText);
    case 9:  // caption text
        return pal.color(QPalette::HighlightedText);
    case 13:  // highlight
        return pal.color(QPalette::Highlight);
    case 14:  // highlight text
        return pal.color(QPalette::HighlightedText);
    case 16:  // button shadow
        return pal.color(QPalette::Dark);
    case 17:  // grey text
        return pal.color(QPalette::PlaceholderText);
    case 20:  // button highlight
        return pal.color(QPalette::Light);
    case 21:  // 3D dark shadow
        return pal.color(QPalette::Shadow);
    case 22:  // 3D light
        return pal.color(QPalette::Midlight);
    case 23:  // info text
        return pal.color(QPalette::ToolTipText);
    case 24:  // info background
        return pal.color(QPalette::ToolTipBase);
    default:
        return pal.color(QPalette::Window);
    }
}
}  // namespace

QColor ColourFromNumber(int32_t number)
{
    const uint32_t bits = static_cast<uint32_t>(number);
    if ((bits >> 24) == 0x80)
        return SystemColour(static_cast<int>(bits & 0xFF));
    return QColor(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF);
}

}  // namespace pel
