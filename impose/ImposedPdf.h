// The imposed sheet as a PDF: the customer's artwork read with qpdf (a kept
// library: pages become form XObjects placed by reference, so the artwork's
// fonts, colours, transparency and output intent pass through untouched and
// every further position costs a few bytes), and the imposition model
// rendered on it. Qt-free, so the window and pelminar-calc share it.
#pragma once

#include <memory>
#include <string>

#include "calc/press/Imposition.h"

namespace pel {

// The artwork PDF, opened and checked. Raises EImposeRefused with a
// Japanese text for a file that cannot be read, is not a PDF, is empty,
// damaged, encrypted or too large.
class TArtworkPdf {
public:
    explicit TArtworkPdf(const std::string& path);
    ~TArtworkPdf();
    TArtworkPdf(const TArtworkPdf&) = delete;
    TArtworkPdf& operator=(const TArtworkPdf&) = delete;

    const TArtworkFacts& Facts() const { return facts_; }

    struct TImpl;
    TImpl& Impl() const { return *impl_; }

private:
    std::unique_ptr<TImpl> impl_;
    TArtworkFacts facts_;
};

// The imposed PDF's bytes: one page per side of the imposition, then the
// cutting order on A4 pages.
std::string ImposedPdfBytes(const TArtworkPdf& artwork, const TImposition& imposition);

// Writes them through the one safe replace: a failure leaves the old file
// or none, never a cut one. Raises EImposeRefused naming the file.
void WriteImposedPdf(const std::string& path, const TArtworkPdf& artwork, const TImposition& imposition);

} // namespace pel
