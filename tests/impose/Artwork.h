// Artwork PDFs the tests make with qpdf's API: vector shapes and text in
// CMYK and a spot colour, one or two pages, with or without TrimBox and
// BleedBox, optionally rotated. Each page fills its bleed in a light tint,
// frames the finished size and puts a dark square in the finished area's
// top-left corner, so a render shows the turn of every copy.
#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <string>
#include <vector>

namespace pel::test {

struct ArtPage {
    double width = 90, height = 55; // finished, upright, mm
    double bleed = 3;               // on every side; 0: none
    bool trimBox = true;            // else the MediaBox is the finished size (bleed ignored)
    bool bleedBox = true;
    int rotate = 0;    // /Rotate
    double cyan = 0.4; // the bleed tint: front and back told apart by it
    bool spot = false; // a patch in the spot colour "Gold"
};

inline std::string N(double v)
{
    return std::to_string(v);
}

inline void MakeArtwork(const std::string& path, const std::vector<ArtPage>& pages)
{
    constexpr double k = 72.0 / 25.4;
    QPDF pdf;
    pdf.emptyPDF();
    for (const ArtPage& p : pages) {
        const double b = p.trimBox ? p.bleed : 0;
        // User space holds the page as it reads after the /Rotate: drawn
        // upright, then turned back.
        const double W = (p.width + 2 * b) * k, H = (p.height + 2 * b) * k;
        const bool across = p.rotate == 90 || p.rotate == 270;
        const double uw = across ? H : W, uh = across ? W : H;
        std::string m = "1 0 0 1 0 0 cm\n"; // upright -> user space
        if (p.rotate == 90)
            m = "0 1 -1 0 " + N(uw) + " 0 cm\n";
        else if (p.rotate == 180)
            m = "-1 0 0 -1 " + N(uw) + " " + N(uh) + " cm\n";
        else if (p.rotate == 270)
            m = "0 -1 1 0 0 " + N(uh) + " cm\n";
        const double fx = b * k, fy = b * k, fw = p.width * k, fh = p.height * k;
        std::string c = "q " + m;
        c += N(p.cyan) + " 0.1 0 0 k 0 0 " + N(W) + " " + N(H) + " re f\n";
        c += "0 0 0 0 k " + N(fx + 2 * k) + " " + N(fy + 2 * k) + " " + N(fw - 4 * k) + " " + N(fh - 4 * k) +
             " re f\n";
        c += "0 0 0 1 K 0.5 w " + N(fx) + " " + N(fy) + " " + N(fw) + " " + N(fh) + " re S\n";
        c += "0 0 0 1 k " + N(fx + 4 * k) + " " + N(fy + fh - 16 * k) + " " + N(12 * k) + " " + N(12 * k) +
             " re f\n";
        c += "BT /F1 " + N(8 * k) + " Tf 0 0 0 1 k " + N(fx + 20 * k) + " " + N(fy + 6 * k) +
             " Td (Pelminar) Tj ET\n";
        if (p.spot)
            c += "/Gold cs 1 scn " + N(fx + fw - 14 * k) + " " + N(fy + 4 * k) + " " + N(10 * k) + " " +
                 N(10 * k) + " re f\n";
        c += "Q\n";
        QPDFObjectHandle page =
            QPDFObjectHandle::parse("<< /Type /Page /Resources << /Font << /F1 << /Type /Font /Subtype "
                                    "/Type1 /BaseFont /Helvetica >> >>"
                                    " /ColorSpace << /Gold [/Separation /Gold /DeviceCMYK << /FunctionType 2 "
                                    "/Domain [0 1] /C0 [0 0 0 0]"
                                    " /C1 [0 0.2 0.8 0.2] /N 1 >>] >> >> >>");
        page.replaceKey("/MediaBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, uw, uh)));
        const auto userBox = [&](double inset) {
            return QPDFObjectHandle::newArray(
                QPDFObjectHandle::Rectangle(inset, inset, uw - inset, uh - inset));
        };
        if (p.trimBox)
            page.replaceKey("/TrimBox", userBox(b * k));
        if (p.trimBox && p.bleedBox)
            page.replaceKey("/BleedBox", userBox(0));
        if (p.rotate)
            page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(p.rotate));
        page.replaceKey("/Contents", pdf.newStream(c));
        QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
    }
    QPDFWriter w(pdf, path.c_str());
    w.setDeterministicID(true);
    w.write();
}

} // namespace pel::test
