// The picture loader, ApplySkin on the main window, and the colours.
#include "OptionsSupport.h"

#include "options/Colours.h"
#include "app/Skin.h"
#include "base/Errors.h"
#include "platform/Picture.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QStyle>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace {

// Encodes rows given one at a time with libjpeg's compression interface.
QByteArray EncodeRows(int w, int h, int components, J_COLOR_SPACE space,
                      const std::function<const uchar*(int)>& row, bool progressive = false)
{
    // Follows libjpeg's order: the error manager before create, and the colour space before
    // jpeg_set_defaults, since the defaults depend on it. Then come start, the scanlines and
    // finish.
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates the output itself and fills buffer and size by jpeg_finish_compress;
    // the bytes are copied out and the buffer freed below.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    // Quality 95; TRUE forces baseline-compatible quantization tables.
    jpeg_set_quality(&cinfo, 95, TRUE);
    // A progressive scan script makes the frame header an SOF2 marker, which the huge-size test
    // searches for.
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // JSAMPROW is a non-const pointer while the rows given are const, so the const is cast
        // away.
        JSAMPROW r = const_cast<uchar*>(row(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return bytes;
}

QByteArray EncodeJpeg(const QImage& source, bool progressive = false)
{
    // RGB888 gives three bytes per pixel in each scanline, matching the three components and
    // JCS_RGB passed on.
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    return EncodeRows(
        image.width(), image.height(), 3, JCS_RGB, [&](int y) { return image.constScanLine(y); },
        progressive);
}

// Only rows from h/2 down get the pattern. In a 64x48 image that is rows 24 to 47, so pixel (3,3)
// keeps the plain colour the tests check.
QImage Filled(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    // Some detail in the lower half so the scan data is not trivially short.
    for (int y = h / 2; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, y, QColor((x * 37) % 256, (y * 53) % 256, (x * y) % 256));
    return image;
}

// Writes a set of good and bad picture files into a temporary directory that is removed with the
// object.
class Pictures {
public:
    Pictures()
    {
        Write("red.bmp", [] {
            QByteArray b;
            QBuffer buf(&b);
            buf.open(QIODevice::WriteOnly);
            QImage plain(40, 10, QImage::Format_RGB32);
            plain.fill(Qt::red);
            plain.save(&buf, "BMP");
            return b;
        }());
        // The same bytes under a lower-case and an upper-case extension; both are expected to
        // load.
        const QByteArray jpeg = EncodeJpeg(Filled(64, 48, QColor(0, 0, 255)));
        Write("blue.jpg", jpeg);
        Write("blue.JPEG", jpeg);
        QByteArray damaged = jpeg;
        // A marker that has no place in the scan data, just before its end.
        damaged.replace(damaged.size() - 64, 2, QByteArray("\xFF\xC4", 2));
        Write("damaged.jpg", damaged);
        Write("truncated.jpg", jpeg.left(jpeg.size() * 2 / 3));
        Write("text.jpg", "this is no picture");
        Write("empty.jpg", "");
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        // A valid PNG, which the loader is expected to refuse.
        Filled(8, 8, Qt::green).save(&buf, "PNG");
        Write("green.png", png);
        // A directory and a named pipe carrying picture names; neither is a regular file.
        QDir(dir_.path()).mkdir("folder.bmp");
        ::mkfifo(Path("pipe.jpg").toLocal8Bit().constData(), 0600);
    }

    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

private:
    void Write(const char* name, const QByteArray& bytes)
    {
        QFile f(Path(name));
        // ASSERT_TRUE in a void function returns only from Write, so the constructor goes on to
        // the next file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir_;
};

TEST(PictureLoader, LoadsBitmapsAndJpegsAndRefusesEverythingElse)
{
    Pictures pics;
    struct Case {
        const char* name;
        bool loads;
    };
    const Case cases[] = {
        {"red.bmp", true},        {"blue.jpg", true},  {"blue.JPEG", true},    {"damaged.jpg", false},
        {"truncated.jpg", false}, {"text.jpg", false}, {"empty.jpg", false},   {"green.png", false},
        {"folder.bmp", false},    {"pipe.jpg", false}, {"missing.bmp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = pics.Path(c.name);
        if (c.loads) {
            const QPixmap pm = pel::LoadPicture(path);
            EXPECT_FALSE(pm.isNull());
        } else {
            // A refusal must come as EInvalidGraphic naming the path; another exception type would
            // escape the catch and fail the test.
            try {
                pel::LoadPicture(path);
                ADD_FAILURE() << "loaded";
            } catch (const pel::EInvalidGraphic& e) {
                EXPECT_NE(std::string(e.what()).find(path.toStdString()), std::string::npos);
            }
        }
    }
    // Lossy coding moves colours a little, so pure blue is checked as near 0 and above 235 rather
    // than exact.
    const QImage jpeg = pel::LoadPicture(pics.Path("blue.jpg")).toImage();
    EXPECT_EQ(jpeg.size(), QSize(64, 48));
    EXPECT_LT(jpeg.pixelColor(3, 3).red(), 20);
    EXPECT_GT(jpeg.pixelColor(3, 3).blue(), 235);
    EXPECT_LT(jpeg.pixelColor(3, 3).green(), 20);
    // Only regular files count as present.
    EXPECT_TRUE(pel::PictureFileExists(pics.Path("red.bmp")));
    EXPECT_FALSE(pel::PictureFileExists(pics.Path("folder.bmp")));
    EXPECT_FALSE(pel::PictureFileExists(pics.Path("pipe.jpg")));
}

TEST(PictureLoader, AHugeSizeInAJpegHeaderIsRefusedBeforeDecoding)
{
    // A few hundred bytes whose header claims 65000 x 65000 pixels: decoding
    // the scans of such a progressive file would hold the program for seconds.
    QByteArray jpeg = EncodeJpeg(Filled(16, 16, Qt::blue), true);
    // The SOF2 marker must be found after the start of the file, as the assert requires.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC2", 2));
    ASSERT_GT(sof, 0);
    // Offsets 5 to 8 past the marker skip the two length bytes and the precision byte. 65000 is
    // written as 253 then 232, and 253*256+232 = 65000.
    for (int at : {5, 7}) { // height, then width, big-endian
        jpeg[sof + at] = char(65000 >> 8);
        jpeg[sof + at + 1] = char(65000 & 0xFF);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.jpg");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(jpeg);
    f.close();

    EXPECT_THROW(pel::LoadPicture(path), pel::EInvalidGraphic);
}

// A CMYK JPEG as print-shop tools write it: an Adobe marker and the inks
// stored inverted.
QByteArray EncodeCmykJpeg(int w, int h, const uchar inverted[4])
{
    // One row of w pixels with four inverted ink bytes each, reused for every line since the
    // callback ignores its index.
    std::vector<uchar> row(static_cast<size_t>(w) * 4);
    for (int x = 0; x < w; ++x)
        std::copy(inverted, inverted + 4, row.begin() + 4 * x);
    return EncodeRows(w, h, 4, JCS_CMYK, [&](int) { return row.data(); });
}

TEST(PictureLoader, HarmlessJpegWarningsAndCmykFilesStillLoad)
{
    QTemporaryDir dir;
    // Writes the file and returns its path; an open failure is recorded, but the path is still
    // returned.
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return dir.filePath(name);
    };
    const QByteArray plain = EncodeJpeg(Filled(32, 32, QColor(0, 0, 255)));

    QByteArray newerJfif = plain; // JFIF 2.01: libjpeg only warns
    const qsizetype jfif = newerJfif.indexOf(QByteArray("JFIF\0", 5));
    ASSERT_GT(jfif, 0);
    // The byte right after the five-byte JFIF identifier is the major version.
    newerJfif[jfif + 5] = 2;
    const QImage a = pel::LoadPicture(write("newer.jpg", newerJfif)).toImage();
    EXPECT_GT(a.pixelColor(3, 3).blue(), 235);

    const uchar blueInks[4] = {0, 0, 255, 255}; // C, M full; Y, K none; stored inverted
    const QImage b = pel::LoadPicture(write("cmyk.jpg", EncodeCmykJpeg(24, 16, blueInks))).toImage();
    ASSERT_EQ(b.size(), QSize(24, 16));
    EXPECT_LT(b.pixelColor(5, 5).red(), 20);
    EXPECT_LT(b.pixelColor(5, 5).green(), 20);
    EXPECT_GT(b.pixelColor(5, 5).blue(), 235);

    // Cut inside the scan data: a damaged picture, refused.
    EXPECT_THROW(pel::LoadPicture(write("cut.jpg", plain.left(plain.size() - 40))), pel::EInvalidGraphic);
}

// Each test gets its own set of picture files through the Pictures member.
class SkinTest : public OptionsTest {
protected:
    QColor Colour(QLabel* label, QPalette::ColorRole role) { return label->palette().color(role); }
    Pictures pics;
};

TEST_F(SkinTest, ApplySkinClearsLoadsOrKeepsEachPicture)
{
    StartProgram();
    // Label12's text colour is taken before any skin, to show that ApplySkin leaves it alone.
    const QColor trimModeText = Colour(F_main->Label12, QPalette::WindowText);
    pel::TSkinSettings skin;
    skin.titlePath = pics.Path("red.bmp");
    skin.bodyPath = pics.Path("blue.jpg");
    pel::ApplySkin(*F_main, skin);
    ASSERT_FALSE(F_main->Image9->IsEmpty());
    ASSERT_FALSE(F_main->Image10->IsEmpty());
    // Stretched to exactly the title bar and the body.
    const QImage title = F_main->Image9->grab().toImage();
    // red.bmp is 40x10. Red at the far corners shows it was stretched over the whole title rather
    // than drawn at its own size.
    EXPECT_EQ(title.size(), QSize(317, 23));
    EXPECT_EQ(title.pixelColor(316, 0), QColor(Qt::red));
    EXPECT_EQ(title.pixelColor(0, 22), QColor(Qt::red));
    const QImage body = F_main->Image10->grab().toImage();
    EXPECT_EQ(body.size(), QSize(312, 287));
    EXPECT_GT(body.pixelColor(311, 0).blue(), 235);

    // A missing file keeps what is shown; an empty path clears.
    const qint64 shownTitle = F_main->Image9->Picture().cacheKey();
    skin.titlePath = pics.Path("missing.bmp");
    skin.bodyPath = "";
    skin.textColour = 0x0000FF;
    pel::ApplySkin(*F_main, skin);
    EXPECT_EQ(F_main->Image9->Picture().cacheKey(), shownTitle);
    EXPECT_TRUE(F_main->Image10->IsEmpty());
    for (QLabel* label : {F_main->Label10, F_main->Label11, F_main->Label13}) {
        // The number 0x0000FF shows as red because the low byte holds red, as with Blue being
        // 0xFF0000 elsewhere in these tests.
        EXPECT_EQ(Colour(label, QPalette::WindowText), QColor(Qt::red));
        EXPECT_EQ(Colour(label, QPalette::Window), QColor(Qt::yellow));
    }
    EXPECT_EQ(Colour(F_main->Label12, QPalette::WindowText), trimModeText);
    EXPECT_TRUE(messages.empty());
}

TEST_F(SkinTest, ADamagedJpegAtApplyIsReportedAndSkipsTheRestOfTheSkin)
{
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        ShowActive(opt);
        // Edit13 holds the title picture path, stored as Form/title, and ColorBox1 the text
        // colour, stored as moji.
        opt.Edit13->setText(pics.Path("damaged.jpg"));
        opt.ColorBox1->SetSelected(0x0000FF);
        Apply(opt);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].standardError);
        // The text is the exception's message for that path with a period added.
        EXPECT_EQ(messages[0].text, QString::fromStdString(
                                        pel::EInvalidGraphic(pics.Path("damaged.jpg").toStdString()).what()) +
                                        ".");
        // A failed Apply leaves the dialog open.
        EXPECT_TRUE(opt.isVisible());
        // Written before the skin step; the colours were not applied.
        EXPECT_EQ(Stored("Form", "title"), pics.Path("damaged.jpg").toStdString());
        EXPECT_EQ(Stored("Form", "moji"), "$000000FF");
        EXPECT_EQ(Colour(F_main->Label10, QPalette::WindowText), QColor(Qt::blue));
        EXPECT_TRUE(F_main->Image9->IsEmpty());

        // The program goes on: a good picture applies.
        messages.clear();
        // The upper-case extension loads at Apply as it does in the loader test.
        opt.Edit13->setText(pics.Path("blue.JPEG"));
        Apply(opt);
        EXPECT_TRUE(messages.empty());
        EXPECT_FALSE(F_main->Image9->IsEmpty());
        EXPECT_EQ(Colour(F_main->Label10, QPalette::WindowText), QColor(Qt::red));
    });
}

TEST_F(SkinTest, TheSkinDefaultsThenApplyClearBothPicturesAndRestoreBlueOnYellow)
{
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        opt.Edit13->setText(pics.Path("red.bmp"));
        opt.Edit14->setText(pics.Path("red.bmp"));
        // Black on white first, so a return to blue on yellow can only come from the default
        // button.
        opt.ColorBox1->SetSelected(0x000000);
        opt.ColorBox2->SetSelected(0xFFFFFF);
        Apply(opt);
        ASSERT_FALSE(F_main->Image9->IsEmpty());
        ASSERT_EQ(Colour(F_main->Label11, QPalette::Window), QColor(Qt::white));

        // Button2 refills the skin fields with their defaults; the following Apply stores and
        // applies them.
        opt.Button2->click();
        Apply(opt);
    });
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(F_main->Image9->IsEmpty());
    EXPECT_TRUE(F_main->Image10->IsEmpty());
    for (QLabel* label : {F_main->Label10, F_main->Label11, F_main->Label13}) {
        EXPECT_EQ(Colour(label, QPalette::WindowText), QColor(Qt::blue));
        EXPECT_EQ(Colour(label, QPalette::Window), QColor(Qt::yellow));
    }
    // The defaults are 0xFF0000 (blue) for the text and 0x00FFFF (yellow) for the background, with
    // an empty title path.
    EXPECT_EQ(Stored("Form", "moji"), "$00FF0000");
    EXPECT_EQ(Stored("Form", "mojiback"), "$0000FFFF");
    EXPECT_EQ(Stored("Form", "title"), "");
}

// Numbers are written as $00 followed by at least six upper-case hex digits. So 0x0A0B0C gives
// $000A0B0C, and the system colour 0x8000000F, needing eight, gives $008000000F.
TEST(ColourText, HexUpperCasePaddedToSixDigitsAndEightForSystemColours)
{
    const std::pair<int32_t, const char*> cases[] = {
        {0xFF0000, "$00FF0000"},
        {0x00FFFF, "$0000FFFF"},
        {0x000000, "$00000000"},
        {0x0A0B0C, "$000A0B0C"},
        {static_cast<int32_t>(0x8000000F), "$008000000F"},
    };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(pel::ColourText(number), text);
}

// Each case writes only Form/moji and starts the program. It then checks the label colour, the
// number the box holds and the entry it shows.
TEST_F(SkinTest, StoredColoursReadBackInEveryFormAndSystemColoursSurviveARestart)
{
    const int32_t btnFace = static_cast<int32_t>(0x8000000F);
    struct Case {
        const char* stored;
        int32_t number;
        const char* entry;
    };
    // Each number appears in $-hex, 0x-hex and decimal forms; -2147483633 is 0x8000000F read as a
    // signed 32-bit value (2147483663 - 4294967296). 0x123456 matches no named entry and shows as
    // Custom..., and the name blue reads as 0xFF0000.
    const Case cases[] = {
        {"$00FF0000", 0xFF0000, "Blue"},     {"0xFF0000", 0xFF0000, "Blue"},
        {"16711680", 0xFF0000, "Blue"},      {"$0000FFFF", 0x00FFFF, "Yellow"},
        {"0x0000FFFF", 0x00FFFF, "Yellow"},  {"65535", 0x00FFFF, "Yellow"},
        {"$008000000F", btnFace, "BtnFace"}, {"0x8000000F", btnFace, "BtnFace"},
        {"-2147483633", btnFace, "BtnFace"}, {"$00123456", 0x123456, "Custom..."},
        {"blue", 0xFF0000, "Blue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteSettings(std::string("[Form]\r\nmoji=") + c.stored + "\r\n");
        StartProgram();
        EXPECT_EQ(Colour(F_main->Label13, QPalette::WindowText), pel::ColourFromNumber(c.number));
        OpenOptions([&](TF_opt& opt) {
            EXPECT_EQ(opt.ColorBox1->Selected(), c.number);
            EXPECT_EQ(opt.ColorBox1->currentText(), c.entry);
        });
        // Closed between cases so the next StartProgram reads the rewritten file.
        pel::DestroyWindows();
    }

    // Chosen in the box, applied, and back after a restart.
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        opt.ColorBox2->setCurrentIndex(opt.ColorBox2->findText("BtnFace"));
        Apply(opt);
    });
    // The system colour is stored with all eight digits.
    EXPECT_EQ(Stored("Form", "mojiback"), "$008000000F");
    pel::DestroyWindows();
    StartProgram();
    // After a restart the stored system colour is read back unchanged.
    EXPECT_EQ(Colour(F_main->Label10, QPalette::Window), pel::ColourFromNumber(btnFace));
    OpenOptions([&](TF_opt& opt) { EXPECT_EQ(opt.ColorBox2->currentText(), "BtnFace"); });
}

TEST_F(SkinTest, TheCustomEntryOpensTheColourDialogAndCancelKeepsTheColour)
{
    StartProgram();
    QColor answer(1, 2, 3);
    int asked = 0;
    // Replaces the colour dialog: counts the calls and returns answer, and an invalid QColor is
    // the cancelled case.
    pel::SetColourDialogHook([&](const QColor&) {
        ++asked;
        return answer;
    });
    OpenOptions([&](TF_opt& opt) {
        ShowActive(opt);
        // Shows the tab that is ColorBox1's parent, so the box can take focus and keys.
        opt.PageControl1->setCurrentIndex(opt.PageControl1->indexOf(opt.ColorBox1->parentWidget()));
        opt.ColorBox1->setFocus();
        QTest::keyClick(opt.ColorBox1, Qt::Key_Home); // the custom entry is the first
        EXPECT_EQ(asked, 1);
        // QColor(1, 2, 3) becomes 0x030201, with red in the low byte and blue in the high.
        EXPECT_EQ(opt.ColorBox1->Selected(), 0x030201);
        EXPECT_EQ(opt.ColorBox1->currentText(), "Custom...");

        answer = QColor(); // cancelled
        // End moves to the last entry, MenuBar here, then Home returns to the custom entry and
        // asks again. The cancel puts the box back on MenuBar.
        QTest::keyClick(opt.ColorBox1, Qt::Key_End);
        QTest::keyClick(opt.ColorBox1, Qt::Key_Home);
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(opt.ColorBox1->currentText(), "MenuBar"); // where it was before

        // Scrolling the wheel over the box onto the custom entry asks nothing.
        opt.ColorBox1->setCurrentIndex(1);
        // If this style did not allow wheel scrolling, the event would change nothing and the
        // check would prove nothing.
        ASSERT_TRUE(opt.ColorBox1->style()->styleHint(QStyle::SH_ComboBox_AllowWheelScrolling));
        const QPoint centre = opt.ColorBox1->rect().center();
        QWheelEvent wheel(centre, opt.ColorBox1->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(opt.ColorBox1, &wheel);
        EXPECT_EQ(opt.ColorBox1->currentText(), "Custom...");
        // Reaching the custom entry by wheel opens no dialog.
        EXPECT_EQ(asked, 2);

        answer = QColor(Qt::yellow); // a named colour selects its entry
        // Down leaves the custom entry, so Home lands on it again and opens the dialog.
        QTest::keyClick(opt.ColorBox1, Qt::Key_Down);
        QTest::keyClick(opt.ColorBox1, Qt::Key_Home);
        // Yellow matches a named entry, so the box shows that entry rather than Custom....
        EXPECT_EQ(opt.ColorBox1->currentText(), "Yellow");
        Apply(opt);
    });
    // Qt::yellow is 0x00FFFF with red in the low byte, stored as $0000FFFF.
    EXPECT_EQ(Stored("Form", "moji"), "$0000FFFF");
}

} // namespace
