/*
 * Turns a PDF page's boxes into its finished size and bleeds in millimetres, and builds the matrix
 * that places a page on the sheet. It also picks the spot inks from a colourant list, formats
 * numbers for PDF output and words the refusals of an artwork file. Boxes are [x0, y0, x1, y1] and
 * are normalised before use; a page's /Rotate is counted in quarter turns.
 */
#include "calc/press/ArtworkFacts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace pel {

bool NormaliseBox(std::array<double, 4>& box)
{
    // Swapping makes corners given in either order describe the same box; the result is false for
    // a box of zero width or height.
    if (box[0] > box[2])
        std::swap(box[0], box[2]);
    if (box[1] > box[3])
        std::swap(box[1], box[3]);
    return box[2] > box[0] && box[3] > box[1];
}

namespace {

int QuarterTurns(int rotate)
{
    // Folds the angle into 0..3 quarter turns even when it is negative: -90 gives 3 and 450 gives
    // 1.
    return ((rotate / 90) % 4 + 4) % 4;
}

std::array<double, 4> TrimOf(const TPageBoxes& boxes)
{
    // A missing or degenerate TrimBox falls back to the MediaBox.
    std::array<double, 4> trim = boxes.trim.value_or(boxes.media);
    return NormaliseBox(trim) ? trim : boxes.media;
}

} // namespace

TArtworkPage ArtworkPageOf(const TPageBoxes& boxes, const std::string& damaged)
{
    std::array<double, 4> media = boxes.media;
    if (!NormaliseBox(media))
        throw EImposeRefused(damaged);
    TPageBoxes b = boxes;
    b.media = media;
    const std::array<double, 4> trim = TrimOf(b);
    // A unit of zero or less counts as 1.
    const double unit = boxes.unit > 0 ? boxes.unit : 1;
    const double w = (trim[2] - trim[0]) * unit / kPointsPerMm;
    const double h = (trim[3] - trim[1]) * unit / kPointsPerMm;
    const int k = QuarterTurns(boxes.rotate);
    TArtworkPage page;
    // An odd number of quarter turns swaps the sides: a trim of 210 by 297 mm at /Rotate 90 gives
    // a page 297 wide and 210 high.
    page.width = k % 2 ? h : w;
    page.height = k % 2 ? w : h;
    std::array<double, 4> bleed{};
    std::array<double, 4> box = boxes.bleed.value_or(std::array<double, 4>{});
    // Without a usable BleedBox all four bleeds stay 0.
    if (boxes.bleed && NormaliseBox(box)) {
        // The BleedBox reaches no further than the MediaBox.
        bleed[0] = trim[0] - std::max(box[0], media[0]);
        bleed[1] = trim[1] - std::max(box[1], media[1]);
        bleed[2] = std::min(box[2], media[2]) - trim[2];
        bleed[3] = std::min(box[3], media[3]) - trim[3];
    }
    // A clockwise /Rotate moves each side one back (left, bottom, right, top).
    for (int i = 0; i < 4; ++i)
        page.bleed[((i - k) % 4 + 4) % 4] = std::max(0.0, bleed[i] * unit / kPointsPerMm);
    return page;
}

std::array<double, 6> PlacementMatrixOf(const TPageBoxes& boxes, const TPiecePlacement& p)
{
    const double unit = boxes.unit > 0 ? boxes.unit : 1;
    const std::array<double, 4> trim = TrimOf(boxes);
    // The piece's rotation less the page's own /Rotate, folded into 0..359: a piece at 0 on a page
    // at /Rotate 90 gives 270.
    const int phi = ((p.rotation - QuarterTurns(boxes.rotate) * 90) % 360 + 360) % 360;
    const double c = phi == 0 ? 1 : phi == 180 ? -1 : 0;
    const double s = phi == 90 ? 1 : phi == 270 ? -1 : 0;
    const double a = unit * c, b = unit * s, cc = -unit * s, d = unit * c;
    // The four trim corners are transformed and their smallest x and y found, so the translation
    // puts the rotated trim's lower-left corner at the piece's finished position, converted from
    // mm to points.
    double minX = 1e300, minY = 1e300;
    for (int i = 0; i < 4; ++i) {
        const double x = trim[(i & 1) ? 2 : 0], y = trim[(i & 2) ? 3 : 1];
        minX = std::min(minX, a * x + cc * y);
        minY = std::min(minY, b * x + d * y);
    }
    return {a, b, cc, d, p.finished.x * kPointsPerMm - minX, p.finished.y * kPointsPerMm - minY};
}

std::vector<std::string> SpotInksOf(const std::vector<std::string>& colourants)
{
    // Names are case-sensitive in a PDF: "cyan" is a spot of its own.
    static const char* const kNoSpot[] = {"Cyan", "Magenta", "Yellow", "Black", "All", "None", ""};
    std::vector<std::string> spots;
    for (const std::string& name : colourants)
        if (std::find(std::begin(kNoSpot), std::end(kNoSpot), name) == std::end(kNoSpot) &&
            std::find(spots.begin(), spots.end(), name) == spots.end())
            spots.push_back(name);
    return spots;
}

std::string PdfNumber(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    // Example: 12.5 prints as "12.500" and becomes "12.5"; 3 becomes "3"; -0.0004 prints as
    // "-0.000", is trimmed to "-0" and is returned as "0".
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string ArtworkRefusal(TArtworkFault fault, const std::string& name, const std::string& detail)
{
    const std::string file = "原稿 '" + name + "' ";
    switch (fault) {
    case TArtworkFault::Empty:
        return file + "は空のファイルです";
    case TArtworkFault::TooLarge:
        return file + "は 200 MB を超えています";
    case TArtworkFault::NotPdf:
        return file + "は PDF ではありません";
    case TArtworkFault::Damaged:
        return file + "の PDF は壊れています";
    case TArtworkFault::Encrypted:
        return file + "の PDF は暗号化されています (パスワードを外してください)";
    case TArtworkFault::CannotOpen:
        return file + "を開けません: " + detail;
    case TArtworkFault::NotAFile:
        return file + "はファイルではありません";
    case TArtworkFault::Unreadable:
        return file + "を読めません";
    }
    return file;
}

std::optional<TArtworkFault> ArtworkHeadFault(int64_t size, const std::string& head)
{
    // Checked in this order: an empty file, then one over kArtworkMostBytes, then no "%PDF-"
    // within the first 1024 bytes of head.
    if (size == 0)
        return TArtworkFault::Empty;
    if (size > kArtworkMostBytes)
        return TArtworkFault::TooLarge;
    if (head.substr(0, 1024).find("%PDF-") == std::string::npos)
        return TArtworkFault::NotPdf;
    return std::nullopt;
}

} // namespace pel
