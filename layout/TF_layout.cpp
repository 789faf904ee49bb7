#include "layout/TF_layout.h"

#include "layout/LayoutPainter.h"
#include "options/ChooseDialogs.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"

#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace pel {

namespace {

std::function<bool()>& MenuHook()
{
    static std::function<bool()> hook;
    return hook;
}

std::function<bool(QPrinter&)>& PrintHook()
{
    static std::function<bool(QPrinter&)> hook;
    return hook;
}

const QString kPngFilter = QStringLiteral("PNG 画像 (*.png)");
const QString kSvgFilter = QStringLiteral("SVG 画像 (*.svg)");
const QString kPdfFilter = QStringLiteral("PDF 文書 (*.pdf)");

constexpr int kBarHeight = 39;

} // namespace

void TLayoutView::SetDrawing(const TLayoutDrawing* drawing)
{
    drawing_ = drawing;
    update();
}

void TLayoutView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (drawing_)
        PaintLayout(p, QRectF(rect()), *drawing_);
}

bool AskLayoutMenu(QWidget* parent, const QPoint& globalPos)
{
    if (MenuHook())
        return MenuHook()();
    QMenu menu(parent);
    menu.setObjectName(QStringLiteral("LayoutMenu"));
    QAction* open = menu.addAction(QStringLiteral("配置図"));
    return menu.exec(globalPos) == open;
}

bool AskPrinter(QPrinter& printer, QWidget* parent)
{
    if (PrintHook())
        return PrintHook()(printer);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void SetLayoutMenuHook(std::function<bool()> hook)
{
    MenuHook() = std::move(hook);
}

void SetPrintDialogHook(std::function<bool(QPrinter&)> hook)
{
    PrintHook() = std::move(hook);
}

} // namespace pel

TF_layout::TF_layout(QWidget* owner)
    : TSecondaryWindow(owner, QStringLiteral("F_layout"), QStringLiteral("配置図"), QSize(720, 560),
                       Qt::black, 6, [this] { LayoutCloseClick(); })
{
    setModal(false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);

    LayoutView = new pel::TLayoutView(this);
    LayoutView->setObjectName(QStringLiteral("LayoutView"));
    LayoutView->setGeometry(8, 26, width() - 16, height() - 26 - pel::kBarHeight - 8);
    LayoutView->SetDrawing(&drawing_);

    const auto button = [this](const char* name, const QString& text, int fromRight) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(width() - fromRight, height() - pel::kBarHeight + 6, 96, 27);
        b->setFont(pel::GothicFont(12));
        b->setAutoDefault(false);
        return b;
    };
    LayoutSave = button("LayoutSave", QStringLiteral("保存"), 326);
    LayoutPrint = button("LayoutPrint", QStringLiteral("印刷"), 218);
    LayoutClose = button("LayoutClose", QStringLiteral("閉じる"), 110);
    connect(LayoutSave, &QPushButton::clicked, this, pel::Guarded([this] { LayoutSaveClick(); }));
    connect(LayoutPrint, &QPushButton::clicked, this, pel::Guarded([this] { LayoutPrintClick(); }));
    connect(LayoutClose, &QPushButton::clicked, this, pel::Guarded([this] { LayoutCloseClick(); }));
}

void TF_layout::ShowDrawing(pel::TLayoutDrawing drawing)
{
    drawing_ = std::move(drawing);
    LayoutView->setAccessibleName(QString::fromStdString(drawing_.caption));
    LayoutView->update();
    if (!isVisible()) {
        if (!shownBefore_ && parentWidget()) {
            move(pel::CentredOver(*parentWidget(), *this));
            shownBefore_ = true;
        }
        show();
    }
    raise();
}

void TF_layout::LayoutSaveClick()
{
    QString filter = pel::kPngFilter;
    const QString path =
        pel::SaveFileDialog(this, pel::kPngFilter + ";;" + pel::kSvgFilter + ";;" + pel::kPdfFilter, &filter);
    if (path.isEmpty())
        return;
    // The filter decides the format; a name without the extension gets it.
    QString file = path;
    const QString ext = filter == pel::kSvgFilter ? ".svg" : filter == pel::kPdfFilter ? ".pdf" : ".png";
    if (!file.endsWith(ext, Qt::CaseInsensitive))
        file += ext;
    if (ext == ".svg")
        pel::SaveLayoutSvg(drawing_, file);
    else if (ext == ".pdf")
        pel::SaveLayoutPdf(drawing_, file);
    else
        pel::SaveLayoutPng(drawing_, file);
}

void TF_layout::LayoutPrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(drawing_.caption));
    if (drawing_.cutWidth > drawing_.cutHeight)
        printer.setPageOrientation(QPageLayout::Landscape);
    if (pel::AskPrinter(printer, this))
        pel::PrintLayout(drawing_, printer);
}

void TF_layout::LayoutCloseClick()
{
    reject();
}

void TF_layout::paintEvent(QPaintEvent* event)
{
    TSecondaryWindow::paintEvent(event);
    QPainter p(this);
    const QRect bar(2, height() - pel::kBarHeight - 2, width() - 4, pel::kBarHeight);
    p.fillRect(bar, QColor(212, 208, 200));
    p.setPen(QColor(128, 128, 128));
    p.drawLine(bar.topLeft(), bar.topRight());
}
