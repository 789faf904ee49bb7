/*
 * Runs the quote window. It holds controls for the job's colours, sides, back head and quote
 * fields, a breakdown table that sets the grid layout's quote beside the best layout's, a
 * price-break table with its notes, and buttons to save, print or close. Edits reach the owner
 * through the job-changed and back-head callbacks, except while SetJob or SetBackHead fill the
 * controls, which setting_ silences. ShowView stores the owner's view and rebuilds the tables from
 * it. Each document combines that view with the current Job(), so saved and printed sheets follow
 * the fields as they stand.
 */
#include "quote/TF_quote.h"

#include "base/Errors.h"
#include "layout/PrintModule.h"
#include "layout/TF_layout.h"
#include "platform/ChooseDialogs.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>

namespace {

constexpr int kWidth = 880;
constexpr int kHeight = 520;
constexpr int kSide = 560; // where the price breaks begin
// Height of the button bar at the window's foot, which paintEvent shades and the buttons sit in.
constexpr int kBar = 39;
// The back head box's entries, in this order.
constexpr pel::TBackHead kBackHeads[] = {pel::TBackHead::HeadToHead, pel::TBackHead::HeadToFoot,
                                         pel::TBackHead::HeadLeft, pel::TBackHead::HeadRight};

QLabel* Caption(QWidget* parent, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    // Placed 3 pixels down so its text sits level with the 22-pixel controls placed at the same y.
    label->move(x, y + 3);
    label->setFont(pel::GothicFont(12));
    label->adjustSize();
    return label;
}

QSpinBox* Colours(QWidget* parent, const QString& name, int x, int y)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    // Zero to eight colours per side.
    box->setRange(0, 8);
    box->setGeometry(x, y, 40, 22);
    return box;
}

QTableWidget* Table(QWidget* parent, const QString& name, const QRect& rect, const QStringList& columns)
{
    auto* table = new QTableWidget(0, columns.size(), parent);
    table->setObjectName(name);
    table->setGeometry(rect);
    table->setHorizontalHeaderLabels(columns);
    // The tables only display: they allow no editing and no selection.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFont(pel::GothicFont(12));
    table->verticalHeader()->setDefaultSectionSize(19);
    table->horizontalHeader()->setFont(pel::GothicFont(12));
    return table;
}

QTableWidgetItem* Cell(const QString& text, bool right = true)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return item;
}

QString Text(const std::string& s)
{
    return QString::fromStdString(s);
}

// A document in the window's three bands, each aligned across the two
// layouts: the lines above (a text without amount), the breakdown, the sums.
struct Bands {
    std::vector<pel::TQuoteRow> lines, rows, sums;
};

// The lines and the note become rows without amounts, which ShowBreakdown spans across both
// columns. Sums exist only when there are breakdown rows, and they end with the price per piece,
// so the total is second to last.
Bands BandsOf(const pel::TQuoteDocument& d)
{
    Bands bands;
    for (const std::string& line : d.lines)
        bands.lines.push_back({line, ""});
    if (!d.note.empty())
        bands.lines.push_back({d.note, ""});
    bands.rows = d.rows;
    if (!d.rows.empty())
        bands.sums = {d.subtotal, d.tax, d.total, {d.perPiece, ""}};
    return bands;
}

} // namespace

TF_quote::TF_quote(QWidget* owner)
    : TSecondaryWindow(owner, QStringLiteral("F_quote"), QStringLiteral("見積"), QSize(kWidth, kHeight),
                       Qt::black, 6, [this] { QuoteCloseClick(); })
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192)); // silver body, as the details window
    setPalette(pal);

    int y = 30;
    Caption(this, QStringLiteral("色数  表"), 10, y);
    ColoursFrontBox = Colours(this, QStringLiteral("ColoursFrontBox"), 64, y);
    Caption(this, QStringLiteral("裏"), 110, y);
    ColoursBackBox = Colours(this, QStringLiteral("ColoursBackBox"), 126, y);
    Caption(this, QStringLiteral("特色  表"), 184, y);
    SpotFrontBox = Colours(this, QStringLiteral("SpotFrontBox"), 238, y);
    Caption(this, QStringLiteral("裏"), 284, y);
    SpotBackBox = Colours(this, QStringLiteral("SpotBackBox"), 300, y);
    Caption(this, QStringLiteral("両面"), 360, y);
    TwoSidedBox = new QComboBox(this);
    TwoSidedBox->setObjectName(QStringLiteral("TwoSidedBox"));
    // The item order follows TTwoSided's values, because SetJob and Job() convert between them by
    // index.
    TwoSidedBox->addItems({QString::fromUtf8(pel::kTwoSidedSheetwise), QString::fromUtf8(pel::kTwoSidedTurn),
                           QStringLiteral("安い方")});
    TwoSidedBox->setGeometry(392, y, 110, 22);
    Caption(this, QStringLiteral("裏の天"), 516, y);
    BackHeadBox = new QComboBox(this);
    BackHeadBox->setObjectName(QStringLiteral("BackHeadBox"));
    // Filled from kBackHeads, so item i is kBackHeads[i], which SetBackHead and BackHead depend
    // on.
    for (pel::TBackHead head : kBackHeads)
        BackHeadBox->addItem(QString::fromUtf8(pel::BackHeadName(head)));
    BackHeadBox->setGeometry(562, y, 80, 22);

    y += 28;
    Caption(this, QStringLiteral("見積番号"), 10, y);
    NumberEdit = pel::NamedField(this, QStringLiteral("NumberEdit"), QRect(70, y, 150, 22));
    Caption(this, QStringLiteral("得意先"), 240, y);
    CustomerEdit = pel::NamedField(this, QStringLiteral("CustomerEdit"), QRect(290, y, 260, 22));
    y += 26;
    Caption(this, QStringLiteral("納期"), 10, y);
    DeliveryEdit = pel::NamedField(this, QStringLiteral("DeliveryEdit"), QRect(70, y, 150, 22));
    Caption(this, QStringLiteral("件名"), 240, y);
    TitleEdit = pel::NamedField(this, QStringLiteral("TitleEdit"), QRect(290, y, 260, 22));

    y += 32;
    BlockTitle = new QLabel(this);
    BlockTitle->setObjectName(QStringLiteral("BlockTitle"));
    BlockTitle->setGeometry(10, y, 300, 20);
    BlockTitle->setFont(pel::GothicFont(14, true));
    y += 22;
    // Each layout a text column and an amount column, side by side.
    Breakdown = Table(this, QStringLiteral("Breakdown"), QRect(10, y, kSide - 20, kHeight - kBar - y - 8),
                      {QStringLiteral("通常"), QString(), QStringLiteral("最適"), QString()});
    Breakdown->verticalHeader()->hide();
    // The text columns share the spare width, and the amount columns stay at 82 pixels.
    for (int c : {0, 2})
        Breakdown->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
    for (int c : {1, 3}) {
        Breakdown->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
        Breakdown->setColumnWidth(c, 82);
    }

    Caption(this, QStringLiteral("数量別"), kSide, y - 22);
    // Starts with no columns; ShowBreakdown takes them from the document's heading.
    Breaks = Table(this, QStringLiteral("Breaks"), QRect(kSide, y, kWidth - kSide - 10, 160), {});
    Breaks->verticalHeader()->hide();
    Breaks->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    // Lines of text under the tables, wrapped.
    const auto textBlock = [this](const QString& name, int top, int height) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        label->setGeometry(kSide, top, kWidth - kSide - 10, height);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setFont(pel::GothicFont(11));
        return label;
    };
    // The rounding text sits just below the 160-pixel breaks table, and the note sits below it.
    Rounding = textBlock(QStringLiteral("Rounding"), y + 164, 34);
    Note = textBlock(QStringLiteral("Note"), y + 200, 80);
    Note->setStyleSheet(QStringLiteral("color: #a03000;"));

    const auto button = [this](const QString& name, const QString& text, int x) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setGeometry(x, kHeight - kBar + 6, 96, 27);
        b->setFont(pel::GothicFont(12));
        return b;
    };
    QuotePdf = button(QStringLiteral("QuotePdf"), QStringLiteral("PDF保存"), kWidth - 320);
    QuotePrint = button(QStringLiteral("QuotePrint"), QStringLiteral("印刷"), kWidth - 215);
    QuoteClose = button(QStringLiteral("QuoteClose"), QStringLiteral("閉じる"), kWidth - 110);
    connect(QuotePdf, &QPushButton::clicked, this, pel::Guarded([this] { QuotePdfClick(); }));
    connect(QuotePrint, &QPushButton::clicked, this, pel::Guarded([this] { QuotePrintClick(); }));
    connect(QuoteClose, &QPushButton::clicked, this, pel::Guarded([this] { QuoteCloseClick(); }));

    // Spin boxes and the sides box report at once; the line edits report only when editing
    // finishes, not on each key.
    for (QSpinBox* box : {ColoursFrontBox, ColoursBackBox, SpotFrontBox, SpotBackBox})
        connect(box, &QSpinBox::valueChanged, this, [this] { InputChanged(); });
    connect(TwoSidedBox, &QComboBox::currentIndexChanged, this, [this] { InputChanged(); });
    // The back head goes to its own callback, separate from the job, and is silent while setting_
    // is true.
    connect(BackHeadBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!setting_ && headChanged_)
            pel::RunGuarded([this] { headChanged_(BackHead()); });
    });
    for (QLineEdit* edit : {NumberEdit, CustomerEdit, TitleEdit, DeliveryEdit})
        connect(edit, &QLineEdit::editingFinished, this, [this] { InputChanged(); });
    // Starts from an empty view: no title, empty tables, and disabled PDF and print buttons.
    ShowView({});
}

void TF_quote::SetJob(const pel::TQuoteJob& job)
{
    // setting_ keeps the change signals fired by these setters from reporting the job back to the
    // owner.
    setting_ = true;
    ColoursFrontBox->setValue(job.coloursFront);
    ColoursBackBox->setValue(job.coloursBack);
    SpotFrontBox->setValue(job.spotFront);
    SpotBackBox->setValue(job.spotBack);
    TwoSidedBox->setCurrentIndex(static_cast<int>(job.twoSided));
    NumberEdit->setText(QString::fromStdString(job.number));
    CustomerEdit->setText(QString::fromStdString(job.customer));
    TitleEdit->setText(QString::fromStdString(job.title));
    DeliveryEdit->setText(QString::fromStdString(job.delivery));
    setting_ = false;
}

pel::TQuoteJob TF_quote::Job() const
{
    pel::TQuoteJob job;
    job.coloursFront = ColoursFrontBox->value();
    job.coloursBack = ColoursBackBox->value();
    job.spotFront = SpotFrontBox->value();
    job.spotBack = SpotBackBox->value();
    // currentIndex is -1 when nothing is selected, which is clamped to the first entry.
    job.twoSided = static_cast<pel::TTwoSided>(std::max(0, TwoSidedBox->currentIndex()));
    job.number = NumberEdit->text().toStdString();
    job.customer = CustomerEdit->text().toStdString();
    job.title = TitleEdit->text().toStdString();
    job.delivery = DeliveryEdit->text().toStdString();
    return job;
}

void TF_quote::SetBackHead(pel::TBackHead head)
{
    setting_ = true;
    // A head not found in kBackHeads leaves the box unchanged.
    for (int i = 0; i < BackHeadBox->count(); ++i)
        if (kBackHeads[i] == head)
            BackHeadBox->setCurrentIndex(i);
    setting_ = false;
}

pel::TBackHead TF_quote::BackHead() const
{
    return kBackHeads[std::max(0, BackHeadBox->currentIndex())];
}

void TF_quote::InputChanged()
{
    // Silent while the controls are being filled, or when no callback is set.
    if (setting_ || !changed_)
        return;
    pel::RunGuarded([this] { changed_(Job()); });
}

void TF_quote::ShowView(const pel::TQuoteView& view)
{
    view_ = view;
    BlockTitle->setText(Text(view.title));
    ShowBreakdown();
    // PDF and printing are enabled only when a grid quote exists and is priced.
    const bool priced = view.grid && view.grid->priced;
    QuotePdf->setEnabled(priced);
    QuotePrint->setEnabled(priced);
}

pel::TQuoteDocument TF_quote::Document(const pel::TQuote& quote) const
{
    // The stored view is combined with the fields read now, so the documents follow edits without
    // a new view.
    return pel::QuoteDocumentOf(quote, view_.text, view_.settings, Job(), view_.breaks, view_.seriesNames);
}

void TF_quote::ShowBreakdown()
{
    // Index 0 is the grid layout and 1 the best; a missing quote leaves its bands empty.
    std::optional<pel::TQuoteDocument> docs[2];
    Bands bands[2];
    const std::optional<pel::TQuote>* quotes[2] = {&view_.grid, &view_.best};
    for (int c = 0; c < 2; ++c)
        if (*quotes[c]) {
            docs[c] = Document(**quotes[c]);
            bands[c] = BandsOf(*docs[c]);
        }

    // Spans are cleared before the rows are dropped, so no old span carries over to the rebuilt
    // rows.
    Breakdown->clearSpans();
    Breakdown->setRowCount(0);
    const auto band = [&](std::vector<pel::TQuoteRow> Bands::*part, bool boldLast) {
        // Each band takes as many rows as its longer side, so both layouts start their lines, rows
        // and sums on the same table row; 3 rows against 5 gives 5, with the shorter side left
        // blank.
        const size_t count = std::max((bands[0].*part).size(), (bands[1].*part).size());
        const int top = Breakdown->rowCount();
        Breakdown->setRowCount(top + static_cast<int>(count));
        for (int c = 0; c < 2; ++c) {
            const std::vector<pel::TQuoteRow>& rows = bands[c].*part;
            for (size_t i = 0; i < count; ++i) {
                const int r = top + static_cast<int>(i);
                const pel::TQuoteRow row = i < rows.size() ? rows[i] : pel::TQuoteRow{};
                Breakdown->setItem(r, 2 * c, Cell(Text(row.label), false));
                Breakdown->item(r, 2 * c)->setToolTip(Text(row.label)); // a long reason, whole
                Breakdown->setItem(r, 2 * c + 1, Cell(Text(row.amount)));
                // A line without an amount may run across both columns.
                if (!row.label.empty() && row.amount.empty())
                    Breakdown->setSpan(r, 2 * c, 1, 2);
                // i + 2 == size selects the second-to-last row; among four sums that is i = 2, the
                // total.
                if (boldLast && i + 2 == rows.size())
                    for (int k : {0, 1})
                        Breakdown->item(r, 2 * c + k)->setFont(pel::GothicFont(12, true));
            }
        }
    };
    band(&Bands::lines, false);
    band(&Bands::rows, false);
    band(&Bands::sums, true); // the total stands out: the last but one, before the price per piece

    // The price breaks as the grid's document words them, the job's own
    // quantity in bold.
    const pel::TQuoteDocument* d = docs[0] ? &*docs[0] : nullptr;
    Breaks->setRowCount(0);
    Breaks->setColumnCount(d ? static_cast<int>(d->breaksHeading.size()) : 0);
    if (d) {
        QStringList heading;
        for (const std::string& h : d->breaksHeading)
            heading << Text(h);
        Breaks->setHorizontalHeaderLabels(heading);
        if (Breaks->columnCount() > 1)
            Breaks->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch); // the block's caption
        Breaks->setRowCount(static_cast<int>(d->breaks.size()));
        for (int r = 0; r < static_cast<int>(d->breaks.size()); ++r)
            for (int c = 0; c < static_cast<int>(d->breaks[r].size()) && c < Breaks->columnCount(); ++c) {
                Breaks->setItem(r, c, Cell(Text(d->breaks[r][c]), c != 1));
                // A row is bold when the view's break at the same index carries job; document rows
                // beyond view_.breaks stay plain.
                if (r < static_cast<int>(view_.breaks.size()) && view_.breaks[r].job)
                    Breaks->item(r, c)->setFont(pel::GothicFont(12, true));
            }
    }
    // The rounding text is shown only when the grid document has breakdown rows.
    Rounding->setText(d && !d->rows.empty() ? Text(d->rounding) : QString());
    Note->setText(d ? Text(d->note) : QString());
}

void TF_quote::QuotePdfClick()
{
    // Being static, it is kept between saves for the rest of the run and starts at the home
    // folder.
    static QString lastFolder = QDir::homePath(); // where the last file went, for this run
    const QString filter = QStringLiteral("PDF 文書 (*.pdf)");
    QString chosen = filter;
    const QString name = pel::FileNameOf(NumberEdit->text(), QStringLiteral("見積書"));
    const QString path = pel::SaveFileDialog(this, filter, &chosen, QDir(lastFolder).filePath(name + ".pdf"));
    if (path.isEmpty())
        return;
    // ".pdf" is added unless the name already ends in it in any letter case, so "a.PDF" stays as
    // it is and "a" becomes "a.pdf".
    const QString file =
        QFileInfo(path).suffix().compare("pdf", Qt::CaseInsensitive) == 0 ? path : path + ".pdf";
    // The folder is remembered before the save, so it is offered again even when the save then
    // fails.
    lastFolder = QFileInfo(file).absolutePath();
    // Saves the grid layout's sheet; SaveQuotePdf throws EInOutError when the file cannot be
    // written.
    pel::SaveQuotePdf(Sheet(), file);
}

void TF_quote::QuotePrintClick()
{
    pel::TPrintRequest request;
    request.parent = this;
    request.docName = pel::FileNameOf(NumberEdit->text(), QStringLiteral("見積書"));
    request.ask = pel::PrintDialogHook();
    const pel::TQuoteDocument sheet = Sheet();
    // The callback captures sheet by reference, and sheet lives only until this method returns.
    request.paint = [&sheet](QPaintDevice& printer, const QRectF& page) {
        QPainter p;
        // A painter that cannot begin on the printer raises EInOutError with code 5, the same as a
        // failed PDF.
        if (!p.begin(&printer))
            throw pel::EInOutError(5);
        pel::PaintQuoteSheet(p, page, sheet);
        p.end();
    };
    pel::PrintModuleEntry()(request);
}

pel::TQuoteDocument TF_quote::Sheet() const
{
    // Without a grid quote this gives an empty document; the buttons that call it are disabled in
    // that case.
    return view_.grid ? Document(*view_.grid) : pel::TQuoteDocument{};
}

void TF_quote::QuoteCloseClick()
{
    reject();
}

void TF_quote::paintEvent(QPaintEvent* event)
{
    // The base class paints the body and raised edge first; the bar is then drawn inside the
    // two-pixel edge.
    TSecondaryWindow::paintEvent(event);
    QPainter p(this);
    // For an 880 by 520 window the bar starts at y = 520 - 39 - 2 = 479 and is 876 pixels wide.
    const QRect bar(2, height() - kBar - 2, width() - 4, kBar);
    p.fillRect(bar, QColor(212, 208, 200));
    p.setPen(QColor(128, 128, 128));
    p.drawLine(bar.topLeft(), bar.topRight());
}
