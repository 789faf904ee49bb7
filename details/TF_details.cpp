#include "details/TF_details.h"

#include "base/Errors.h"

#include "calc/best/BestDrawing.h"
#include "calc/grid/Selection.h"
#include "calc/job/JobRun.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <algorithm>

TF_details* F_details = nullptr;

namespace {

// A cell's text centred on x + 15: the cell reaches a pixel further either
// side than the 30 the layout gives, up to the column lines, so a
// four-digit figure stays clear of them.
QLabel* CellText(QWidget* parent, const QString& name, int x, int y)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(x - 1, y, 32, 12);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(pel::GothicFont(12));
    return label;
}

// A figure wider than its cell (five digits and more) steps down in size
// until it fits, so it never runs over a column line.
void FitText(QLabel* label, const QString& text)
{
    int pixels = 12;
    while (pixels > 8 && QFontMetricsF(pel::GothicFont(pixels)).horizontalAdvance(text) > label->width() - 1)
        --pixels;
    if (label->font().pixelSize() != pixels)
        label->setFont(pel::GothicFont(pixels));
    label->setText(text);
}

// A raised frame holding one series' four blocks, with thin lines between
// the columns of each block.
class BandFrame : public QFrame {
public:
    explicit BandFrame(QWidget* parent) : QFrame(parent)
    {
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        setLineWidth(2);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QFrame::paintEvent(event);
        QPainter p(this);
        p.setPen(QColor(128, 128, 128));
        for (int c = 0; c < 4; ++c) {
            const int x0 = 6 + c * 192;
            for (int dx : {40, 74, 108, 128})
                p.drawLine(x0 + dx, 8, x0 + dx, 76);
            if (c > 0)
                p.drawLine(x0 - 8, 4, x0 - 8, 80);
        }
    }
};

constexpr int kBandTop = 24;
constexpr int kBandStep = 116;

} // namespace

TF_details::TF_details(QWidget* parent)
    // The caption is the table's title, which ShowAll writes below.
    : TSecondaryWindow(parent, QStringLiteral("F_details"), QString(), QSize(792, 545), Qt::black, 6,
                       [this] { BitBtn2Click(); })
{
    setWindowTitle(QString::fromStdString(Table().Title()));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192)); // silver body
    setPalette(pal);

    static const char* const startNames[4] = {"4/6 判", "B 判", "菊 判", "A 判"};
    for (int r = 0; r < 4; ++r) {
        const int top = kBandTop + r * kBandStep;
        QLabel* caption = new QLabel(QString::fromUtf8(startNames[r]), this);
        caption->setObjectName(QStringLiteral("StaticText%1").arg(r + 1));
        caption->setTextFormat(Qt::PlainText); // series names are shown as stored
        caption->setGeometry(10, top, 91, 23);
        caption->setAlignment(Qt::AlignCenter);
        caption->setFont(pel::GothicFont(16, true));
        caption->setFrameStyle(QFrame::Panel | QFrame::Raised);
        caption->setLineWidth(1);
        caption->setAutoFillBackground(true);
        QPalette cp = caption->palette();
        cp.setColor(QPalette::Window, QColor(255, 206, 0));
        cp.setColor(QPalette::WindowText, QColor(0, 128, 128));
        caption->setPalette(cp);
        StaticText[r] = caption;

        auto* frame = new BandFrame(this);
        frame->setObjectName(QStringLiteral("Band%1").arg(r + 1));
        frame->setGeometry(8, top + 25, 775, 85);
        frame->installEventFilter(this); // double-click and context menu on a block's grid
        for (int c = 1; c <= 4; ++c)
            BuildBlock(frame, pel::BlockOf(r + 1, c), 6 + (c - 1) * 192);
    }
    SpeedButton[0]->setChecked(true);

    BitBtn2 = new QPushButton(QStringLiteral("閉じる"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(792 - 110, 545 - 39 + 6, 96, 27);
    BitBtn2->setFont(pel::GothicFont(12));
    connect(BitBtn2, &QPushButton::clicked, this, pel::Guarded([this] { BitBtn2Click(); }));
    QuoteButton = new QPushButton(QStringLiteral("見積"), this);
    QuoteButton->setObjectName(QStringLiteral("QuoteButton"));
    QuoteButton->setGeometry(BitBtn2->x() - 106, BitBtn2->y(), 96, 27);
    QuoteButton->setFont(pel::GothicFont(12));
    QuoteButton->setToolTip(QStringLiteral("選んだ判の見積"));
    connect(QuoteButton, &QPushButton::clicked, this, pel::Guarded([this] { OpenQuote(); }));
    // The access key of the picked block's layout picture, as the main window's.
    auto* layoutKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_L), this);
    layoutKey->setObjectName(QStringLiteral("LayoutKey"));
    connect(layoutKey, &QShortcut::activated, this, pel::Guarded([this] {
                if (selected_ >= 1)
                    OpenLayout(selected_);
            }));

    Observe(table_);
    ShowAll();
}

void TF_details::BuildBlock(QWidget* frame, int block, int x)
{
    using pel::TCell;
    auto* button = new QToolButton(frame);
    button->setObjectName(QStringLiteral("SpeedButton%1").arg(block));
    button->setText(QString::fromUtf8(pel::CutCaption(block)));
    button->setCheckable(true);
    button->setFont(pel::GothicFont(15, true));
    button->setGeometry(x, 4, 40, 23);
    // A speed button that is down looks sunk in.
    button->setStyleSheet(QStringLiteral(
        "QToolButton { border: 2px outset #e0e0e0; background: #f0f0f0; }"
        "QToolButton:checked { border: 2px inset #808080; background: #c8d8f0; color: #003080; }"
        // The keyboard focus: the same edges in the selection's blue.
        "QToolButton:focus { border-color: #2050c0; border-width: 3px; }"));
    button->setToolTip(QStringLiteral("配置図 (Alt+L)"));
    SpeedButton[block - 1] = button;
    button->installEventFilter(this);
    connect(button, &QToolButton::clicked, this, [this, button] { SpeedButtonClick(button); });

    const int col1 = x + 42, col2 = x + 76, arrow = x + 110, count = x + 130;
    const int rows[3] = {12, 32, 52}; // 20 pixels apart
    auto cell = [&](TCell c, int cx, int cy) {
        cells_[block - 1][static_cast<int>(c)] = CellText(
            frame, QStringLiteral("Cell%1_%2").arg(block).arg(QString::fromLatin1(pel::CellName(c))), cx, cy);
    };
    cell(TCell::Usable1, col1, rows[0]);
    cell(TCell::Usable2, col2, rows[0]);
    cell(TCell::PieceWidth, x + 6, rows[1]);
    cell(TCell::FitW1, col1, rows[1]);
    cell(TCell::FitW2, col2, rows[1]);
    cell(TCell::CountA, count, rows[1]);
    cell(TCell::PieceHeight, x + 6, rows[2]);
    cell(TCell::FitH1, col1, rows[2]);
    cell(TCell::FitH2, col2, rows[2]);
    cell(TCell::CountB, count, rows[2]);
    units_[block - 1] = CellText(frame, QStringLiteral("Unit%1").arg(block), count, rows[0]);
    arrows_[block - 1][0] = CellText(frame, QStringLiteral("ArrowA%1").arg(block), arrow, rows[1]);
    arrows_[block - 1][1] = CellText(frame, QStringLiteral("ArrowB%1").arg(block), arrow, rows[2]);
    for (QLabel* a : arrows_[block - 1])
        a->setFixedWidth(18);
}

QLabel* TF_details::CellLabel(int block, pel::TCell cell) const
{
    return cells_[block - 1][static_cast<int>(cell)];
}

void TF_details::ShowCell(int block, pel::TCell cell)
{
    FitText(CellLabel(block, cell), QString::fromStdString(Table().Text(block, cell)));
}

void TF_details::ShowAll()
{
    Label1->setText(QString::fromStdString(Table().Title()));
    for (int b = 1; b <= pel::kBlockCount; ++b) {
        for (int c = 0; c < pel::kCellCount; ++c)
            ShowCell(b, static_cast<pel::TCell>(c));
        units_[b - 1]->setText(QString::fromStdString(Table().UnitCaption(b)));
        arrows_[b - 1][0]->setText(QString::fromStdString(Table().ArrowCaption(b, 0)));
        arrows_[b - 1][1]->setText(QString::fromStdString(Table().ArrowCaption(b, 1)));
    }
}

void TF_details::paintEvent(QPaintEvent* event)
{
    TSecondaryWindow::paintEvent(event);
    // The bottom bar, inside the raised edge.
    QPainter p(this);
    const QRect bar(2, height() - 39 - 2, width() - 4, 39);
    p.fillRect(bar, QColor(212, 208, 200));
    p.setPen(QColor(128, 128, 128));
    p.drawLine(bar.topLeft(), bar.topRight());
}

void TF_details::ShowDetails()
{
    if (!shownBefore_ && parentWidget()) {
        move(pel::CentredOver(*parentWidget(), *this));
        shownBefore_ = true;
    }
    pel::ShowModal(*this);
}

void TF_details::SpeedButtonClick(QToolButton* sender)
{
    // Qt has already toggled the button: down now releases the others, up
    // leaves no button down. Either way the block is selected.
    if (sender->isChecked())
        for (QToolButton* b : SpeedButton)
            if (b != sender)
                b->setChecked(false);
    const int block =
        static_cast<int>(std::find(SpeedButton.begin(), SpeedButton.end(), sender) - SpeedButton.begin()) + 1;
    pel::RunGuarded([this, block, sender] { SelectBlock(block, sender); });
}

void TF_details::SelectBlock(int block, QToolButton*)
{
    selected_ = block;
    // The origin is always the block's own button, whose caption is the cut
    // name the core writes.
    pel::TJobResult result = host_ ? host_->Result() : pel::TJobResult{};
    {
        // What the selection wrote before an error still reaches the fields.
        const auto show = qScopeGuard([this, &result] {
            if (host_)
                host_->ShowResult(result);
        });
        const QString caption = StaticText[pel::SeriesOf(block) - 1]->text();
        const std::string quantity = host_ ? host_->Quantity() : std::string();
        const std::string sheet = pel::SheetNameOfCaption(caption.toStdString());
        if (job_)
            job_->Pick(block, sheet, quantity, result);
    }
    if (host_)
        host_->BlockPicked(block);
}

void TF_details::Observe(pel::TLayoutTable& table)
{
    // Every cell the job writes is shown as it is written.
    table.SetObserver([this](int block, pel::TCell cell) {
        if (block == 0) {
            ForgetBest();
            ShowAll();
        } else
            ShowCell(block, cell);
    });
}

void TF_details::SetJob(pel::TJob* job)
{
    job_ = job;
    if (job_)
        Observe(job_->Answer().table);
    ShowAll();
}

void TF_details::SetBlockDown(int block)
{
    for (int b = 1; b <= pel::kBlockCount; ++b)
        SpeedButton[b - 1]->setChecked(b == block);
}

void TF_details::ReleaseAllBlocks()
{
    SetBlockDown(0);
}

void TF_details::SelectRecommended(int block)
{
    SetBlockDown(block);
    SelectBlock(block, SpeedButton[block - 1]);
}

void TF_details::NoBlockTakesAPiece()
{
    selected_ = 0;
    if (host_)
        host_->AnswerChanged(); // an open layout window: the same block after the new Calculate
    ReleaseAllBlocks();
    pel::MessageBox(pel::MsgKind::Error, QStringLiteral("\r1丁も取れるサイズがありません!!"));
}

void TF_details::BitBtn2Click()
{
    reject();
}

void TF_details::OpenLayout(int block)
{
    if (host_)
        host_->OpenLayout(block);
}

void TF_details::OpenQuote()
{
    if (host_)
        host_->OpenQuote();
}

const std::optional<std::array<pel::TBestLayout, pel::kBlockCount>>& TF_details::BestLayouts() const
{
    static const std::optional<std::array<pel::TBestLayout, pel::kBlockCount>> none;
    return job_ ? job_->BestLayouts() : none;
}

const pel::TJobFigures& TF_details::LastMarks() const
{
    static const pel::TJobFigures none;
    return job_ && job_->Answer().marks ? *job_->Answer().marks : none;
}

bool TF_details::eventFilter(QObject* watched, QEvent* event)
{
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    const bool menu = event->type() == QEvent::ContextMenu;
    if (!doubleClick && !menu)
        return TSecondaryWindow::eventFilter(watched, event);
    // The block of a button, or of the column of a band the event fell in
    // (the cell labels leave their mouse events to the band).
    int block = 0;
    if (auto* button = qobject_cast<QToolButton*>(watched)) {
        block = static_cast<int>(std::find(SpeedButton.begin(), SpeedButton.end(), button) -
                                 SpeedButton.begin()) +
                1;
    } else if (auto* frame = qobject_cast<QFrame*>(watched)) {
        const int series = frame->objectName().mid(4).toInt();
        const QPoint pos = doubleClick ? static_cast<QMouseEvent*>(event)->position().toPoint()
                                       : static_cast<QContextMenuEvent*>(event)->pos();
        const int cut = std::clamp((pos.x() - 2) / 192 + 1, 1, 4);
        if (series >= 1 && series <= 4)
            block = pel::BlockOf(series, cut);
    }
    if (block < 1 || block > pel::kBlockCount)
        return TSecondaryWindow::eventFilter(watched, event);
    // The double-click's second press is eaten, so the button keeps the
    // state its first click gave it.
    const QPoint globalPos = menu ? static_cast<QContextMenuEvent*>(event)->globalPos() : QPoint();
    pel::RunGuarded([&] {
        if (doubleClick || pel::AskLayoutMenu(this, globalPos))
            OpenLayout(block);
    });
    return true;
}
