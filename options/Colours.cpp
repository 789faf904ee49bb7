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
    case 4:  // menu
    case 15: // button face
    case 30: // menu bar
        return pal.color(QPalette::Button);
    case 1: // desktop
        return QColor(0, 128, 128);
    case 2:  // active caption
    case 13: // highlight
    case 29: // menu highlight
        return pal.color(QPalette::Highlight);
    case 27: // gradient of the active caption
        return pal.color(QPalette::Highlight).lighter(150);
    case 3:  // inactive caption
    case 28: // gradient of the inactive caption
        return pal.color(QPalette::Mid);
    case 5: // window
        return pal.color(QPalette::Base);
    case 6:  // window frame
    case 21: // 3D dark shadow
        return pal.color(QPalette::Shadow);
    case 7:  // menu text
    case 8:  // window text
    case 18: // button text
        return pal.color(QPalette::WindowText);
    case 9:  // caption text
    case 14: // highlight text
        return pal.color(QPalette::HighlightedText);
    case 10: // active border
    case 11: // inactive border
        return pal.color(QPalette::Window);
    case 12: // application workspace
    case 16: // button shadow
        return pal.color(QPalette::Dark);
    case 17: // grey text
    case 19: // inactive caption text
        return pal.color(QPalette::PlaceholderText);
    case 20: // button highlight
        return pal.color(QPalette::Light);
    case 22: // 3D light
        return pal.color(QPalette::Midlight);
    case 23: // info text
        return pal.color(QPalette::ToolTipText);
    case 24: // info background
        return pal.color(QPalette::ToolTipBase);
    case 26: // hot-tracked item
        return pal.color(QPalette::Link);
    default:
        return pal.color(QPalette::Window);
    }
}

constexpr int32_t Sys(int index)
{
    return kSystemColourBit | index;
}
} // namespace

bool IsSystemColour(int32_t number)
{
    return (static_cast<uint32_t>(number) >> 24) == 0x80;
}

QColor ColourFromNumber(int32_t number)
{
    const uint32_t bits = static_cast<uint32_t>(number);
    if (IsSystemColour(number))
        return SystemColour(static_cast<int>(bits & 0xFF));
    return QColor(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF);
}

int32_t NumberFromColour(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return (rgb.blue() << 16) | (rgb.green() << 8) | rgb.red();
}

QString ColourText(int32_t number)
{
    return QString::fromStdString(ColourNumberText(number));
}

const std::vector<TNamedColour>& NamedColours()
{
    static const std::vector<TNamedColour> colours = {
        // Standard.
        {"Black", 0x000000},
        {"Maroon", 0x000080},
        {"Green", 0x008000},
        {"Olive", 0x008080},
        {"Navy", 0x800000},
        {"Purple", 0x800080},
        {"Teal", 0x808000},
        {"Gray", 0x808080},
        {"Silver", 0xC0C0C0},
        {"Red", 0x0000FF},
        {"Lime", 0x00FF00},
        {"Yellow", kYellow},
        {"Blue", kBlue},
        {"Fuchsia", 0xFF00FF},
        {"Aqua", 0xFFFF00},
        {"White", 0xFFFFFF},
        // Extended.
        {"MoneyGreen", 0xC0DCC0},
        {"SkyBlue", 0xF0CAA6},
        {"Cream", 0xF0FBFF},
        {"MedGray", 0xA4A0A0},
        // System.
        {"ScrollBar", Sys(0)},
        {"Background", Sys(1)},
        {"ActiveCaption", Sys(2)},
        {"InactiveCaption", Sys(3)},
        {"Menu", Sys(4)},
        {"Window", Sys(5)},
        {"WindowFrame", Sys(6)},
        {"MenuText", Sys(7)},
        {"WindowText", Sys(8)},
        {"CaptionText", Sys(9)},
        {"ActiveBorder", Sys(10)},
        {"InactiveBorder", Sys(11)},
        {"AppWorkSpace", Sys(12)},
        {"Highlight", Sys(13)},
        {"HighlightText", Sys(14)},
        {"BtnFace", Sys(15)},
        {"BtnShadow", Sys(16)},
        {"GrayText", Sys(17)},
        {"BtnText", Sys(18)},
        {"InactiveCaptionText", Sys(19)},
        {"BtnHighlight", Sys(20)},
        {"3DDkShadow", Sys(21)},
        {"3DLight", Sys(22)},
        {"InfoText", Sys(23)},
        {"InfoBk", Sys(24)},
        {"HotLight", Sys(26)},
        {"GradientActiveCaption", Sys(27)},
        {"GradientInactiveCaption", Sys(28)},
        {"MenuHighlight", Sys(29)},
        {"MenuBar", Sys(30)},
    };
    return colours;
}

} // namespace pel
