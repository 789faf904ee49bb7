// The artwork's facts from its page boxes and colour spaces as a PDF states
// them, for each face that reads the PDF with a library of its own (qpdf
// here, pdf-lib in the browser): the finished size and bleed the
// imposition takes, the matrix that sets a page on its placement, the spot
// colours, and the refusals of a file that is no usable PDF. Qt-free and
// free of any PDF library.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/press/Imposition.h"

namespace pel {

// One page's boxes in its user space (llx lly urx ury), as the file holds them.
struct TPageBoxes {
    std::array<double, 4> media{};
    std::optional<std::array<double, 4>> trim;  // none, or not four numbers
    std::optional<std::array<double, 4>> bleed; // the same
    int rotate = 0;                             // /Rotate, as the file says it (any multiple of 90)
    double unit = 1;                            // /UserUnit
};

// Normalised boxes (corners in order); false for a box of no area.
bool NormaliseBox(std::array<double, 4>& box);

// The page as it reads upright: the finished size from the TrimBox (else
// the MediaBox) and how far the BleedBox reaches beyond it on each side.
// Raises EImposeRefused with damaged's text for a MediaBox of no area.
TArtworkPage ArtworkPageOf(const TPageBoxes& boxes, const std::string& damaged);

// The matrix (a b c d e f, in points) that sets the page's user space, its
// /Rotate undone, turned by the placement and moved onto its finished box.
std::array<double, 6> PlacementMatrixOf(const TPageBoxes& boxes, const TPiecePlacement& placement);

// The artwork's spot colours from the colourant names of the Separation and
// DeviceN colour spaces a reader met, in the order met, byte for byte: the
// process inks and All and None (every plate, no plate) are no spot, an
// empty name names no ink, and a spot met again counts once.
std::vector<std::string> SpotInksOf(const std::vector<std::string>& colourants);

constexpr double kPointsPerMm = 72.0 / 25.4;

// A number as a PDF operand: at most three decimals, no trailing zeros.
std::string PdfNumber(double v);

// Why an artwork file cannot be imposed.
enum class TArtworkFault { Empty, TooLarge, NotPdf, Damaged, Encrypted, CannotOpen, NotAFile, Unreadable };

// Larger files are refused before they are read.
constexpr int64_t kArtworkMostBytes = 200LL * 1024 * 1024;

// The refusal's text, naming the file; detail is the system's reason
// where it has one (CannotOpen).
std::string ArtworkRefusal(TArtworkFault fault, const std::string& name, const std::string& detail = "");

// What the file's size and its first 1,024 bytes already refuse.
std::optional<TArtworkFault> ArtworkHeadFault(int64_t size, const std::string& head);

} // namespace pel
