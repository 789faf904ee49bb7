// The imposed PDF: bad artwork refused with nothing written, the sheet
// checked by qpdf, rendered by pdftoppm and compared at every piece with
// the artwork rendered alone; the tool's --impose and its cutting order.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "../calc/CalcProcess.h"
#include "Artwork.h"
#include "calc/press/ArtworkFacts.h"
#include "impose/ImposedPdf.h"

namespace pel {
namespace {

using test::ArtPage;
using test::MakeArtwork;
using test::TempDir;

constexpr int kPxPerMm = 2; // renders at 50.8 dpi

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const { return &rgb[(size_t(y) * w + x) * 3]; }
};

bool Shell(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

// One page rendered, read back from pdftoppm's PPM.
Image Render(const std::string& pdf, int page, const std::string& prefix)
{
    const std::string cmd = "pdftoppm -r " + std::to_string(kPxPerMm * 25.4) + " -f " + std::to_string(page) +
                            " -l " + std::to_string(page) + " -singlefile '" + pdf + "' '" + prefix + "'";
    Image img;
    if (!Shell(cmd))
        return img;
    std::ifstream in(prefix + ".ppm", std::ios::binary);
    std::string magic;
    int max = 0;
    in >> magic >> img.w >> img.h >> max;
    in.get();
    img.rgb.resize(size_t(img.w) * img.h * 3);
    in.read(reinterpret_cast<char*>(img.rgb.data()), std::streamsize(img.rgb.size()));
    return img;
}

// The part of a render in a box given in mm from the page's bottom-left.
Image Crop(const Image& page, double pageHeightMm, const TMmBox& box)
{
    Image out;
    const int x0 = int(std::lround(box.x * kPxPerMm));
    const int y0 = int(std::lround((pageHeightMm - box.y - box.height) * kPxPerMm));
    out.w = int(std::lround(box.width * kPxPerMm));
    out.h = int(std::lround(box.height * kPxPerMm));
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            const int sx = std::clamp(x0 + x, 0, page.w - 1), sy = std::clamp(y0 + y, 0, page.h - 1);
            out.rgb.insert(out.rgb.end(), page.At(sx, sy), page.At(sx, sy) + 3);
        }
    return out;
}

// The image turned counterclockwise by a quarter, as often as the turn says.
Image Turn(Image img, int rotation)
{
    for (int q = 0; q < rotation / 90; ++q) {
        Image t;
        t.w = img.h;
        t.h = img.w;
        t.rgb.resize(img.rgb.size());
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x)
                std::copy_n(img.At(x, y), 3, &t.rgb[(size_t(img.w - 1 - x) * t.w + y) * 3]);
        img = std::move(t);
    }
    return img;
}

// Mean difference per channel, away from a 1 mm border where edges blur.
double Difference(const Image& a, const Image& b)
{
    if (a.w != b.w || a.h != b.h || a.w <= 4 * kPxPerMm)
        return 255;
    double sum = 0;
    int n = 0;
    for (int y = kPxPerMm; y < a.h - kPxPerMm; ++y)
        for (int x = kPxPerMm; x < a.w - kPxPerMm; ++x)
            for (int c = 0; c < 3; ++c, ++n)
                sum += std::abs(int(a.At(x, y)[c]) - int(b.At(x, y)[c]));
    return sum / n;
}

bool White(const Image& page, double pageHeightMm, double xMm, double yMm)
{
    const unsigned char* p = page.At(int(xMm * kPxPerMm), int((pageHeightMm - yMm) * kPxPerMm));
    return p[0] > 245 && p[1] > 245 && p[2] > 245;
}

// B 八才 with two rows: upright cards, and cards across the right (the
// best layout's turned ones).
TLayoutDrawing Layout()
{
    TLayoutDrawing d;
    d.block = 16;
    d.caption = "B判 八才";
    d.cutWidth = 376;
    d.cutHeight = 255;
    d.gripper = 12;
    d.tail = 5;
    d.trim = 3;
    d.gap = 3;
    d.usable = {3, 15, 370, 232};
    for (int c = 0; c < 3; ++c)
        d.pieces.push_back({{c * 93, 0, 90, 55}, false});
    for (int c = 0; c < 2; ++c)
        d.pieces.push_back({{c * 93, 58, 90, 55}, false});
    for (int r = 0; r < 2; ++r)
        d.pieces.push_back({{279, r * 93, 55, 90}, true});
    return d;
}

TImposeJob Job(TImposeMethod method)
{
    TImposeJob job;
    job.pieceWidth = 90;
    job.pieceHeight = 55;
    job.method = method;
    job.title = "90×55 mm 1000部";
    job.date = "2026-12-17";
    return job;
}

class ImposedPdf : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(ImposedPdf, EveryPieceShowsTheArtworkTurnedAndClipped)
{
    struct Case {
        const char* name;
        std::vector<ArtPage> pages;
        TImposeMethod method;
    };
    ArtPage plain;
    ArtPage rotated;
    rotated.rotate = 90;
    ArtPage noBoxes;
    noBoxes.trimBox = false;
    ArtPage back;
    back.cyan = 0;
    back.rotate = 270;
    const Case cases[] = {
        {"trim and bleed boxes", {plain}, TImposeMethod::OneSided},
        {"a page with /Rotate 90", {rotated}, TImposeMethod::OneSided},
        {"no TrimBox: the MediaBox", {noBoxes}, TImposeMethod::OneSided},
        {"表裏別版 with a rotated back", {plain, back}, TImposeMethod::Sheetwise},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string art = dir.File("art.pdf"), sheet = dir.File("sheet.pdf");
        MakeArtwork(art, c.pages);
        const TArtworkPdf artwork(art);
        const TImposition imp = Impose({Layout(), std::nullopt}, artwork.Facts(), Job(c.method), {});
        WriteImposedPdf(sheet, artwork, imp);
        ASSERT_TRUE(Shell("qpdf --check '" + sheet + "' > /dev/null"));
        // The artwork alone, cut at its finished size.
        std::vector<Image> alone;
        for (size_t p = 0; p < c.pages.size(); ++p) {
            const ArtPage& a = c.pages[p];
            const double b = a.trimBox ? a.bleed : 0;
            const Image page = Render(art, int(p) + 1, dir.File("alone"));
            alone.push_back(Crop(page, a.height + 2 * b, {b, b, a.width, a.height}));
        }
        for (size_t s = 0; s < imp.sides.size(); ++s) {
            const Image page = Render(sheet, int(s) + 1, dir.File("side"));
            ASSERT_NEAR(page.w, 376 * kPxPerMm, 1);
            for (const TPiecePlacement& p : imp.sides[s].placements) {
                const Image piece = Crop(page, imp.height, p.finished);
                EXPECT_LT(Difference(piece, Turn(alone[p.page], p.rotation)), 5)
                    << "side " << s << " at " << p.finished.x << "," << p.finished.y;
                // The test tells the turns apart.
                EXPECT_GT(Difference(piece, Turn(alone[p.page], (p.rotation + 180) % 360)), 10);
            }
        }
        // Bleed: the outer bleed shows to the BleedBox and stops there; the
        // gap between neighbours is covered by their halves.
        const Image front = Render(sheet, 1, dir.File("front"));
        const TPiecePlacement& topLeft = imp.sides[0].placements[3];
        const double midX = topLeft.finished.x + 30, top = topLeft.finished.y + topLeft.finished.height;
        const bool bleeds = c.pages[0].trimBox;
        EXPECT_EQ(White(front, imp.height, midX, top + 2), !bleeds);
        EXPECT_TRUE(White(front, imp.height, midX, top + 4));
        const TPiecePlacement& first = imp.sides[0].placements[0];
        EXPECT_EQ(White(front, imp.height, first.finished.x + 91.5, first.finished.y + 30), !bleeds);
    }
}

TEST_F(ImposedPdf, ArtworkGoesInOnceAndEachPositionCostsLittle)
{
    const std::string art = dir.File("art.pdf");
    ArtPage spot;
    spot.spot = true;
    MakeArtwork(art, {spot});
    const TArtworkPdf artwork(art);
    EXPECT_EQ(artwork.Facts().spotInks, std::vector<std::string>{"Gold"});
    const auto size = [&](int pieces) {
        TLayoutDrawing d = Layout();
        d.pieces.erase(d.pieces.begin() + pieces, d.pieces.end());
        return ImposedPdfBytes(artwork,
                               Impose({d, std::nullopt}, artwork.Facts(), Job(TImposeMethod::OneSided), {}))
            .size();
    };
    const size_t two = size(2), seven = size(7);
    // A placement is a clip and a matrix (plus its marks): well under 300
    // bytes compressed, whatever the artwork holds.
    EXPECT_LT(seven - two, 5u * 300) << two << " " << seven;
    const std::string bytes = ImposedPdfBytes(
        artwork, Impose({Layout(), std::nullopt}, artwork.Facts(), Job(TImposeMethod::OneSided), {}));
    // The artwork's content stream appears once: its text is in one object.
    const std::string sheet = dir.File("sheet.pdf");
    std::ofstream(sheet, std::ios::binary) << bytes;
    ASSERT_TRUE(Shell("qpdf --qdf --object-streams=disable '" + sheet + "' '" + dir.File("qdf.pdf") + "'"));
    const std::string qdf = test::ReadFileBytes(dir.File("qdf.pdf"));
    size_t count = 0;
    for (size_t at = qdf.find("(Pelminar) Tj"); at != std::string::npos;
         at = qdf.find("(Pelminar) Tj", at + 1))
        ++count;
    EXPECT_EQ(count, 1u);
    EXPECT_NE(qdf.find("/Separation\n  /All"), std::string::npos);
    EXPECT_NE(qdf.find("/Gold"), std::string::npos);
}

// The reader hands the core every Separation and DeviceN colourant of the
// page's colour spaces (keys by name), forms and patterns, Indexed bases
// included; the bar gets a colour space for each spot, from the artwork's
// Separation or a plain one for a spot met first in a DeviceN.
TEST_F(ImposedPdf, TheSpotsAreTheColourantsTheArtworkNames)
{
    const std::string art = dir.File("inks.pdf");
    {
        QPDF pdf;
        pdf.emptyPDF();
        const std::string tint =
            " /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.2 0.8 0.2] "
            "/N 1 >>]";
        QPDFObjectHandle form = pdf.newStream("");
        form.replaceDict(QPDFObjectHandle::parse("<< /Type /XObject /Subtype /Form /BBox [0 0 10 10]"
                                                 " /Resources << /ColorSpace << /W [/Separation /White" +
                                                 tint + " >> >> >>"));
        QPDFObjectHandle page = QPDFObjectHandle::parse(
            "<< /Type /Page /MediaBox [0 0 255.118 155.906] /Resources <<"
            " /ColorSpace << /Z [/Separation /Silver" +
            tint + " /A [/DeviceN [/Cyan /Copper /Silver]" + tint + " /M [/Separation /All" + tint +
            " /N [/Indexed [/Separation /None" + tint +
            " 1 <00FF>]"
            " /G [/Separation /Gold" +
            tint +
            " >>"
            " /Pattern << /P << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace [/Separation /Varnish" +
            tint +
            " /Coords [0 0 1 0] /Function << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >> >> >>"
            " >> >>");
        page.getKey("/Resources").replaceKey("/XObject", QPDFObjectHandle::parse("<< >>"));
        page.getKey("/Resources").getKey("/XObject").replaceKey("/F", form);
        page.replaceKey("/Contents", pdf.newStream("q /F Do Q\n"));
        QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
        QPDFWriter w(pdf, art.c_str());
        w.write();
    }
    const TArtworkPdf artwork(art);
    EXPECT_EQ(artwork.Facts().spotInks,
              (std::vector<std::string>{"Copper", "Silver", "Gold", "White", "Varnish"}));
    const TImposition imp =
        Impose({Layout(), std::nullopt}, artwork.Facts(), Job(TImposeMethod::OneSided), {});
    const std::string bytes = ImposedPdfBytes(artwork, imp);
    QPDF sheet;
    sheet.processMemoryFile("sheet.pdf", bytes.data(), bytes.size());
    QPDFObjectHandle spaces = QPDFPageDocumentHelper(sheet)
                                  .getAllPages()
                                  .at(0)
                                  .getObjectHandle()
                                  .getKey("/Resources")
                                  .getKey("/ColorSpace");
    // Each spot's space: its name, and whether it is the artwork's own
    // (its tint) or the plain one.
    std::vector<std::string> bar;
    for (int n = 0; spaces.hasKey("/CS" + std::to_string(n)); ++n) {
        QPDFObjectHandle cs = spaces.getKey("/CS" + std::to_string(n));
        const bool own = cs.getArrayItem(3).getKey("/C1").unparse() == "[ 0 0.2 0.8 0.2 ]";
        bar.push_back(cs.getArrayItem(1).getName() + (own ? " own" : " plain"));
    }
    EXPECT_EQ(bar, (std::vector<std::string>{"/Copper plain", "/Silver plain", "/Gold own", "/White own",
                                             "/Varnish own"}));
}

TEST_F(ImposedPdf, BadArtworkIsRefusedInJapanese)
{
    const std::string good = dir.File("good.pdf");
    MakeArtwork(good, {ArtPage{}});
    const std::string bytes = test::ReadFileBytes(good);
    std::ofstream(dir.File("text.pdf")) << "hello, this is not a PDF\n";
    std::ofstream(dir.File("empty.pdf"));
    std::ofstream(dir.File("cut.pdf"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    std::string broken = bytes;
    broken.replace(broken.find("stream") + 8, 6, "\xff\xfe\x00garb");
    std::ofstream(dir.File("garbled.pdf"), std::ios::binary) << broken;
    ASSERT_TRUE(Shell("qpdf --encrypt user owner 256 -- '" + good + "' '" + dir.File("locked.pdf") + "'"));
    ASSERT_EQ(::truncate((std::ofstream(dir.File("huge.pdf")) << "%PDF-1.7\n", dir.File("huge.pdf")).c_str(),
                         kArtworkMostBytes + 1),
              0);
    ::mkdir(dir.File("folder.pdf").c_str(), 0700);
    struct Case {
        const char* file;
        const char* says;
    };
    const Case cases[] = {
        {"missing.pdf", "' を開けません: No such file or directory"},
        {"folder.pdf", "' はファイルではありません"},
        {"text.pdf", "' は PDF ではありません"},
        {"empty.pdf", "' は空のファイルです"},
        {"cut.pdf", "' の PDF は壊れています"},
        {"garbled.pdf", "' の PDF は壊れています"},
        {"locked.pdf", "' の PDF は暗号化されています (パスワードを外してください)"},
        {"huge.pdf", "' は 200 MB を超えています"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir.File(c.file);
        try {
            TArtworkPdf art(path);
            ADD_FAILURE() << "read";
        } catch (const EImposeRefused& e) {
            EXPECT_EQ(e.what(), "原稿 '" + path + c.says);
        }
    }
}

TEST_F(ImposedPdf, ToolWritesTheSheetOrNothing)
{
    const std::string art = dir.File("art.pdf"), sheet = dir.File("sheet.pdf");
    MakeArtwork(art, {ArtPage{}});
    const auto ok =
        test::RunCalcProcess(dir, {"--json", "--best", "--impose", art, "--out", sheet, "90", "55", "1000"});
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_TRUE(Shell("qpdf --check '" + sheet + "' > /dev/null"));
    EXPECT_NE(ok.out.find("\"cuts\": {\n    \"grid\": [\n      {\"part\": 0, \"knife\": "),
              std::string::npos);
    EXPECT_NE(ok.out.find("\"best\": ["), std::string::npos);

    // A card of another size: refused, exit 6, nothing written.
    const std::string other = dir.File("other.pdf");
    const auto refused = test::RunCalcProcess(dir, {"--impose", art, "--out", other, "91", "55", "1000"});
    EXPECT_EQ(refused.status, 6);
    EXPECT_NE(refused.err.find("仕事のサイズ 91 × 55 mm と合いません"), std::string::npos) << refused.err;
    EXPECT_NE(access(other.c_str(), F_OK), 0);
    // A folder that does not exist: an error, and no file.
    const auto unwritable =
        test::RunCalcProcess(dir, {"--impose", art, "--out", dir.File("no/such.pdf"), "90", "55", "1000"});
    EXPECT_EQ(unwritable.status, 3);
    EXPECT_NE(unwritable.err.find("に書き込めません"), std::string::npos) << unwritable.err;
    // A turn the layout does not allow says why.
    MakeArtwork(art, {ArtPage{}, ArtPage{}});
    const auto turn = test::RunCalcProcess(dir, {"--impose", art, "--out", other, "--impose-method", "turn",
                                                 "--block", "16", "90", "55", "1000"});
    if (turn.status == 6) {
        EXPECT_NE(turn.err.find("打ち返しできません"), std::string::npos) << turn.err;
    } else {
        EXPECT_EQ(turn.status, 0) << turn.err;
    }
}

// The press sheet's pages of an imposed PDF: those not A4 (the cutting
// order's), as pdfinfo reads their sizes.
int SheetPages(const std::string& pdf, const TempDir& dir)
{
    const std::string sizes = dir.File("sizes");
    if (!Shell("pdfinfo -f 1 -l 99 '" + pdf + "' | grep '^Page .* size:' > '" + sizes + "'"))
        return -1;
    std::istringstream lines(test::ReadFileBytes(sizes));
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line.find("595.276 x 841.89") == std::string::npos;
    return count;
}

// The grid quote's 打ち返し of a block in --json --quote's output.
bool QuoteTurned(const std::string& json, int block)
{
    const size_t at = json.find("{\"block\": " + std::to_string(block) + ",");
    const size_t quote = json.find("\"machine\": ", at);
    const size_t turned = json.find("\"turned\": ", quote);
    EXPECT_NE(turned, std::string::npos);
    return json.compare(turned + 10, 4, "true") == 0;
}

TEST_F(ImposedPdf, ToolImposesAsTheJobsColoursAndSidesAndItsQuoteSay)
{
    const std::string ini = dir.File("Pelminar.ini");
    test::WriteEmptyFile(ini);
    test::KeyValues keys = test::WorkedExampleSettings();
    const test::KeyValues shop = {
        {"Mitsumori/renryo2", "60"}, {"Mitsumori/tanka2", "190"}, {"Press1/name", "全判機"},
        {"Press1/width", "1100"},    {"Press1/height", "800"},    {"Press1/plate", "5000"},
        {"Press1/base", "12000"},    {"Press1/run", "2500"},      {"Press1/spoilage", "30"},
        {"Quote/cutBase", "1500"},   {"Quote/cutPerCut", "20"},   {"QuoteJob/back", "4"}};
    keys.insert(keys.end(), shop.begin(), shop.end());
    test::WriteSettings(ini, keys);
    const std::string art = dir.File("art.pdf"), sheet = dir.File("sheet.pdf");
    MakeArtwork(art, {ArtPage{}, ArtPage{}});
    const auto impose = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--settings", ini, "--impose", art, "--out", sheet});
        args.insert(args.end(), {"90", "55", "3000"});
        return test::RunCalcProcess(dir, args);
    };
    // The stored 4/4 and the cheaper of the two: each B判 block as its quote
    // chose, a sheet page per side (one for 打ち返し).
    std::set<bool> seen;
    for (int block = 5; block <= 8; ++block) {
        SCOPED_TRACE(block);
        const auto run = impose({"--json", "--quote", "--block", std::to_string(block)});
        ASSERT_EQ(run.status, 0) << run.err;
        const bool turned = QuoteTurned(run.out, block);
        seen.insert(turned);
        EXPECT_EQ(SheetPages(sheet, dir), turned ? 1 : 2);
    }
    EXPECT_EQ(seen.size(), 2u) << "the blocks should try both methods";
    // 表裏別版 asked for, and the override over it.
    EXPECT_EQ((impose({"--two-sided", "sheetwise", "--block", "8"}).status), 0);
    EXPECT_EQ(SheetPages(sheet, dir), 2);
    EXPECT_EQ((impose({"--two-sided", "sheetwise", "--impose-method", "turn", "--block", "8"}).status), 0);
    EXPECT_EQ(SheetPages(sheet, dir), 1);
    // A one-sided job refuses a back; the flags set the job over the stored one.
    const auto oneSided = impose({"--colours", "4/0", "--block", "8"});
    EXPECT_EQ(oneSided.status, 6);
    EXPECT_NE(oneSided.err.find("原稿のページ数が 2 です (片面では 1 ページの PDF が要ります)"),
              std::string::npos)
        << oneSided.err;

    // A spot colour the job counts is not warned of; one it does not is.
    ArtPage gold;
    gold.spot = true;
    MakeArtwork(art, {gold});
    const auto plain = impose({"--colours", "4/0", "--block", "8"});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(plain.err.find("原稿の特色 (Gold) が仕事の特色数 0 を超えています"), std::string::npos)
        << plain.err;
    const auto counted = impose({"--colours", "4+1/0", "--block", "8"});
    EXPECT_EQ(counted.status, 0) << counted.err;
    EXPECT_EQ(counted.err.find("原稿の特色"), std::string::npos) << counted.err;
}

} // namespace
} // namespace pel
