/*
 * Reads an artwork PDF with qpdf, then writes the imposed press sheets made from it. TArtworkPdf's
 * constructor refuses a file that cannot be opened, is not a regular file, fails the head check,
 * is encrypted, or is damaged in any page's boxes, resources or content. Otherwise it keeps the
 * document, each page's boxes and every colourant its resources name, and picks the spot inks from
 * those. ImposedPdfBytes makes a new PDF in memory. Each artwork page appears once as a form, and
 * each sheet side gets a page with the pieces placed by reference, marks and a slug on every
 * plate, and a colour bar; the cutting-order pages follow. WriteImposedPdf stores those bytes in a
 * file.
 */
#include "impose/ImposedPdf.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include <sys/stat.h>

#include "base/Files.h"
#include "calc/press/ArtworkFacts.h"

namespace pel {

namespace {

// One page of the artwork as the writer needs it: its object and its boxes.
struct TPageSpace {
    QPDFObjectHandle page;
    TPageBoxes boxes;
};

// Four numbers, as a page box holds them; none otherwise.
std::optional<std::array<double, 4>> Numbers4(QPDFObjectHandle h)
{
    // A page box must be an array of exactly four numbers; any other shape, or an item that is not
    // a number, gives none.
    if (!h.isArray() || h.getArrayNItems() != 4)
        return std::nullopt;
    std::array<double, 4> out{};
    for (int i = 0; i < 4; ++i) {
        QPDFObjectHandle v = h.getArrayItem(i);
        if (!v.isNumber())
            return std::nullopt;
        out[size_t(i)] = v.getNumericValue();
    }
    return out;
}

// Collects content-stream errors while a page is parsed; a damaged stream
// shows up as qpdf warnings or as an exception.
class TNoOp : public QPDFObjectHandle::ParserCallbacks {
public:
    // Objects are ignored: the point is to make qpdf parse the stream, not to use what it holds.
    void handleObject(QPDFObjectHandle) override {}
    void handleEOF() override {}
};

} // namespace

// Holds the opened artwork. The page handles in pages refer to objects of pdf, so pdf must outlive
// them.
struct TArtworkPdf::TImpl {
    QPDF pdf;
    std::vector<TPageSpace> pages;
    // Every colourant name met, as named and in order; SpotInksOf decides
    // which are spots.
    std::vector<std::string> colourants;
    // A colourant's colour space where it was first met: its Separation,
    // or null when that was a DeviceN's.
    std::map<std::string, QPDFObjectHandle> inkSpaces;
    // Indirect resource dictionaries already scanned, across all pages, so shared resources and
    // reference cycles are visited only once.
    std::set<QPDFObjGen> seen;

    void Colour(QPDFObjectHandle cs)
    {
        // Only arrays that start with a family name and have at least one more item are read; a
        // bare name such as /DeviceCMYK names no colourant.
        if (!cs.isArray() || cs.getArrayNItems() < 2 || !cs.getArrayItem(0).isName())
            return;
        const std::string family = cs.getArrayItem(0).getName();
        const auto add = [&](const std::string& name, QPDFObjectHandle space) {
            colourants.push_back(name.substr(1)); // without the name's slash
            // emplace keeps the first space met for a name and ignores later ones, while the name
            // is still added to colourants each time.
            inkSpaces.emplace(colourants.back(), space);
        };
        if (family == "/Separation" && cs.getArrayItem(1).isName()) {
            add(cs.getArrayItem(1).getName(), cs);
        } else if (family == "/DeviceN" && cs.getArrayItem(1).isArray()) {
            QPDFObjectHandle names = cs.getArrayItem(1);
            for (int i = 0; i < names.getArrayNItems(); ++i)
                if (names.getArrayItem(i).isName())
                    add(names.getArrayItem(i).getName(), QPDFObjectHandle::newNull());
        } else if ((family == "/Indexed" || family == "/Pattern") && cs.getArrayNItems() >= 2) {
            // Indexed and Pattern name their base space as the second item; the colourants are
            // those of that base.
            Colour(cs.getArrayItem(1));
        }
    }

    // The colourants named anywhere in a resource dictionary, its forms,
    // images, shadings and patterns included; each dictionary's keys in
    // qpdf's order, by name.
    void Inks(QPDFObjectHandle res, int depth)
    {
        // Depth 12 bounds the walk through nested forms and patterns.
        if (depth > 12 || !res.isDictionary())
            return;
        if (res.isIndirect()) {
            if (seen.count(res.getObjGen()))
                return;
            seen.insert(res.getObjGen());
        }
        for (const char* key : {"/ColorSpace", "/Shading"}) {
            QPDFObjectHandle dict = res.getKey(key);
            if (!dict.isDictionary())
                continue;
            for (const auto& k : dict.getKeys()) {
                QPDFObjectHandle v = dict.getKey(k);
                // A shading may be a stream or a dictionary; either way its colour space is read
                // from the dictionary.
                if (std::strcmp(key, "/Shading") == 0)
                    v = v.isStream() ? v.getDict().getKey("/ColorSpace") : v.getKey("/ColorSpace");
                Colour(v);
            }
        }
        for (const char* key : {"/XObject", "/Pattern"}) {
            QPDFObjectHandle dict = res.getKey(key);
            if (!dict.isDictionary())
                continue;
            for (const auto& k : dict.getKeys()) {
                QPDFObjectHandle x = dict.getKey(k);
                // Forms, images and tiling patterns are streams, and shading patterns are
                // dictionaries. Each is read through its dictionary: an image's colour space, a
                // form's or pattern's resources, and a shading pattern's shading.
                QPDFObjectHandle d = x.isStream() ? x.getDict() : x;
                if (!d.isDictionary())
                    continue;
                Colour(d.getKey("/ColorSpace"));
                Inks(d.getKey("/Resources"), depth + 1);
                QPDFObjectHandle sh = d.getKey("/Shading");
                if (sh.isStream())
                    sh = sh.getDict();
                if (sh.isDictionary())
                    Colour(sh.getKey("/ColorSpace"));
            }
        }
    }
};

TArtworkPdf::TArtworkPdf(const std::string& path) : impl_(std::make_unique<TImpl>())
{
    // Every refusal carries the fault and the path, plus a detail only where one is given.
    const auto refused = [&](TArtworkFault fault, const std::string& detail = "") {
        return EImposeRefused(ArtworkRefusal(fault, path, detail));
    };
    struct stat st;
    // When stat fails, the refusal carries the system's reason, as for a missing file.
    if (::stat(path.c_str(), &st) != 0)
        throw refused(TArtworkFault::CannotOpen, std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        throw refused(TArtworkFault::NotAFile);
    std::string head;
    // The first 1024 bytes are read only for a non-empty file within the size limit; otherwise
    // head stays empty and ArtworkHeadFault judges by the size.
    if (st.st_size > 0 && st.st_size <= kArtworkMostBytes) {
        std::ifstream in(path, std::ios::binary);
        char bytes[1024] = {};
        in.read(bytes, sizeof bytes);
        // A short read that reached the end of the file is fine; any other failed read is refused.
        if (!in && !in.eof())
            throw refused(TArtworkFault::Unreadable);
        head.assign(bytes, size_t(in.gcount()));
    }
    if (const std::optional<TArtworkFault> fault = ArtworkHeadFault(st.st_size, head))
        throw refused(*fault);
    const std::string damaged = ArtworkRefusal(TArtworkFault::Damaged, path);
    QPDF& pdf = impl_->pdf;
    // Warnings are not printed but are still counted; after the pages are read, any warning counts
    // as damage.
    pdf.setSuppressWarnings(true);
    try {
        pdf.processFile(path.c_str());
    } catch (const QPDFExc& e) {
        // A password error means the file is encrypted; any other qpdf or standard exception means
        // it is damaged.
        if (e.getErrorCode() == qpdf_e_password)
            throw refused(TArtworkFault::Encrypted);
        throw EImposeRefused(damaged);
    } catch (const std::exception&) {
        throw EImposeRefused(damaged);
    }
    // A file that opened but is still encrypted is refused as well.
    if (pdf.isEncrypted())
        throw refused(TArtworkFault::Encrypted);
    try {
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            TPageSpace s;
            s.page = page.getObjectHandle();
            // UserUnit is read from the page itself and used only when it is positive; otherwise
            // the boxes keep their default unit.
            QPDFObjectHandle unit = s.page.getKey("/UserUnit");
            if (unit.isNumber() && unit.getNumericValue() > 0)
                s.boxes.unit = unit.getNumericValue();
            // Rotate, MediaBox and Resources are inherited from parent page nodes; getAttribute
            // with false copies nothing into the page.
            QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
            if (rotate.isNumber())
                s.boxes.rotate = int(std::lround(rotate.getNumericValue()));
            // A page without a four-number MediaBox is refused as damaged.
            const auto media = Numbers4(page.getAttribute("/MediaBox", false));
            if (!media)
                throw EImposeRefused(damaged);
            s.boxes.media = *media;
            // Trim and bleed boxes are read from the page only, and either may be absent.
            s.boxes.trim = Numbers4(s.page.getKey("/TrimBox"));
            s.boxes.bleed = Numbers4(s.page.getKey("/BleedBox"));
            // ArtworkPageOf turns the boxes into the page's facts and is given damaged as the
            // refusal text it may use.
            facts_.pages.push_back(ArtworkPageOf(s.boxes, damaged));
            impl_->Inks(page.getAttribute("/Resources", false), 0);
            TNoOp noop;
            // Parsing every content stream brings out damage there, as an exception or a warning,
            // before the artwork is accepted.
            page.parseContents(&noop);
            impl_->pages.push_back(s);
        }
    } catch (const EImposeRefused&) {
        throw;
    } catch (const std::exception&) {
        throw EImposeRefused(damaged);
    }
    if (pdf.anyWarnings())
        throw EImposeRefused(damaged);
    // The spot inks are chosen from the colourants met on all pages.
    facts_.spotInks = SpotInksOf(impl_->colourants);
}

TArtworkPdf::~TArtworkPdf() = default;

namespace {

std::string Pt(double mm)
{
    // Converts millimetres to PDF points.
    return PdfNumber(mm * kPointsPerMm);
}

// UTF-8 to the UTF-16BE hex string the Japanese CMap reads.
std::string Utf16Hex(const std::string& text)
{
    std::string out = "<";
    const auto put = [&](uint32_t u) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04X", unsigned(u));
        out += buf;
    };
    // Each character is decoded by its lead byte, without checking the continuation bytes, and a
    // lead byte too near the end is written as its own value. For example, あ is E3 81 82, which
    // gives 0x3042 and "<3042>".
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t cp = c;
        size_t len = 1;
        if (c >= 0xf0 && i + 3 < text.size()) {
            cp = ((c & 0x07) << 18) | ((text[i + 1] & 0x3f) << 12) | ((text[i + 2] & 0x3f) << 6) |
                 (text[i + 3] & 0x3f);
            len = 4;
        } else if (c >= 0xe0 && i + 2 < text.size()) {
            cp = ((c & 0x0f) << 12) | ((text[i + 1] & 0x3f) << 6) | (text[i + 2] & 0x3f);
            len = 3;
        } else if (c >= 0xc0 && i + 1 < text.size()) {
            cp = ((c & 0x1f) << 6) | (text[i + 1] & 0x3f);
            len = 2;
        }
        // A code point above 0xFFFF becomes a surrogate pair: U+20B9F minus 0x10000 is 0x10B9F,
        // which gives D842 followed by DF9F.
        if (cp > 0xffff) {
            cp -= 0x10000;
            put(0xd800 + (cp >> 10));
            put(0xdc00 + (cp & 0x3ff));
        } else {
            put(cp);
        }
        i += len;
    }
    return out + ">";
}

// Japanese text in a standard CID font by reference: the slug and the
// cutting order are the system's texts, not the artwork, and a Japanese
// face of every platemaking RIP and viewer stands in for it.
QPDFObjectHandle JapaneseFont(QPDF& out)
{
    // Called once per output file; the one indirect font object is shared by every page as /F1.
    return out.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /Type0 /BaseFont /HeiseiKakuGo-W5 /Encoding /UniJIS-UCS2-H"
        " /DescendantFonts [ << /Type /Font /Subtype /CIDFontType0 /BaseFont /HeiseiKakuGo-W5"
        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >>"
        " /FontDescriptor << /Type /FontDescriptor /FontName /HeiseiKakuGo-W5 /Flags 4"
        " /FontBBox [-92 -250 1010 922] /ItalicAngle 0 /Ascent 880 /Descent -120 /CapHeight 737 /StemV 114 >>"
        " /DW 1000 /W [1 95 500] >> ] >>"));
}

std::string Text(double xMm, double yMm, double sizeMm, const std::string& text)
{
    // Size and position are given in millimetres; the text goes out as UTF-16BE hex, which the
    // font's encoding reads.
    return "BT /F1 " + Pt(sizeMm) + " Tf " + Pt(xMm) + " " + Pt(yMm) + " Td " + Utf16Hex(text) + " Tj ET\n";
}

// The matrix that puts the artwork's trim box, turned by the placement,
// on the finished box.
std::string PlacementMatrix(const TPageSpace& s, const TPiecePlacement& p)
{
    std::string out;
    // PlacementMatrixOf's values, separated by spaces, then cm to concatenate them onto the
    // current matrix.
    for (double v : PlacementMatrixOf(s.boxes, p))
        out += PdfNumber(v) + " ";
    return out + "cm";
}

std::string Fill(const std::string& ink, const std::map<std::string, std::string>& spotNames)
{
    // Process inks fill in DeviceCMYK at the full tint of that one ink.
    if (ink == "Cyan")
        return "1 0 0 0 k";
    if (ink == "Magenta")
        return "0 1 0 0 k";
    if (ink == "Yellow")
        return "0 0 1 0 k";
    if (ink == "Black")
        return "0 0 0 1 k";
    // Any other ink must be a spot ink given a space in ImposedPdfBytes; at() throws
    // std::out_of_range for an ink without one.
    return "/" + spotNames.at(ink) + " cs 1 scn";
}

} // namespace

std::string ImposedPdfBytes(const TArtworkPdf& artwork, const TImposition& imp)
{
    TArtworkPdf::TImpl& art = artwork.Impl();
    QPDF out;
    // The output starts as an empty document, and objects are brought over from the artwork with
    // copyForeignObject.
    out.emptyPDF();
    out.setSuppressWarnings(true);

    // Each artwork page once, as a form XObject that keeps its bleed (its
    // box the MediaBox, not the trim qpdf would give it).
    std::vector<QPDFObjectHandle> forms;
    for (const TPageSpace& s : art.pages) {
        // false gives the form no transformation of its own for the page's rotation or user unit.
        QPDFObjectHandle fo = QPDFPageObjectHelper(s.page).getFormXObjectForPage(false);
        std::array<double, 4> media = s.boxes.media;
        NormaliseBox(media);
        fo.getDict().replaceKey("/BBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                                             media[0], media[1], media[2], media[3])));
        // Copying brings the form and everything it refers to into out; forms[i] matches
        // art.pages[i], so /Fx i names page i.
        forms.push_back(out.copyForeignObject(fo));
    }
    QPDFObjectHandle intents = art.pdf.getRoot().getKey("/OutputIntents");
    // A direct array is first made indirect in the artwork, because copyForeignObject copies
    // indirect objects.
    if (intents.isArray())
        out.getRoot().replaceKey(
            "/OutputIntents",
            out.copyForeignObject(intents.isIndirect() ? intents : art.pdf.makeIndirectObject(intents)));

    // The registration colour: every plate.
    QPDFObjectHandle all =
        out.makeIndirectObject(QPDFObjectHandle::parse("[/Separation /All /DeviceCMYK << /FunctionType 2 "
                                                       "/Domain [0 1] /C0 [0 0 0 0] /C1 [1 1 1 1] /N 1 >>]"));
    QPDFObjectHandle font = JapaneseFont(out);
    // The spot colours' own spaces, for their patches; a spot known only
    // through DeviceN gets a plain one.
    std::map<std::string, std::string> spotNames;
    QPDFObjectHandle colourSpaces = QPDFObjectHandle::newDictionary();
    colourSpaces.replaceKey("/CSAll", all);
    // The spot spaces are named CS0, CS1 and so on, in the order of spotInks.
    int n = 0;
    for (const std::string& ink : artwork.Facts().spotInks) {
        const std::string name = "CS" + std::to_string(n++);
        // A Separation found in the artwork is copied as it is. A null space, recorded from a
        // DeviceN, gets a new Separation under the ink's name with a fixed CMYK alternate.
        QPDFObjectHandle cs = art.inkSpaces.at(ink);
        if (cs.isArray())
            cs = out.copyForeignObject(cs.isIndirect() ? cs : art.pdf.makeIndirectObject(cs));
        else
            cs = out.makeIndirectObject(QPDFObjectHandle::parse(
                "[/Separation " + QPDFObjectHandle::newName("/" + ink).unparse() +
                " /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.3 0.9 0.1] /N 1 >>]"));
        colourSpaces.replaceKey("/" + name, cs);
        spotNames[ink] = name;
    }

    // Every page shares the same colour space dictionary and font, and only sheet pages list the
    // forms. The media box and trim box both cover the whole page, converted from millimetres.
    const auto addPage = [&](double wMm, double hMm, const std::string& content, bool withForms) {
        QPDFObjectHandle res = QPDFObjectHandle::newDictionary();
        QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
        if (withForms)
            for (size_t i = 0; i < forms.size(); ++i)
                xobjects.replaceKey("/Fx" + std::to_string(i), forms[i]);
        res.replaceKey("/XObject", xobjects);
        res.replaceKey("/ColorSpace", colourSpaces);
        res.replaceKey("/Font", QPDFObjectHandle::parse("<< >>"));
        res.getKey("/Font").replaceKey("/F1", font);
        QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        const auto box = QPDFObjectHandle::newArray(
            QPDFObjectHandle::Rectangle(0, 0, wMm * kPointsPerMm, hMm * kPointsPerMm));
        page.replaceKey("/MediaBox", box);
        page.replaceKey("/TrimBox", box);
        page.replaceKey("/Resources", res);
        page.replaceKey("/Contents", out.newStream(content));
        // With false, addPage appends the page at the end, so pages keep the order in which they
        // are made.
        QPDFPageDocumentHelper(out).addPage(QPDFPageObjectHelper(out.makeIndirectObject(page)), false);
    };

    // One page per sheet side, in the order of imp.sides; the cutting-order pages come after them.
    for (const TSheetSide& side : imp.sides) {
        std::ostringstream c;
        // The artwork: one form, placed by reference at every position.
        for (const TPiecePlacement& p : side.placements) {
            // Each piece is clipped to its own rectangle before its matrix is applied; q and Q
            // keep the clip and the matrix from reaching the next piece.
            c << "q " << Pt(p.clip.x) << " " << Pt(p.clip.y) << " " << Pt(p.clip.width) << " "
              << Pt(p.clip.height) << " re W n " << PlacementMatrix(art.pages[p.page], p) << " /Fx" << p.page
              << " Do Q\n";
        }
        // Marks: hairlines on every plate.
        c << "q /CSAll CS 1 SCN 0.25 w 0 J\n";
        // Marks are stroked 0.25 pt wide with butt caps, in the All separation at full tint, so
        // every plate carries them.
        for (const TMark& m : side.marks)
            c << Pt(m.x1) << " " << Pt(m.y1) << " m " << Pt(m.x2) << " " << Pt(m.y2) << " l S\n";
        c << "Q\n";
        // Each colour bar patch is filled in its own ink.
        for (const TPatch& patch : side.bar)
            c << "q " << Fill(patch.ink, spotNames) << " " << Pt(patch.box.x) << " " << Pt(patch.box.y) << " "
              << Pt(patch.box.width) << " " << Pt(patch.box.height) << " re f Q\n";
        // The slug is written only when it has a box, and is filled in the All separation.
        if (side.slugBox.width > 0)
            c << "q /CSAll cs 1 scn "
              << Text(side.slugBox.x, SlugBaseline(side.slugBox), side.slugBox.height, side.slug) << "Q\n";
        addPage(imp.width, imp.height, c.str(), true);
    }

    // The cutting order on A4 pages.
    for (const TTextPage& page : CutOrderPages(imp)) {
        std::ostringstream c;
        // The cutting-order text is set in black only.
        c << "q 0 0 0 1 k\n";
        for (const TTextLine& line : page.lines)
            c << Text(line.x, line.y, page.size, line.text);
        c << "Q\n";
        addPage(page.width, page.height, c.str(), false);
    }

    QPDFWriter w(out);
    w.setOutputMemory();
    // With a deterministic ID, the same input always gives the same bytes.
    w.setDeterministicID(true);
    // Objects are packed into object streams.
    w.setObjectStreamMode(qpdf_o_generate);
    w.write();
    std::shared_ptr<Buffer> buf = w.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buf->getBuffer()), buf->getSize());
}

void WriteImposedPdf(const std::string& path, const TArtworkPdf& artwork, const TImposition& imposition)
{
    // The whole file is built in memory first, so a failure while building leaves the target file
    // untouched.
    const std::string bytes = ImposedPdfBytes(artwork, imposition);
    // A failed replace is reported with the path and the text of strerror(errno).
    if (!ReplaceFile(path, bytes))
        throw Error("'" + path + "' に書き込めません: " + std::strerror(errno));
}

} // namespace pel
