/*
 * Renders a layout drawing as a standalone SVG measured in millimetres. It draws the cut sheet,
 * the gripper and tail strips, the trim strips, the dashed usable area and each piece, and labels
 * the two strips. SvgWriter keeps the cut height so that every y can be turned over for SVG, and
 * every text passes through XmlText.
 */
#include "calc/LayoutSvg.h"

#include <algorithm>
#include <cstdint>

namespace pel {

namespace {

// Escapes the four markup characters and drops control characters other than tab and newline, so a
// carriage return is dropped too.
std::string XmlText(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // Control characters are not allowed in XML 1.0.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n')
                out += c;
        }
    }
    return out;
}

std::string Style(const std::string& fill, const std::string& stroke, const char* width)
{
    return "fill=\"" + fill + "\" stroke=\"" + stroke + "\" stroke-width=\"" + width + "\"";
}

class SvgWriter {
public:
    explicit SvgWriter(const TLayoutDrawing& d) : height_(d.cutHeight) {}

    // SVG's y runs down: flip the cut's frame, and draw nothing negative.
    void Rect(const char* cls, int64_t x, int64_t y, int64_t w, int64_t h, const std::string& style)
    {
        w = std::max<int64_t>(w, 0);
        h = std::max<int64_t>(h, 0);
        // Example: with cut height 300, a rect at y 10 and height 20 gets SVG y 300 − 10 − 20 =
        // 270, its top edge.
        out += "  <rect class=\"" + std::string(cls) + "\" x=\"" + std::to_string(x) + "\" y=\"" +
               std::to_string(height_ - y - h) + "\" width=\"" + std::to_string(w) + "\" height=\"" +
               std::to_string(h) + "\" " + style + "/>\n";
    }
    void Rect(const char* cls, const TMmRect& r, const std::string& style)
    {
        Rect(cls, r.x, r.y, r.width, r.height, style);
    }

    // A label centred in a strip when the strip is tall enough to read it.
    void Label(const TMmRect& strip, const std::string& text)
    {
        // Strips under 4 mm high or 20 mm wide get no label.
        if (strip.height < 4 || strip.width < 20)
            return;
        const int64_t size = std::min<int64_t>(strip.height - 1, 8);
        // Example: cut height 300, strip at y 0 and height 10 give size 8 and baseline 300 − 0 − 1
        // − 1 = 298, inside the strip's SVG span of 290 to 300.
        const int64_t baseline = height_ - strip.y - (strip.height - size) / 2 - size / 8;
        out += "  <text class=\"label\" x=\"" + std::to_string(int64_t(strip.x) + strip.width / 2) +
               "\" y=\"" + std::to_string(baseline) + "\" font-size=\"" + std::to_string(size) +
               "\" text-anchor=\"middle\" fill=\"#000000\">" + XmlText(text) + "</text>\n";
    }

    std::string out;

private:
    int64_t height_;
};

} // namespace

std::string LayoutSvg(const TLayoutDrawing& d)
{
    // The size and the viewBox use the same numbers, so one user unit is one millimetre; negative
    // sizes become 0.
    const std::string w = std::to_string(std::max<int32_t>(d.cutWidth, 0));
    const std::string h = std::to_string(std::max<int32_t>(d.cutHeight, 0));
    SvgWriter svg(d);
    std::string& out = svg.out;
    out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
          w + "mm\" height=\"" + h + "mm\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    out += "  <title>" + XmlText(d.caption) + "</title>\n";
    // The figures and the note are joined with "; " into one description, with no separator before
    // the first.
    std::string desc;
    for (const auto& line : d.figures)
        desc += (desc.empty() ? "" : "; ") + line;
    if (!d.note.empty())
        desc += (desc.empty() ? "" : "; ") + d.note;
    out += "  <desc>" + XmlText(desc) + "</desc>\n";
    // A 3 mm tile with one line in the gripper colour, rotated 45 degrees, used as the gripper
    // strip's fill.
    out += "  <defs>\n"
           "    <pattern id=\"hatch\" patternUnits=\"userSpaceOnUse\" width=\"3\" height=\"3\" "
           "patternTransform=\"rotate(45)\">\n"
           "      <rect width=\"3\" height=\"3\" fill=\"#ffdcdc\"/>\n"
           "      <line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"3\" stroke=\"" +
           std::string(layout_colour::kGripper) +
           "\" stroke-width=\"0.4\"/>\n"
           "    </pattern>\n"
           "  </defs>\n";
    namespace c = layout_colour;
    // Painted in this order so that later shapes lie on top: cut, strips, trim, usable outline,
    // then pieces and labels.
    svg.Rect("cut", 0, 0, d.cutWidth, d.cutHeight, Style("#ffffff", "#000000", "0.5"));
    svg.Rect("gripper", GripperStrip(d), Style("url(#hatch)", c::kGripper, "0.3"));
    svg.Rect("tail", TailStrip(d), Style(c::kTail, c::kGripper, "0.3"));
    for (const TMmRect& strip : TrimStrips(d))
        svg.Rect("trim", strip, Style(c::kTrim, "none", "0"));
    svg.Rect("usable", d.usable, Style("none", c::kUsable, "0.3") + " stroke-dasharray=\"2 1\"");
    // Piece rects are relative to the usable area, so its origin is added.
    for (const TDrawnPiece& p : d.pieces)
        svg.Rect("piece", int64_t(d.usable.x) + p.rect.x, int64_t(d.usable.y) + p.rect.y, p.rect.width,
                 p.rect.height, Style(p.turned ? c::kTurnedPiece : c::kPiece, c::kPieceEdge, "0.3"));
    svg.Label(GripperStrip(d), "クワエ");
    svg.Label(TailStrip(d), "クワエ尻");
    out += "</svg>\n";
    return out;
}

} // namespace pel
