// The details window's marks of grain and order, kept apart from the table
// cells so a cell always shows exactly its value.
#include "details/TF_details.h"

#include "calc/grid/Selection.h"
#include "calc/job/BlockMarks.h"

namespace {

const QString kAcrossGrain = QString::fromUtf8(pel::kAcrossGrainHint);

QLabel* Mark(QWidget* frame, const QString& name, const QString& text, const QRect& rect,
             const QString& style)
{
    auto* label = new QLabel(text, frame);
    label->setObjectName(name);
    label->setGeometry(rect);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(pel::GothicFont(10, true));
    label->setStyleSheet(style);
    label->hide();
    return label;
}

} // namespace

void TF_details::BuildMarks()
{
    for (int block = 1; block <= pel::kBlockCount; ++block) {
        QWidget* frame = SpeedButton[block - 1]->parentWidget();
        const int x = SpeedButton[block - 1]->x();
        Marks& m = marks_[block - 1];
        // Beside the two counts, in the free column before the next block.
        for (int row = 0; row < 2; ++row) {
            m.grain[row] = Mark(frame, QStringLiteral("GrainMark%1%2").arg(row == 0 ? "A" : "B").arg(block),
                                QString::fromUtf8(pel::kAcrossGrainMark),
                                QRect(x + 162, 32 + row * 20, 18, 12), QStringLiteral("color: #c03030;"));
            m.grain[row]->setToolTip(kAcrossGrain);
        }
        m.cheapest =
            Mark(frame, QStringLiteral("CheapestMark%1").arg(block), QString::fromUtf8(pel::kCheapestMark),
                 QRect(x + 158, 10, 24, 14), QStringLiteral("color: white; background: #c03030;"));
        m.cheapest->setToolTip(QString::fromUtf8(pel::kCheapestHint));
        m.unknown = Mark(frame, QStringLiteral("GrainUnknownMark%1").arg(block),
                         QString::fromUtf8(pel::kGrainUnknownMark), QRect(x + 158, 67, 24, 12),
                         QStringLiteral("color: #a06000;"));
        m.unknown->setToolTip(QString::fromUtf8(pel::kGrainUnknownHint));
    }
    for (int block = 1; block <= pel::kBlockCount; ++block) {
        QWidget* frame = SpeedButton[block - 1]->parentWidget();
        const int x = SpeedButton[block - 1]->x();
        // Under the piece's size, left of the best layout's mark: room for
        // "¥1,234,567".
        auto* total = new QLabel(frame);
        total->setObjectName(QStringLiteral("TotalLabel%1").arg(block));
        total->setGeometry(x, 66, 98, 15);
        total->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        total->setFont(pel::GothicFont(12, true));
        total->setStyleSheet(QStringLiteral("color: #303080;"));
        totals_[block - 1] = total;
    }
    orderNote_ = new QLabel(this);
    orderNote_->setObjectName(QStringLiteral("OrderNote"));
    orderNote_->setGeometry(12, height() - 39 + 4, QuoteButton->x() - 24, 31);
    orderNote_->setWordWrap(true);
    orderNote_->setFont(pel::GothicFont(11));
    orderNote_->setStyleSheet(QStringLiteral("color: #a03000;"));
    orderNote_->hide();
}

std::array<std::string, 4> TF_details::SeriesNames() const
{
    std::array<std::string, 4> names;
    for (int series = 1; series <= 4; ++series)
        names[series - 1] = host_ ? host_->SeriesName(series) : std::string();
    return names;
}

void TF_details::ShowMarks()
{
    // The marks, their hints and the note as the job words them, with the
    // series names the main window shows.
    ShowMarks(job_ && job_->Answer().marks ? job_->Marks(SeriesNames()) : pel::TTableMarks{});
}

void TF_details::ClearMarks()
{
    ShowMarks(pel::TTableMarks{});
}

void TF_details::ShowMarks(const pel::TTableMarks& shown)
{
    if (!marks_[0].cheapest)
        BuildMarks();
    const pel::TCell counts[2] = {pel::TCell::CountA, pel::TCell::CountB};
    for (int block = 1; block <= pel::kBlockCount; ++block) {
        const pel::TBlockMarks& m = shown.blocks[block - 1];
        for (int row = 0; row < 2; ++row) {
            QLabel* cell = CellLabel(block, counts[row]);
            cell->setStyleSheet(m.acrossGrain[row] ? QStringLiteral("color: #a0a0a0;") : QString());
            cell->setToolTip(m.acrossGrain[row] ? kAcrossGrain : QString());
            marks_[block - 1].grain[row]->setVisible(m.acrossGrain[row]);
        }
        marks_[block - 1].unknown->setVisible(m.grainUnknown.has_value());
        marks_[block - 1].cheapest->setVisible(m.cheapest.has_value());
        if (m.cheapest)
            marks_[block - 1].cheapest->setToolTip(QString::fromStdString(m.cheapest->hint));
        // The grid quote's total where a quote weighs more than the paper.
        QLabel* total = totals_[block - 1];
        total->setText(m.total ? QString::fromStdString(m.total->text) : QString());
        total->setToolTip(m.total ? QString::fromStdString(m.total->hint) : QString());
    }
    orderNote_->setText(QString::fromStdString(shown.orderNote));
    orderNote_->setVisible(!shown.orderNote.empty());
    // The layout window followed the selection before these orders were known.
    if (host_)
        host_->BlockPicked(selected_);
}
