// The layout window: opened from the details window and the main window,
// following the selection, saving and printing through the hooks.
#include "UiFixture.h"

#include "layout/LayoutPainter.h"
#include "layout/PrintModule.h"
#include "layout/TF_layout.h"
#include "platform/ChooseDialogs.h"
#include "platform/Dialogs.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QMap>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

namespace {

class LayoutWindowTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        pel::SetLayoutMenuHook([this] {
            ++menus;
            return menuAnswer;
        });
    }
    void TearDown() override
    {
        pel::SetLayoutMenuHook(nullptr);
        pel::SetSaveFileHook(nullptr);
        pel::SetPrintDialogHook(nullptr);
        UiFixture::TearDown();
    }

    // 210 x 297, 3001 copies: the eighth cuts would exceed the passes
    // ceiling, so 菊 half (block 10) is selected.
    void Calculate(const QString& quantity = QStringLiteral("3001"))
    {
        WriteSettings(DefaultSheetSettings());
        StartProgram();
        F_main->show();
        TypeJobAndPressAction(QStringLiteral("210"), QStringLiteral("297"), quantity);
        ASSERT_TRUE(F_main->BitBtn5->isEnabled());
    }

    // Everything opening the picture must leave alone.
    QStringList State() const
    {
        QStringList s = {F_main->Edit4->text(), F_main->Edit5->text(), F_main->Edit6->text(),
                         F_main->Edit7->text()};
        for (int b = 1; b <= 16; ++b) {
            s << QString::number(F_details->SpeedButton[b - 1]->isChecked());
            for (int c = 0; c < pel::kCellCount; ++c)
                s << QString::fromStdString(F_details->Table().Text(b, static_cast<pel::TCell>(c)));
        }
        return s;
    }

    TF_layout* Layout() const { return F_details->findChild<TF_layout*>("F_layout"); }

    void ContextMenu(QWidget* w, QPoint pos)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, w->mapToGlobal(pos));
        QApplication::sendEvent(w, &event);
    }

    // The second half of a double-click as a window system delivers it: the
    // second press comes as a double-click event, then its release.
    void SecondClick(QWidget* w, QPoint pos)
    {
        QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(w, &dbl);
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, pos);
    }

    int menus = 0;
    bool menuAnswer = true;
};

TEST_F(LayoutWindowTest, DoubleClickOnABlockButtonOrItsGridOpensItsPicture)
{
    Calculate();
    ASSERT_EQ(F_details->SelectedBlock(), 10);

    // The double-click's first click selects block 2 as any click does; the
    // second changes nothing but opens the picture.
    QToolButton* button = F_details->SpeedButton[1];
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_TRUE(button->isChecked());
    const QStringList before = State();
    SecondClick(button, QPoint(10, 10));
    ASSERT_NE(Layout(), nullptr);
    EXPECT_TRUE(Layout()->isVisible());
    EXPECT_EQ(Layout()->windowTitle(), QStringLiteral("配置図"));
    EXPECT_EQ(Layout()->Drawing().caption, "4/6判 半切");
    EXPECT_EQ(Layout()->LayoutView->accessibleName(), QStringLiteral("4/6判 半切"));
    EXPECT_EQ(Layout()->Drawing().pieces.size(), 4u);
    EXPECT_EQ(State(), before);

    // On the grid of block 10 (series 3, second column) the cells pass the
    // event to their band.
    SecondClick(F_details->CellLabel(10, pel::TCell::CountA), QPoint(5, 5));
    EXPECT_EQ(Layout()->Drawing().caption, "菊判 半切");
    EXPECT_EQ(State(), before);
}

TEST_F(LayoutWindowTest, ContextMenusOpenTheBlockOrTheSelectedOne)
{
    Calculate();
    const QStringList before = State();

    menuAnswer = false; // the menu dismissed: nothing opens
    ContextMenu(F_details->SpeedButton[0], QPoint(5, 5));
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(Layout(), nullptr);

    menuAnswer = true;
    QWidget* band4 = F_details->findChild<QWidget*>("Band4");
    ContextMenu(band4, QPoint(6 + 192 * 2 + 60, 40)); // A quarter
    ASSERT_NE(Layout(), nullptr);
    EXPECT_EQ(Layout()->Drawing().caption, "A判 四才");
    Layout()->LayoutClose->click();
    EXPECT_FALSE(Layout()->isVisible());

    // From the main window: the selected block.
    ContextMenu(F_main->Edit6, QPoint(5, 5));
    EXPECT_TRUE(Layout()->isVisible());
    EXPECT_EQ(Layout()->Drawing().block, 10);
    EXPECT_EQ(State(), before);
}

TEST_F(LayoutWindowTest, ResultFieldsOfferNothingWithoutAResult)
{
    Calculate();
    QTest::keyClicks(F_main->findChild<QLineEdit*>("Edit1"),
                     QStringLiteral("0")); // a change empties the result
    ASSERT_FALSE(F_main->BitBtn5->isEnabled());
    ContextMenu(F_main->Edit4, QPoint(5, 5));
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(Layout(), nullptr);
}

// Whatever withdraws the main window's result withdraws the open picture:
// a note instead of the drawing, nothing to save or print until the next
// Calculate brings a drawing again.
TEST_F(LayoutWindowTest, WithdrawnResultWithdrawsThePicture)
{
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"input", [] { QTest::keyClicks(F_main->Edit3, QStringLiteral("0")); }},
        {"trim", [] { QTest::mouseClick(F_main->RadioButton1, Qt::LeftButton); }},
        {"series", [] { QTest::mouseClick(F_main->CheckBox4, Qt::LeftButton); }},
        {"grain", [] { F_main->GrainJobBox->setCurrentIndex(1); }},
        {"options", [] { F_main->BitBtn2->click(); }},
    };
    Calculate();
    for (const auto& [name, change] : changes) {
        F_details->OpenLayout(10);
        ASSERT_FALSE(Layout()->Withdrawn()) << name;
        change();
        ASSERT_FALSE(F_main->BitBtn5->isEnabled()) << name;
        EXPECT_TRUE(Layout()->Withdrawn()) << name;
        EXPECT_FALSE(Layout()->LayoutView->Note().isEmpty()) << name;
        EXPECT_FALSE(Layout()->LayoutSave->isEnabled()) << name;
        EXPECT_FALSE(Layout()->LayoutPrint->isEnabled()) << name;
        if (std::string(name) == "input") {
            if (const QString shots = qEnvironmentVariable("PEL_SHOT_DIR"); !shots.isEmpty())
                Layout()->grab().save(shots + QStringLiteral("/layout_withdrawn.png"));
        }
        // The next Calculate shows its own result again.
        TypeJobAndPressAction(QStringLiteral("210"), QStringLiteral("297"), QStringLiteral("3001"));
        EXPECT_FALSE(Layout()->Withdrawn()) << name;
        EXPECT_TRUE(Layout()->LayoutView->Note().isEmpty()) << name;
        EXPECT_TRUE(Layout()->LayoutSave->isEnabled()) << name;
    }
}

// The series name "4/6" proposes no folder: save and print suggest the
// caption with the slash replaced, the save in the last folder used; a
// typed extension of a known format decides over the filter.
TEST_F(LayoutWindowTest, SaveAndPrintSuggestNamesAFileCanHold)
{
    Calculate();
    F_details->OpenLayout(2);
    EXPECT_EQ(Layout()->SuggestedFileName(), QStringLiteral("4_6判 半切"));
    EXPECT_EQ(pel::FileNameOf(QStringLiteral("a\\b:c*d?e\"f<g>h|i\tj. "), QStringLiteral("x")),
              QStringLiteral("a_b_c_d_e_f_g_h_i_j"));
    EXPECT_EQ(pel::FileNameOf(QStringLiteral(" .."), QStringLiteral("配置図")), QStringLiteral("配置図"));

    QString proposed, answer;
    pel::SetSaveFileHook([&](const QString&, QString* chosen, const QString& start) {
        proposed = start;
        *chosen = QStringLiteral("PNG 画像 (*.png)");
        return answer;
    });
    answer = dir_.filePath("plan.pdf"); // typed over the PNG filter
    Layout()->LayoutSave->click();
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/4_6判 半切.png"))) << proposed.toStdString();
    QFile pdf(answer);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(4) == "%PDF");
    EXPECT_FALSE(QFile::exists(answer + ".png"));
    // The next save starts in that folder.
    answer.clear();
    Layout()->LayoutSave->click();
    EXPECT_EQ(proposed, dir_.filePath(QStringLiteral("4_6判 半切.png")));

    QString docName;
    pel::SetPrintDialogHook([&](QPrinter& printer) {
        docName = printer.docName();
        return false;
    });
    Layout()->LayoutPrint->click();
    EXPECT_EQ(docName, QStringLiteral("4_6判 半切"));
}

// The longest figures (best layout, order with spares, weight and cost)
// are wider than the window: they wrap, and every line lies inside the view.
TEST_F(LayoutWindowTest, LongFiguresReadWholeInTheWindow)
{
    WriteSettings(DefaultSheetSettings() + "[Mitsumori]\r\nrenryo1=1234.5\r\ntanka1=999\r\nyobi="
                                           "150\r\nyobiritsu=2.5\r\nrenryo3=1234.5\r\ntanka3=999\r\n");
    StartProgram();
    F_main->show();
    TypeJobAndPressAction(QStringLiteral("210"), QStringLiteral("297"), QStringLiteral("300001"));
    for (int i = 0; i < 100 && !F_details->BestLayouts(); ++i)
        QTest::qWait(10);
    F_details->OpenLayout(1);
    QTest::mouseClick(Layout()->LayoutBest, Qt::LeftButton);
    pel::TLayoutView* view = Layout()->LayoutView;
    const auto& figures = Layout()->Drawing().figures;
    QStringList parts;
    for (const std::string& f : figures)
        parts << QString::fromStdString(f);
    const QString text = parts.join(QStringLiteral("　"));
    ASSERT_TRUE(text.contains(QStringLiteral("¥"))) << text.toStdString();
    const QFontMetricsF fm(pel::FiguresFont(*view), view);
    EXPECT_GT(fm.horizontalAdvance(text), view->width()) << "one line would be cut";

    const QRectF band = pel::FiguresRect(*view, QRectF(view->rect()), Layout()->Drawing());
    EXPECT_TRUE(QRectF(view->rect()).contains(band));
    // Every figure whole on one line, every line within the band.
    const QString shown = pel::FiguresText(*view, Layout()->Drawing(), band.width());
    const QStringList lines = shown.split(QLatin1Char('\n'));
    EXPECT_GE(lines.size(), 2);
    for (const QString& line : lines)
        EXPECT_LE(fm.horizontalAdvance(line), band.width()) << line.toStdString();
    for (const QString& figure : parts)
        EXPECT_TRUE(
            lines.contains(figure) ||
            std::any_of(lines.begin(), lines.end(),
                        [&](const QString& l) { return l.split(QStringLiteral("　")).contains(figure); }))
            << figure.toStdString();
    EXPECT_LE(fm.boundingRect(QRectF(0, 0, band.width(), 1e6), Qt::TextWordWrap, shown).height(),
              band.height());
    if (const QString shots = qEnvironmentVariable("PEL_SHOT_DIR"); !shots.isEmpty())
        Layout()->grab().save(shots + QStringLiteral("/layout_long_figures.png"));

    // The PNG of a narrow cut wraps them as well: its figures band holds
    // them at its width.
    F_details->OpenLayout(12); // 菊 eighth, one piece
    const QImage png = pel::LayoutImage(Layout()->Drawing());
    if (const QString shots = qEnvironmentVariable("PEL_SHOT_DIR"); !shots.isEmpty())
        png.save(shots + QStringLiteral("/layout_narrow_file.png"));
    const QRectF pngBand = pel::FiguresRect(png, QRectF(png.rect()), Layout()->Drawing());
    const QFontMetricsF pngFm(pel::FiguresFont(png), &png);
    const QString pngText = pel::FiguresText(png, Layout()->Drawing(), pngBand.width());
    EXPECT_LE(pngFm.boundingRect(QRectF(0, 0, pngBand.width(), 1e6), Qt::TextWordWrap, pngText).height(),
              pngBand.height());
}

TEST_F(LayoutWindowTest, FollowsTheSelectionAndClosesWithEscape)
{
    Calculate();
    F_details->OpenLayout(10);
    QTest::mouseClick(F_details->SpeedButton[0], Qt::LeftButton);
    EXPECT_EQ(Layout()->Drawing().caption, "4/6判 全判");
    EXPECT_EQ(Layout()->Drawing().pieces.size(), 10u);
    EXPECT_EQ(F_main->Edit6->text(), QStringLiteral("10"));

    QTest::keyClick(Layout(), Qt::Key_Escape);
    EXPECT_FALSE(Layout()->isVisible());
    QTest::mouseClick(F_details->SpeedButton[1], Qt::LeftButton);
    EXPECT_FALSE(Layout()->isVisible()); // a closed window stays closed
}

// The page box of a PDF's only page, in points.
QSizeF PdfPage(const QByteArray& pdf, int* pages)
{
    *pages =
        int(pdf.count("/Type /Page\n")) + int(pdf.count("/Type /Page ")) + int(pdf.count("/Type /Page/"));
    const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    const auto m = box.match(QString::fromLatin1(pdf));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

TEST_F(LayoutWindowTest, SavesPngSvgAndPdfByTheChosenFilter)
{
    Calculate();
    F_details->OpenLayout(1); // 1091 x 788
    QString answer, filter;
    pel::SetSaveFileHook([&](const QString& filters, QString* chosen, const QString&) {
        EXPECT_TRUE(filters.contains(filter));
        *chosen = filter;
        return answer;
    });
    const QMap<QString, QString> filters = {
        {"png", "PNG 画像 (*.png)"}, {"svg", "SVG 画像 (*.svg)"}, {"pdf", "PDF 文書 (*.pdf)"}};
    const auto save = [&](const QString& name, const char* kind) {
        answer = dir_.filePath(name);
        filter = filters.value(kind);
        Layout()->LayoutSave->click();
    };

    save("sheet.png", "png");
    QImage png(dir_.filePath("sheet.png"));
    ASSERT_FALSE(png.isNull());
    // The cut at 3 pixels per mm, with room for the labels around it.
    EXPECT_GT(png.width(), 1091 * 3);
    EXPECT_LT(png.width(), 1091 * 3 + 120);
    EXPECT_GT(png.height(), 788 * 3);
    EXPECT_LT(png.height(), 788 * 3 + 200);
    // Ten pieces of 210 x 297 mm filled in the piece colour, less their outlines.
    const QRgb pieceColour = QColor(pel::layout_colour::kPiece).rgb();
    qint64 filled = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x)
            filled += png.pixel(x, y) == pieceColour;
    EXPECT_GT(filled, 10 * (210 * 3 - 3) * (297 * 3 - 3) * 9 / 10);
    EXPECT_LE(filled, 10 * (210 * 3 + 1) * (297 * 3 + 1));

    save("sheet", "pdf"); // the filter's extension is added
    QFile pdf(dir_.filePath("sheet.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    int pages = 0;
    const QSizeF page = PdfPage(bytes, &pages);
    EXPECT_EQ(pages, 1);
    // True scale: the page holds the 1091 x 788 mm cut and its labels.
    EXPECT_GT(page.width() * 25.4 / 72, 1091);
    EXPECT_LT(page.width() * 25.4 / 72, 1091 + 30);
    EXPECT_GT(page.height() * 25.4 / 72, 788);

    save("sheet.svg", "svg");
    QFile svg(dir_.filePath("sheet.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray written = svg.readAll();
    EXPECT_TRUE(written.contains(R"(<rect class="cut" x="0" y="0" width="1091" height="788")"));
    EXPECT_TRUE(written.contains(">1091 mm</text>")); // the sizes the window shows, in the file too

    // Cancelling writes nothing; an unwritable place is an error box.
    answer.clear();
    Layout()->LayoutSave->click();
    answer = dir_.filePath("missing/sheet.png");
    filter = filters.value("png");
    Layout()->LayoutSave->click();
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().standardError);
    EXPECT_FALSE(QFile::exists(answer));
}

// Printing loads its module only when asked; without it the error box
// names the module and nothing else happens.
TEST_F(LayoutWindowTest, PrintingWithoutItsModuleSaysSo)
{
    Calculate();
    F_details->OpenLayout(16);
    bool asked = false;
    pel::SetPrintDialogHook([&](QPrinter&) {
        asked = true;
        return false; // cancelled
    });
    pel::SetPrintModuleFolder(dir_.filePath("nowhere"));
    Layout()->LayoutPrint->click();
    pel::SetPrintModuleFolder(QStringLiteral(PEL_PRINT_MODULE_DIR));
    EXPECT_FALSE(asked);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages.back().standardError);
    EXPECT_EQ(messages.back().text.toStdString(),
              "印刷の部品を読み込めません: pelminar-print.so が見つかりません.");

    Layout()->LayoutPrint->click(); // found again: the dialog is asked
    EXPECT_TRUE(asked);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(LayoutWindowTest, PrintsAtTrueScaleWhenThePageHoldsIt)
{
    Calculate();
    F_details->OpenLayout(16); // A eighth, 312 x 220
    const QString out = dir_.filePath("print.pdf");
    pel::SetPrintDialogHook([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        printer.setPageSize(QPageSize(QPageSize::A3));
        return true;
    });
    Layout()->LayoutPrint->click();
    QFile pdf(out);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    int pages = 0;
    PdfPage(pdf.readAll(), &pages);
    EXPECT_EQ(pages, 1);

    const auto scaleOn = [](const pel::TLayoutDrawing& d, QPageSize::PageSizeId size, const QString& file) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageSize(QPageSize(size));
        printer.setPageOrientation(QPageLayout::Landscape);
        return std::pair{pel::PrintLayout(d, printer, printer.pageRect(QPrinter::DevicePixel)),
                         pel::PixelsPerMm(printer)};
    };
    const auto [a3, trueA3] = scaleOn(Layout()->Drawing(), QPageSize::A3, dir_.filePath("a3.pdf"));
    EXPECT_DOUBLE_EQ(a3, trueA3);
    const auto [a4, trueA4] = scaleOn(Layout()->Drawing(), QPageSize::A4, dir_.filePath("a4.pdf"));
    EXPECT_LT(a4, trueA4);
    EXPECT_GT(a4, trueA4 * 0.8); // 297 mm of paper for a 312 mm cut and its labels
}

} // namespace
