/*
 * Builds the layout window and the widget that shows its picture. The window keeps the grid
 * drawing and an optional best drawing; ShowChosen copies one of them into drawing_, which the
 * view points at and which save, impose and print all read. Withdraw covers the view with a note
 * and disables those actions until ShowDrawings brings new drawings. The window's position is read
 * from the settings file the first time it is shown, and written back on hide or on destruction
 * only when it has moved from where it was placed. FitToSize positions the view, buttons and size
 * grip by hand, once when the window is built and again on every resize.
 */
#include "layout/TF_layout.h"

#include "base/Paths.h"
#include "calc/press/ImposeSettings.h"
#include "layout/LayoutPainter.h"
#include "layout/PrintModule.h"
#include "platform/ChooseDialogs.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "settings/SettingsFile.h"

#include <QDate>

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QSizeGrip>
#include <algorithm>

namespace pel {

namespace {

// A function-local static created on first use. It holds the test hook that LayoutPrintClick
// passes to the print module as request.ask; when it is empty, the module shows the print dialog.
std::function<bool(QPrinter&)>& PrintHook()
{
    static std::function<bool(QPrinter&)> hook;
    return hook;
}

// Where the user left the window, kept across runs.
const char* const kLayoutSection = "Haichizu";

// LayoutSaveClick compares these strings with the filter the save dialog reports, so they must
// match exactly the strings the dialog was given.
const QString kPngFilter = QStringLiteral("PNG 画像 (*.png)");
const QString kSvgFilter = QStringLiteral("SVG 画像 (*.svg)");
const QString kPdfFilter = QStringLiteral("PDF 文書 (*.pdf)");
const QString kArtworkFilter = QStringLiteral("入稿 PDF (*.pdf *.PDF)");

// The height of the bottom bar that paintEvent fills; FitToSize puts the buttons 6 px below its
// top.
constexpr int kBarHeight = 39;

} // namespace

void TLayoutView::SetDrawing(const TLayoutDrawing* drawing)
{
    drawing_ = drawing;
    update();
}

void TLayoutView::SetNote(const QString& note)
{
    note_ = note;
    update();
}

void TLayoutView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A non-empty note takes the place of the drawing; with neither a note nor a drawing, this
    // widget paints nothing.
    if (!note_.isEmpty()) {
        p.fillRect(rect(), Qt::white);
        p.setPen(QColor(160, 0, 0));
        p.setFont(GothicFont(14, true));
        p.drawText(rect().adjusted(24, 24, -24, -24), Qt::AlignCenter | Qt::TextWordWrap, note_);
    } else if (drawing_) {
        // The drawing is borrowed: the window gives the view the address of its own drawing_,
        // which lives as long as the window does.
        PaintLayout(p, QRectF(rect()), *drawing_);
    }
}

void SetPrintDialogHook(std::function<bool(QPrinter&)> hook)
{
    PrintHook() = std::move(hook);
}

std::function<bool(QPrinter&)> PrintDialogHook()
{
    return PrintHook();
}

} // namespace pel

TF_layout::TF_layout(QWidget* owner)
    : TSecondaryWindow(owner, QStringLiteral("F_layout"), QStringLiteral("配置図"), kOpenSize, Qt::black, 6,
                       [this] { LayoutCloseClick(); })
{
    setModal(false);
    // Resizable, where the others are not: a small screen opens it smaller.
    setMinimumSize(kSmallestSize);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The size grip is placed by FitToSize in a 12 px square at the bottom-right corner.
    sizeGrip_ = new QSizeGrip(this);
    sizeGrip_->setObjectName(QStringLiteral("LayoutSizeGrip"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);

    LayoutView = new pel::TLayoutView(this);
    LayoutView->setObjectName(QStringLiteral("LayoutView"));
    LayoutView->SetDrawing(&drawing_);

    // Each push button gets its object name and font, and setAutoDefault(false) keeps it from
    // becoming the dialog's default button when it takes focus.
    const auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(pel::GothicFont(12));
        b->setAutoDefault(false);
        return b;
    };
    LayoutImpose = button("LayoutImpose", QStringLiteral("面付けPDF"));
    LayoutSave = button("LayoutSave", QStringLiteral("保存"));
    LayoutPrint = button("LayoutPrint", QStringLiteral("印刷"));
    LayoutClose = button("LayoutClose", QStringLiteral("閉じる"));
    // Access keys, as the tooltips say.
    LayoutSave->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
    LayoutSave->setToolTip(QStringLiteral("保存 (Alt+S)"));
    LayoutPrint->setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));
    LayoutPrint->setToolTip(QStringLiteral("印刷 (Alt+P)"));
    LayoutImpose->setToolTip(QStringLiteral("入稿 PDF をこの並べ方で用紙に面付けします"));
    connect(LayoutSave, &QPushButton::clicked, this, pel::Guarded([this] { LayoutSaveClick(); }));
    connect(LayoutImpose, &QPushButton::clicked, this, pel::Guarded([this] { LayoutImposeClick(); }));
    connect(LayoutPrint, &QPushButton::clicked, this, pel::Guarded([this] { LayoutPrintClick(); }));
    connect(LayoutClose, &QPushButton::clicked, this, pel::Guarded([this] { LayoutCloseClick(); }));

    // The switch between the number-up's grid and the best layout.
    const auto choice = [this](const char* name, const QString& text, int x) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setCheckable(true);
        // The y position is taken from the height at creation; FitToSize then keeps it level with
        // the bar as the height changes.
        b->setGeometry(x, height() - pel::kBarHeight + 6, 60, 27); // kept level with the bar by resizeEvent
        b->setFont(pel::GothicFont(12));
        // Sunk in when chosen, as the details window's block buttons.
        b->setStyleSheet(QStringLiteral(
            "QToolButton { border: 2px outset #e0e0e0; background: #f0f0f0; }"
            "QToolButton:checked { border: 2px inset #808080; background: #c8d8f0; color: #003080; }"
            // The keyboard focus: the same edges in the selection's blue.
            "QToolButton:focus { border-color: #2050c0; border-width: 3px; }"
            "QToolButton:disabled { color: #a0a0a0; }"));
        return b;
    };
    LayoutStandard = choice("LayoutStandard", QStringLiteral("標準"), 12);
    LayoutBest = choice("LayoutBest", QStringLiteral("最適"), 74);
    LayoutStandard->setToolTip(QStringLiteral("丁数計算の並べ方"));
    LayoutBest->setToolTip(QStringLiteral("向きを変えたブロックも使う、最も多く取れる並べ方"));
    LayoutStandard->setChecked(true);
    // The best button stays disabled until ShowChosen finds a best drawing.
    LayoutBest->setEnabled(false);
    connect(LayoutStandard, &QToolButton::clicked, this, pel::Guarded([this] { LayoutStandardClick(); }));
    connect(LayoutBest, &QToolButton::clicked, this, pel::Guarded([this] { LayoutBestClick(); }));
    // FitToSize runs last because it positions every widget created above.
    FitToSize();
}

void TF_layout::resizeEvent(QResizeEvent* event)
{
    TSecondaryWindow::resizeEvent(event);
    FitToSize();
}

void TF_layout::FitToSize()
{
    TitleBar->FitWidth();
    // The view is inset 8 px at the sides, starts 26 px from the top below the title bar, and
    // stops 8 px above the bottom bar.
    LayoutView->setGeometry(8, 26, width() - 16, height() - 26 - pel::kBarHeight - 8);
    const int barTop = height() - pel::kBarHeight + 6;
    // Four buttons from the right edge, 96 wide; where the window is too
    // narrow for them beside the switch they narrow together.
    const int room = width() - 14 - 140; // right of the switch 標準/最適
    // For example, at the opening width of 720, room = 720 − 14 − 140 = 566 and (566 − 18) / 4 =
    // 137, so the buttons are 96 wide with a 12 px gap. At the smallest width of 470, room = 316,
    // (316 − 18) / 4 = 74, so they are 74 wide with a 6 px gap.
    const int wide = std::min(96, (room - 3 * 6) / 4);
    const int gap = wide == 96 ? 12 : 6;
    int right = width() - 14;
    // Buttons are placed from right to left: 閉じる at the right edge, then 印刷, 保存 and 面付けPDF.
    for (QPushButton* b : {LayoutClose, LayoutPrint, LayoutSave, LayoutImpose}) {
        b->setGeometry(right - wide, barTop, wide, 27);
        right -= wide + gap;
    }
    // The switch keeps its x and only follows the bar up and down.
    for (QToolButton* b : {LayoutStandard, LayoutBest})
        b->move(b->x(), barTop);
    sizeGrip_->setGeometry(width() - 14, height() - 14, 12, 12);
}

void TF_layout::ShowDrawing(pel::TLayoutDrawing drawing)
{
    ShowDrawings(std::move(drawing), std::nullopt);
}

using pel::kLayoutSection;

TF_layout::~TF_layout()
{
    // Closing the program with the window open keeps where it was too.
    if (isVisible())
        pel::RunGuarded([this] { StorePosition(); });
}

// showBest_ is left untouched, so the user's choice of 標準 or 最適 carries over to the new block;
// withdrawn_ is cleared because fresh drawings have arrived.
void TF_layout::ShowDrawings(pel::TLayoutDrawing grid, std::optional<pel::TLayoutDrawing> best, bool raise)
{
    grid_ = std::move(grid);
    best_ = std::move(best);
    withdrawn_ = false;
    ShowChosen();
    if (!isVisible()) {
        // Placement happens once per window: PlaceAtFirstShowing sets shownBefore_, so later shows
        // keep wherever the window was.
        if (!shownBefore_)
            PlaceAtFirstShowing();
        show();
    }
    if (raise)
        this->raise();
}

// Where the user left it in an earlier run, brought back onto a screen;
// else beside the window it follows.
void TF_layout::PlaceAtFirstShowing()
{
    // This is set first, so StorePosition treats the window as placed from this point on.
    shownBefore_ = true;
    std::optional<QPoint> stored;
    {
        pel::TSettingsFile ini(pel::SettingsPath());
        // Both keys must be present; with only one of them, the stored position is ignored and the
        // other placements are tried.
        if (ini.HasKey(kLayoutSection, "Left") && ini.HasKey(kLayoutSection, "Top"))
            stored =
                QPoint(ini.ReadNumber(kLayoutSection, "Left", 0), ini.ReadNumber(kLayoutSection, "Top", 0));
    }
    if (stored) {
        move(pel::ReachablePosition(QRect(*stored, size()), pel::kTitleBarHeight, pel::ScreenAreas()));
    } else if (firstPlace_) {
        // The callback may choose a size as well as a position, given the opening size and the
        // smallest size allowed.
        const QRect place = firstPlace_(kOpenSize, kSmallestSize);
        resize(place.size());
        move(place.topLeft());
    } else if (QWidget* over = parentWidget()) {
        // Over the details window when it is open, else over the main window.
        if (!over->isVisible() && over->parentWidget())
            over = over->parentWidget();
        move(pel::CentredOver(*over, *this));
    }
    // Records where the program put the window; StorePosition writes only once the user has moved
    // it away from here.
    placedAt_ = pos();
}

void TF_layout::StorePosition()
{
    // Nothing is written when the window was never shown or has not moved since it was placed or
    // last stored, so a window the user never moves never writes to the settings file.
    if (!shownBefore_ || pos() == placedAt_)
        return;
    placedAt_ = pos();
    pel::TSettingsFile ini(pel::SettingsPath());
    ini.WriteNumber(kLayoutSection, "Left", x());
    ini.WriteNumber(kLayoutSection, "Top", y());
}

void TF_layout::hideEvent(QHideEvent* event)
{
    // The position is stored before the base class handles the hide.
    pel::RunGuarded([this] { StorePosition(); });
    TSecondaryWindow::hideEvent(event);
}

void TF_layout::Withdraw()
{
    // drawing_ itself is kept and only hidden behind the note; 閉じる stays enabled. ShowDrawings
    // clears the note and the flag again through ShowChosen.
    withdrawn_ = true;
    LayoutView->SetNote(
        QStringLiteral("入力か設定が変わったため、この配置図と用紙の見積は取り消されました。\n"
                       "計算し直すと新しい結果の配置図を表示します。"));
    for (QWidget* w : {static_cast<QWidget*>(LayoutImpose), static_cast<QWidget*>(LayoutSave),
                       static_cast<QWidget*>(LayoutPrint), static_cast<QWidget*>(LayoutStandard),
                       static_cast<QWidget*>(LayoutBest)})
        w->setEnabled(false);
}

QString TF_layout::SuggestedFileName() const
{
    return pel::FileNameOf(QString::fromStdString(drawing_.caption), QStringLiteral("配置図"));
}

void TF_layout::LayoutStandardClick()
{
    showBest_ = false;
    ShowChosen();
}

void TF_layout::LayoutBestClick()
{
    showBest_ = true;
    ShowChosen();
}

// The choice stays while other blocks are shown; a block without a best
// layout shows its grid.
void TF_layout::ShowChosen()
{
    // Showing the best drawing needs both the user's choice and a best drawing for this block;
    // showBest_ is not cleared when there is none, so the choice comes back with the next block
    // that has one.
    const bool best = showBest_ && best_;
    // drawing_ is a copy, and it is the one the view, the file name, saving, imposing and printing
    // read.
    drawing_ = best ? *best_ : grid_;
    LayoutBest->setEnabled(best_.has_value());
    LayoutStandard->setEnabled(true);
    LayoutSave->setEnabled(true);
    LayoutImpose->setEnabled(true);
    LayoutPrint->setEnabled(true);
    // Clearing the note, together with the enables above, undoes a Withdraw.
    LayoutView->SetNote(QString());
    LayoutStandard->setChecked(!best);
    LayoutBest->setChecked(best);
    LayoutView->setAccessibleName(QString::fromStdString(drawing_.caption));
    LayoutView->update();
}

void TF_layout::LayoutSaveClick()
{
    // A function-local static, shared by every layout window for the rest of the run.
    static QString lastFolder = QDir::homePath(); // where the last file went, for this run
    QString filter = pel::kPngFilter;
    const QString proposed = QDir(lastFolder).filePath(SuggestedFileName() + QStringLiteral(".png"));
    const QString path = pel::SaveFileDialog(
        this, pel::kPngFilter + ";;" + pel::kSvgFilter + ";;" + pel::kPdfFilter, &filter, proposed);
    if (path.isEmpty())
        return;
    // A typed extension of a known format decides; otherwise the filter
    // does, and the name gets its extension.
    QString file = path;
    // Examples: "plan.PDF" keeps its own extension ".pdf"; "plan" with the SVG filter becomes
    // "plan.svg"; "plan.txt" with the PNG filter becomes "plan.txt.png".
    QString ext = QStringLiteral(".") + QFileInfo(path).suffix().toLower();
    if (ext != ".png" && ext != ".svg" && ext != ".pdf") {
        ext = filter == pel::kSvgFilter ? ".svg" : filter == pel::kPdfFilter ? ".pdf" : ".png";
        file += ext;
    }
    lastFolder = QFileInfo(file).absolutePath();
    if (ext == ".svg")
        pel::SaveLayoutSvg(drawing_, file);
    else if (ext == ".pdf")
        pel::SaveLayoutPdf(drawing_, file);
    else
        pel::SaveLayoutPng(drawing_, file);
}

// The artwork, then the sheet's name under 保存's rules for a PDF: a name
// without the extension gets it. The job's colours, sides and back's head
// decide the rest.
void TF_layout::LayoutImposeClick()
{
    const QString artwork = pel::OpenPictureDialog(this, pel::kArtworkFilter);
    if (artwork.isEmpty())
        return;
    // This folder is kept separately from 保存's folder.
    static QString lastFolder = QDir::homePath();
    QString filter = pel::kPdfFilter;
    const QString proposed = QDir(lastFolder).filePath(SuggestedFileName() + QStringLiteral("_面付け.pdf"));
    const QString path = pel::SaveFileDialog(this, pel::kPdfFilter, &filter, proposed);
    if (path.isEmpty())
        return;
    QString file = path;
    if (QFileInfo(path).suffix().toLower() != QStringLiteral("pdf"))
        file += QStringLiteral(".pdf");
    lastFolder = QFileInfo(file).absolutePath();
    // Without an imposer, the user's choices end here and nothing is written.
    if (!imposer_)
        return;
    // best is passed as true only when the 最適 drawing is actually shown, so the imposition matches
    // the picture on screen; anything the imposer throws goes up to the Guarded wrapper set on the
    // button.
    const std::string said = imposer_(showBest_ && best_, artwork.toStdString(), file.toStdString());
    if (!said.empty())
        pel::MessageBox(pel::MsgKind::Information, QString::fromStdString(said));
}

void TF_layout::LayoutPrintClick()
{
    pel::TPrintRequest request;
    request.parent = this;
    request.docName = SuggestedFileName();
    // The page is landscape only when the cut width is greater than the cut height; equal sides
    // print in portrait.
    request.landscape = drawing_.cutWidth > drawing_.cutHeight;
    request.ask = pel::PrintHook();
    // The callback reads drawing_ when the module calls it, which is after the printer has been
    // chosen.
    request.paint = [this](QPaintDevice& printer, const QRectF& page) {
        pel::PrintLayout(drawing_, printer, page);
    };
    // PrintModuleEntry loads the module on its first call and throws when it cannot; whether the
    // user printed or cancelled is not used here.
    pel::PrintModuleEntry()(request);
}

void TF_layout::LayoutCloseClick()
{
    reject();
}

void TF_layout::paintEvent(QPaintEvent* event)
{
    TSecondaryWindow::paintEvent(event);
    QPainter p(this);
    // The bar is inset 2 px from the window's edges and painted after the base class, so it lies
    // over whatever the base drew; a grey line marks its top edge.
    const QRect bar(2, height() - pel::kBarHeight - 2, width() - 4, pel::kBarHeight);
    p.fillRect(bar, QColor(212, 208, 200));
    p.setPen(QColor(128, 128, 128));
    p.drawLine(bar.topLeft(), bar.topRight());
}
