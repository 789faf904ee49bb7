/*
 * Builds and runs the quote window: colour counts, the two-sided choice and the sheet's header
 * fields at the top, a breakdown table with a grid column and a best-layout column, a table of
 * quantity breaks, a note, and PDF, print and close buttons on a drawn bottom bar. SetJob fills
 * the inputs from a job without reporting them back, and every later edit rebuilds a TQuoteJob
 * through Job() and hands it to changed_. ShowView stores the view and refills both tables. Sheet
 * then joins the stored view, the current inputs and the breaks table's texts into the printable
 * sheet that the PDF and print buttons use. PDF and print stay disabled until the grid column
 * holds a priced quote.
 */
#include "details/TF_quote.h"

#include "base/Errors.h"
#include "layout/PrintModule.h"
#include "layout/TF_layout.h"
#include "platform/ChooseDialogs.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>

namespace {

// The window's size, and the height of the bottom bar that paintEvent draws and the buttons sit
// in.
constexpr int kWidth = 560;
constexpr int kHeight = 500;
constexpr int kBar = 39;

// The caption is moved 3 px below the row's top so its text lines up with the 22 px high controls
// placed at the same y.
QLabel* Caption(QWidget* parent, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->move(x, y + 3);
    label->setFont(pel::GothicFont(12));
    label->adjustSize();
    return label;
}

// A spin box for one colour count, limited to 0 through 8.
QSpinBox* Colours(QWidget* parent, const QString& name, int x, int y)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, 8);
    box->setGeometry(x, y, 40, 22);
    return box;
}

QLineEdit* Line(QWidget* parent, const QString& name, const QRect& rect)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(rect);
    return edit;
}

// A read-only table with one column per caption, no editing or selection, and rows 19 px high; the
// caller adds the rows.
QTableWidget* Table(QWidget* parent, const QString& name, const QRect& rect, const QStringList& columns)
{
    auto* table = new QTableWidget(0, columns.size(), parent);
    table->setObjectName(name);
    table->setGeometry(rect);
    table->setHorizontalHeaderLabels(columns);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFont(pel::GothicFont(12));
    table->verticalHeader()->setDefaultSectionSize(19);
    table->horizontalHeader()->setFont(pel::GothicFont(12));
    return table;
}

// Figures are right-aligned by default; text such as a reason or a block name is left-aligned by
// passing false.
QTableWidgetItem* Cell(const QString& text, bool right = true)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return item;
}

QString Yen(int64_t yen)
{
    return QString::fromStdString(pel::QuoteYenText(yen));
}

// The rows of a quote in the window: caption and the figure as the core
// writes it.
struct Row {
    const char* caption;
    std::function<QString(const pel::TQuote&)> text;
};

// Built once, on first use. This order is the order of the breakdown's rows and of the printed
// sheet's rows, and ShowView finds the total by its index here: 合計 is row 13, counting 印刷機 as 0.
const std::vector<Row>& Rows()
{
    using pel::TQuote;
    static const std::vector<Row> rows = {
        {"印刷機", [](const TQuote& q) { return QString::fromStdString(q.machine); }},
        {"取り数", [](const TQuote& q) { return QStringLiteral("%1丁").arg(q.count); }},
        {"刷り方",
         [](const TQuote& q) {
             // One side gives 片面; two sides give the turn caption or the sheetwise caption, chosen
             // by the quote's turned flag.
             return q.sides == 1 ? QStringLiteral("片面")
                                 : QString::fromUtf8(q.turned ? pel::kTwoSidedTurn : pel::kTwoSidedSheetwise);
         }},
        {"通し", [](const TQuote& q) { return QStringLiteral("%1").arg(q.passes); }},
        {"版", [](const TQuote& q) { return QStringLiteral("%1版").arg(q.plates); }},
        {"版代", [](const TQuote& q) { return Yen(q.plateYen); }},
        {"印刷代", [](const TQuote& q) { return Yen(q.pressYen); }},
        {"損紙", [](const TQuote& q) { return QStringLiteral("%1枚").arg(q.spoilageSheets); }},
        {"用紙代", [](const TQuote& q) { return Yen(q.paperYen); }},
        {"断裁", [](const TQuote& q) { return Yen(q.cuttingYen); }},
        {"その他", [](const TQuote& q) { return Yen(q.otherYen); }},
        {"小計", [](const TQuote& q) { return Yen(q.subtotal); }},
        {"消費税", [](const TQuote& q) { return Yen(q.tax); }},
        {"合計", [](const TQuote& q) { return Yen(q.total); }},
        {"1個あたり",
         [](const TQuote& q) { return QStringLiteral("¥") + QString::fromStdString(q.perPiece); }},
    };
    return rows;
}

} // namespace

TF_quote::TF_quote(QWidget* owner)
    : TSecondaryWindow(owner, QStringLiteral("F_quote"), QStringLiteral("見積"), QSize(kWidth, kHeight),
                       Qt::black, 6, [this] { QuoteCloseClick(); })
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192)); // silver body, as the details window
    setPalette(pal);

    // Rows are laid from the top down, with y advanced between them; the breakdown table starts at
    // y = 138 (30 + 28 + 26 + 32 + 22).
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
    TwoSidedBox->addItems({QString::fromUtf8(pel::kTwoSidedSheetwise), QString::fromUtf8(pel::kTwoSidedTurn),
                           QStringLiteral("安い方")});
    TwoSidedBox->setGeometry(392, y, 110, 22);

    y += 28;
    Caption(this, QStringLiteral("見積番号"), 10, y);
    NumberEdit = Line(this, QStringLiteral("NumberEdit"), QRect(70, y, 150, 22));
    Caption(this, QStringLiteral("得意先"), 240, y);
    CustomerEdit = Line(this, QStringLiteral("CustomerEdit"), QRect(290, y, 260, 22));
    y += 26;
    Caption(this, QStringLiteral("納期"), 10, y);
    DeliveryEdit = Line(this, QStringLiteral("DeliveryEdit"), QRect(70, y, 150, 22));
    Caption(this, QStringLiteral("件名"), 240, y);
    TitleEdit = Line(this, QStringLiteral("TitleEdit"), QRect(290, y, 260, 22));

    y += 32;
    BlockTitle = new QLabel(this);
    BlockTitle->setObjectName(QStringLiteral("BlockTitle"));
    BlockTitle->setGeometry(10, y, 300, 20);
    BlockTitle->setFont(pel::GothicFont(14, true));
    y += 22;
    // The table fills down to 8 px above the bar: 500 − 39 − 138 − 8 = 315 px high.
    Breakdown = Table(this, QStringLiteral("Breakdown"), QRect(10, y, 300, kHeight - kBar - y - 8),
                      {QStringLiteral("通常"), QStringLiteral("最適")});
    Breakdown->setRowCount(static_cast<int>(Rows().size()));
    QStringList captions;
    for (const Row& row : Rows())
        captions << QString::fromUtf8(row.caption);
    Breakdown->setVerticalHeaderLabels(captions);
    Breakdown->verticalHeader()->setFont(pel::GothicFont(12));
    Breakdown->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    // This caption sits on BlockTitle's line, 22 px above the tables.
    Caption(this, QStringLiteral("数量別"), 320, y - 22);
    Breaks =
        Table(this, QStringLiteral("Breaks"), QRect(320, y, 230, 160),
              {QStringLiteral("数量"), QStringLiteral("判"), QStringLiteral("合計"), QStringLiteral("単価")});
    Breaks->verticalHeader()->hide();
    Breaks->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    Note = new QLabel(this);
    Note->setObjectName(QStringLiteral("Note"));
    // The note is placed below the breaks table, which ends at y + 160, with an 8 px gap.
    Note->setGeometry(320, y + 168, 230, 90);
    Note->setWordWrap(true);
    Note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Note->setFont(pel::GothicFont(11));
    Note->setStyleSheet(QStringLiteral("color: #a03000;"));

    // The buttons are 96 px wide, placed from the right edge in steps of 105 px, and their top is
    // 6 px into the bar: 500 − 39 + 6 = 467.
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
    // Each button's click runs through pel::Guarded.
    connect(QuotePdf, &QPushButton::clicked, this, pel::Guarded([this] { QuotePdfClick(); }));
    connect(QuotePrint, &QPushButton::clicked, this, pel::Guarded([this] { QuotePrintClick(); }));
    connect(QuoteClose, &QPushButton::clicked, this, pel::Guarded([this] { QuoteCloseClick(); }));

    // Every input reports through InputChanged. Line edits report only when editing finishes, so
    // typing a number does not report each keystroke.
    for (QSpinBox* box : {ColoursFrontBox, ColoursBackBox, SpotFrontBox, SpotBackBox})
        connect(box, &QSpinBox::valueChanged, this, [this] { InputChanged(); });
    connect(TwoSidedBox, &QComboBox::currentIndexChanged, this, [this] { InputChanged(); });
    for (QLineEdit* edit : {NumberEdit, CustomerEdit, TitleEdit, DeliveryEdit})
        connect(edit, &QLineEdit::editingFinished, this, [this] { InputChanged(); });
    // An empty view blanks every cell and disables PDF and print until the first real ShowView.
    ShowView({});
}

void TF_quote::SetJob(const pel::TQuoteJob& job)
{
    // setting_ keeps InputChanged quiet while the controls are written, so loading a job is not
    // reported back as an edit.
    setting_ = true;
    ColoursFrontBox->setValue(job.coloursFront);
    ColoursBackBox->setValue(job.coloursBack);
    SpotFrontBox->setValue(job.spotFront);
    SpotBackBox->setValue(job.spotBack);
    // Here and in Job() the combo index and TTwoSided are converted directly, so the three items
    // must stay in the order of the enum's values.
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
    // currentIndex is −1 when nothing is selected; that case is read as the first item.
    job.twoSided = static_cast<pel::TTwoSided>(std::max(0, TwoSidedBox->currentIndex()));
    job.number = NumberEdit->text().toStdString();
    job.customer = CustomerEdit->text().toStdString();
    job.title = TitleEdit->text().toStdString();
    job.delivery = DeliveryEdit->text().toStdString();
    return job;
}

void TF_quote::InputChanged()
{
    // Nothing is reported while SetJob is writing, or when no receiver is set.
    if (setting_ || !changed_)
        return;
    pel::RunGuarded([this] { changed_(Job()); });
}

void TF_quote::ShowView(const pel::TQuoteView& view)
{
    // Kept for Sheet, which prints from the view last shown; only the breaks are printed from the
    // table's texts.
    view_ = view;
    BlockTitle->setText(QString::fromStdString(view.title));
    // Column 0 shows the grid quote and column 1 the best layout's quote.
    const std::optional<pel::TQuote>* columns[2] = {&view.grid, &view.best};
    for (int c = 0; c < 2; ++c) {
        const auto& quote = *columns[c];
        for (int r = 0; r < Breakdown->rowCount(); ++r) {
            QString text;
            // A priced quote fills every row. An unpriced one shows its reason in the first row
            // only, left-aligned, and no quote leaves the column blank. For example, a view with a
            // priced grid quote and no best quote fills column 0 and blanks column 1.
            if (quote && quote->priced)
                text = Rows()[r].text(*quote);
            else if (quote && r == 0)
                text = QString::fromStdString(quote->why);
            Breakdown->setItem(r, c, Cell(text, !(quote && !quote->priced)));
        }
    }
    // The total stands out.
    for (int c = 0; c < 2; ++c)
        if (QTableWidgetItem* total = Breakdown->item(13, c)) {
            QFont bold = pel::GothicFont(12, true);
            total->setFont(bold);
        }
    // The grid quote's reason is also set as the tooltip of its first cell.
    if (view.grid && !view.grid->priced)
        Breakdown->item(0, 0)->setToolTip(QString::fromStdString(view.grid->why));

    Breaks->setRowCount(static_cast<int>(view.breaks.size()));
    for (int r = 0; r < static_cast<int>(view.breaks.size()); ++r) {
        const pel::TQuoteBreak& b = view.breaks[r];
        Breaks->setItem(r, 0, Cell(QString::fromStdString(pel::YenText(b.quantity))));
        // A break whose block is below 1 shows only its quantity. The other three cells are still
        // set, empty, so Sheet can read all four cells of every row.
        const bool priced = b.block >= 1;
        Breaks->setItem(
            r, 1, Cell(priced ? QString::fromStdString(view.blockNames[b.block - 1]) : QString(), false));
        Breaks->setItem(r, 2, Cell(priced ? Yen(b.total) : QString()));
        Breaks->setItem(r, 3,
                        Cell(priced ? QStringLiteral("¥") + QString::fromStdString(b.perPiece) : QString()));
        // Rows with the job flag set are bold across all four columns.
        if (b.job)
            for (int c = 0; c < 4; ++c)
                Breaks->item(r, c)->setFont(pel::GothicFont(12, true));
    }
    Note->setText(QString::fromStdString(view.note));
    // PDF and printing need a priced grid quote, because that is the quote Sheet prints.
    const bool priced = view.grid && view.grid->priced;
    QuotePdf->setEnabled(priced);
    QuotePrint->setEnabled(priced);
}

void TF_quote::QuotePdfClick()
{
    // A static, so the folder used last is offered again for the rest of this run; it starts at
    // the home folder.
    static QString lastFolder = QDir::homePath(); // where the last file went, for this run
    const QString filter = QStringLiteral("PDF 文書 (*.pdf)");
    QString chosen = filter;
    const QString name = pel::FileNameOf(NumberEdit->text(), QStringLiteral("見積書"));
    // The dialog opens in the last folder, suggesting the name made from the quote number with
    // .pdf added.
    const QString path = pel::SaveFileDialog(this, filter, &chosen, QDir(lastFolder).filePath(name + ".pdf"));
    if (path.isEmpty())
        return;
    // The extension is added unless it is already pdf, in any case: "A12" becomes "A12.pdf", while
    // "A12.PDF" stays as it is.
    const QString file =
        QFileInfo(path).suffix().compare("pdf", Qt::CaseInsensitive) == 0 ? path : path + ".pdf";
    // The folder is remembered before writing, so it is kept even if SaveQuotePdf throws.
    lastFolder = QFileInfo(file).absolutePath();
    pel::SaveQuotePdf(Sheet(), file);
}

void TF_quote::QuotePrintClick()
{
    pel::TPrintRequest request;
    request.parent = this;
    request.docName = pel::FileNameOf(NumberEdit->text(), QStringLiteral("見積書"));
    request.ask = pel::PrintDialogHook();
    const pel::TQuoteSheet sheet = Sheet();
    // The callback holds sheet by reference, so it must run before PrintModuleEntry returns, while
    // sheet still exists.
    request.paint = [&sheet](QPaintDevice& printer, const QRectF& page) {
        QPainter p;
        // A painter that cannot open on the printer raises an I/O error instead of printing
        // nothing.
        if (!p.begin(&printer))
            throw pel::EInOutError(5);
        pel::PaintQuoteSheet(p, page, sheet);
        p.end();
    };
    pel::PrintModuleEntry()(request);
}

pel::TQuoteSheet TF_quote::Sheet() const
{
    // The header uses the inputs as they are now, not as they were when the view was shown; the
    // shop's fields come from the view's settings.
    const pel::TQuoteJob job = Job();
    const pel::TQuoteSettings& shop = view_.settings;
    const auto text = [](const std::string& s) { return QString::fromStdString(s); };
    pel::TQuoteSheet sheet;
    sheet.title = QStringLiteral("御見積書");
    sheet.to = {{QStringLiteral("得意先"), text(job.customer) + QStringLiteral(" 御中")},
                {QStringLiteral("件名"), text(job.title)},
                {QStringLiteral("数量"), text(pel::YenText(view_.quantity))},
                {QStringLiteral("納期"), text(job.delivery)},
                {QStringLiteral("支払条件"), text(shop.payment)},
                {QStringLiteral("有効期限"), text(shop.validity)}};
    sheet.from = {{QStringLiteral("見積番号"), text(job.number)},
                  {QStringLiteral("日付"), QDate::currentDate().toString(QStringLiteral("yyyy年M月d日"))},
                  {QString(), text(shop.shop)},
                  {QStringLiteral("担当者"), text(shop.staff)}};
    const std::optional<pel::TQuote>& quote = view_.grid;
    // Without a priced grid quote, the sheet has only its two header blocks: no total, no rows and
    // no breaks.
    if (!quote || !quote->priced)
        return sheet;
    sheet.totalCaption = QStringLiteral("御見積金額 (税込)");
    sheet.total = Yen(quote->total);
    // The first row names the block title; the next rows follow Rows(), in the same order as the
    // window.
    sheet.rows.push_back({QStringLiteral("用紙"), text(view_.title)});
    for (const Row& row : Rows())
        sheet.rows.push_back({QString::fromUtf8(row.caption), row.text(*quote)});
    sheet.breaksHeader = {QStringLiteral("数量"), QStringLiteral("判"), QStringLiteral("合計"),
                          QStringLiteral("単価")};
    // The breaks are copied from the table's shown texts, so the sheet matches the window cell for
    // cell; ShowView sets all four cells of each row, so no item is null.
    for (int r = 0; r < Breaks->rowCount(); ++r)
        sheet.breaks.push_back({Breaks->item(r, 0)->text(), Breaks->item(r, 1)->text(),
                                Breaks->item(r, 2)->text(), Breaks->item(r, 3)->text()});
    return sheet;
}

void TF_quote::QuoteCloseClick()
{
    // reject() closes the dialog with a rejected result; the constructor also hands this method to
    // TSecondaryWindow as its close action.
    reject();
}

void TF_quote::paintEvent(QPaintEvent* event)
{
    // The bar is painted after the base class, so it covers the bottom 39 px of the body, inset by
    // 2 px, with a lighter fill and a grey line along its top.
    TSecondaryWindow::paintEvent(event);
    QPainter p(this);
    const QRect bar(2, height() - kBar - 2, width() - 4, kBar);
    p.fillRect(bar, QColor(212, 208, 200));
    p.setPen(QColor(128, 128, 128));
    p.drawLine(bar.topLeft(), bar.topRight());
}
