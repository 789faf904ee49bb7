// The gripper's hatch survives a PDF and a print: rendered by pdftoppm at
// 100 and 200 dpi it still shows separate lines, not a solid bar.
#include "UiFixture.h"

#include "layout/LayoutPainter.h"
#include "layout/TF_layout.h"

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

namespace {

bool GripperRed(QRgb c)
{
    return qRed(c) > 170 && qGreen(c) < 110 && qBlue(c) < 110;
}

// Rows that cross at least minSegments separate runs of the gripper's red:
// a hatch gives many, a solid bar or an edge line one.
int HatchedRows(const QImage& image, int minSegments)
{
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        int segments = 0;
        bool inRed = false;
        for (int x = 0; x < image.width(); ++x) {
            const bool red = GripperRed(image.pixel(x, y));
            segments += red && !inRed;
            inRed = red;
        }
        rows += segments >= minSegments;
    }
    return rows;
}

QImage Rendered(const QString& pdf, int dpi)
{
    const QString out = pdf + QStringLiteral("-%1").arg(dpi);
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), pdf, out});
    return QImage(out + QStringLiteral(".png"));
}

class HatchTest : public UiFixture {};

TEST_F(HatchTest, GripperHatchShowsInPdfAndPrint)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) << "poppler-utils";
    WriteSettings(DefaultSheetSettings());
    StartProgram();
    F_main->show();
    TypeJobAndPressAction(QStringLiteral("210"), QStringLiteral("297"), QStringLiteral("3001"));
    F_details->OpenLayout(16); // A eighth, a 12 mm gripper
    const auto* layout = F_details->findChild<TF_layout*>("F_layout");
    ASSERT_NE(layout, nullptr);
    const pel::TLayoutDrawing& drawing = layout->Drawing();
    ASSERT_GT(drawing.gripper, 0);

    const QString saved = dir_.filePath(QStringLiteral("saved.pdf"));
    pel::SaveLayoutPdf(drawing, saved);
    const QString printed = dir_.filePath(QStringLiteral("printed.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        printer.setPageSize(QPageSize(QPageSize::A3));
        pel::PrintLayout(drawing, printer, printer.pageRect(QPrinter::DevicePixel));
    }
    for (const QString& pdf : {saved, printed}) {
        for (int dpi : {100, 200}) {
            SCOPED_TRACE(pdf.toStdString() + " at " + std::to_string(dpi) + " dpi");
            const QImage image = Rendered(pdf, dpi);
            ASSERT_FALSE(image.isNull());
            // The strip is 12 mm high: most of its rows cross the hatch lines.
            EXPECT_GE(HatchedRows(image, 6), dpi * 12 / 25 / 2);
        }
    }
    // The screen's picture keeps its hatch too.
    EXPECT_GE(HatchedRows(pel::LayoutImage(drawing), 6), 10);
}

} // namespace
