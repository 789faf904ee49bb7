#include "calc/drawing/LayoutSvg.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pel {

namespace {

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

// About how wide a line of text runs, in ems: a full em for a Japanese
// character, little over half for the rest (no font metrics in the core).
int64_t TextWidthTenths(const std::string& text)
{
    int64_t tenths = 0;
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            tenths += 6;
        else if (c >= 0xE0)
            tenths += 10; // the lead byte of a three- or four-byte character
        else if (c >= 0xC0)
            tenths += 8;
    }
    return tenths;
}

class SvgWriter {
public:
    explicit SvgWriter(const TLayoutDrawing& d) : height_(d.cutHeight) {}

    // SVG's y runs down: flip the cut's frame, and draw nothing negative.
    void Rect(const char* cls, int64_t x, int64_t y, int64_t w, int64_t h, const std::string& style)
    {
        w = std::max<int64_t>(w, 0);
        h = std::max<int64_t>(h, 0);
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
        if (strip.height < 4 || strip.width < 20)
            return;
        const int64_t size = std::min<int64_t>(strip.height - 1, 8);
        const int64_t baseline = height_ - strip.y - (strip.height - size) / 2 - size / 8;
        out += "  <text class=\"label\" x=\"" + std::to_string(int64_t(strip.x) + strip.width / 2) +
               "\" y=\"" + std::to_string(baseline) + "\" font-size=\"" + std::to_string(size) +
               "\" text-anchor=\"middle\" fill=\"#000000\">" + XmlText(text) + "</text>\n";
    }

    // A text at (x, y) in the SVG's own frame (y down), turned by angle degrees.
    void Text(const char* cls, int64_t x, int64_t y, int64_t size, const char* anchor, const char* fill,
              const std::string& text, int angle = 0)
    {
        out += "    <text class=\"" + std::string(cls) + "\" ";
        if (angle)
            out += "transform=\"translate(" + std::to_string(x) + " " + std::to_string(y) + ") rotate(" +
                   std::to_string(angle) + ")\" x=\"0\" y=\"0\"";
        else
            out += "x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"";
        out += " font-size=\"" + std::to_string(size) + "\" text-anchor=\"" + anchor + "\" fill=\"" + fill +
               "\">" + XmlText(text) + "</text>\n";
    }
    int64_t FlipY(int64_t y) const { return height_ - y; }

    std::string out;

private:
    int64_t height_;
};

} // namespace

std::string LayoutSvg(const TLayoutDrawing& d, bool withFigures)
{
    const int64_t cutW = std::max<int32_t>(d.cutWidth, 0);
    const int64_t cutH = std::max<int32_t>(d.cutHeight, 0);
    // The texts the window shows around the cut, in millimetres too: a size
    // that reads on paper at true scale and stays in proportion to the cut.
    const int64_t text = std::clamp<int64_t>(std::max(cutW, cutH) / 45, 4, 16);
    std::vector<std::string> lines;
    if (withFigures)
        lines = d.figures;
    const int64_t line = text * 3 / 2;
    // Lines wider than the cut widen the page rather than run off it.
    int64_t widest = TextWidthTenths(d.caption);
    for (const std::string& figure : lines)
        widest = std::max(widest, TextWidthTenths(figure));
    const int64_t left = text * 2;
    const int64_t right = std::max(text * 2, widest * text / 10 + text - cutW);
    const int64_t top = line + text * 2;
    const int64_t bottom = text * 2 + line * int64_t(lines.size());
    const std::string w = std::to_string(left + cutW + right);
    const std::string h = std::to_string(top + cutH + bottom);
    SvgWriter svg(d);
    std::string& out = svg.out;
    // The cut keeps its frame (0 0 at its top-left corner); the texts lie
    // around it, so the page is larger than the cut by the margins.
    out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
          w + "mm\" height=\"" + h + "mm\" viewBox=\"" + std::to_string(-left) + " " + std::to_string(-top) +
          " " + w + " " + h + "\" font-family=\"IPAPGothic, sans-serif\">\n";
    out += "  <title>" + XmlText(d.caption) + "</title>\n";
    std::string desc;
    for (const auto& figure : d.figures)
        desc += (desc.empty() ? "" : "; ") + figure;
    if (!d.note.empty())
        desc += (desc.empty() ? "" : "; ") + d.note;
    out += "  <desc>" + XmlText(desc) + "</desc>\n";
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
    svg.Rect("cut", 0, 0, d.cutWidth, d.cutHeight, Style("#ffffff", "#000000", "0.5"));
    svg.Rect("gripper", GripperStrip(d), Style("url(#hatch)", c::kGripper, "0.3"));
    svg.Rect("tail", TailStrip(d), Style(c::kTail, c::kGripper, "0.3"));
    for (const TMmRect& strip : TrimStrips(d))
        svg.Rect("trim", strip, Style(c::kTrim, "none", "0"));
    svg.Rect("usable", d.usable, Style("none", c::kUsable, "0.3") + " stroke-dasharray=\"2 1\"");
    for (const TDrawnPiece& p : d.pieces)
        svg.Rect("piece", int64_t(d.usable.x) + p.rect.x, int64_t(d.usable.y) + p.rect.y, p.rect.width,
                 p.rect.height, Style(p.turned ? c::kTurnedPiece : c::kPiece, c::kPieceEdge, "0.3"));
    svg.Label(GripperStrip(d), kGripperLabel);
    svg.Label(TailStrip(d), kTailLabel);

    // The caption and the sizes, as the window places them.
    const TSizeTexts sizes = SizeTexts(d);
    out += "  <g class=\"sizes\">\n";
    svg.Text("caption", 0, -text * 2 - text / 4, text, "start", "#000000", d.caption);
    svg.Text("size", cutW / 2, -text / 2, text, "middle", "#000000", sizes.cutWidth);
    svg.Text("size", -text * 3 / 4, cutH / 2, text, "middle", "#000000", sizes.cutHeight, -90);
    svg.Text("size", cutW / 2, cutH + text * 5 / 4, text, "middle", c::kUsable, sizes.usableWidth);
    const int64_t usableMiddle = svg.FlipY(int64_t(d.usable.y) + d.usable.height / 2);
    svg.Text("size", cutW + text * 3 / 4, usableMiddle, text, "middle", c::kUsable, sizes.usableHeight, 90);
    if (!d.note.empty()) {
        const bool none = d.usable.width <= 0 || d.usable.height <= 0;
        svg.Text("note", none ? cutW / 2 : int64_t(d.usable.x) + d.usable.width / 2,
                 none ? cutH / 2 : usableMiddle, text, "middle", "#a00000", d.note);
    }
    out += "  </g>\n";
    // The figures under the picture, one line each (the order line last).
    out += "  <g class=\"figures\">\n";
    for (size_t i = 0; i < lines.size(); ++i)
        svg.Text("figure", 0, cutH + text * 2 + line * int64_t(i + 1) - text / 3, text, "start", "#000000",
                 lines[i]);
    out += "  </g>\n";
    out += "</svg>\n";
    return out;
}

} // namespace pel
