// The details window's marks of grain and order, kept apart from the table
// cells so a cell always shows exactly its value.
#include "details/TF_details.h"

#include "calc/Selection.h"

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
    orderNote_ = new QLabel(this);
    orderNote_->setObjectName(QStringLiteral("OrderNote"));
    orderNote_->setGeometry(12, height() - 39 + 4, BitBtn2->x() - 24, 31);
    orderNote_->setWordWrap(true);
    orderNote_->setFont(pel::GothicFont(11));
    orderNote_->setStyleSheet(QStringLiteral("color: #a03000;"));
    orderNote_->hide();
}

// "菊判", with the series name the main window shows.
QString TF_details::SeriesName(int series) const
{
    return (host_.seriesName ? host_.seriesName(series) : QString()) + QStringLiteral("判");
}

// "菊判 半切".
QString TF_details::BlockName(int block) const
{
    return SeriesName(pel::SeriesOf(block)) + QStringLiteral(" ") + QString::fromUtf8(pel::CutCaption(block));
}

void TF_details::ShowMarks(const pel::TJobMarks& marks)
{
    if (!marks_[0].cheapest)
        BuildMarks();
    for (int block = 1; block <= pel::kBlockCount; ++block) {
        const bool filled = !table_.IsEmpty(block);
        const pel::TGrainFit fit = marks.fits[block - 1];
        const bool refused[2] = {filled && fit == pel::TGrainFit::OnlyB,
                                 filled && fit == pel::TGrainFit::OnlyA};
        const pel::TCell counts[2] = {pel::TCell::CountA, pel::TCell::CountB};
        for (int row = 0; row < 2; ++row) {
            QLabel* cell = CellLabel(block, counts[row]);
            cell->setStyleSheet(refused[row] ? QStringLiteral("color: #a0a0a0;") : QString());
            cell->setToolTip(refused[row] ? kAcrossGrain : QString());
            marks_[block - 1].grain[row]->setVisible(refused[row]);
        }
        marks_[block - 1].unknown->setVisible(filled && marks.grainUnknown[pel::SeriesOf(block) - 1]);
        marks_[block - 1].cheapest->setVisible(marks.orders.cheapest == block);
    }
    // How much cheaper: the block's cost and the runner-up's.
    if (const int cheapest = marks.orders.cheapest) {
        const auto yen = [&](int block) {
            return QStringLiteral("¥") +
                   QString::fromStdString(pel::YenText(*marks.orders.orders[block - 1]->yen));
        };
        QString tip = QString::fromUtf8(pel::kCheapestHint) + QStringLiteral(": ") + yen(cheapest);
        if (const int next = pel::NextCheapest(marks.orders))
            tip += QStringLiteral("\n次に安いのは %1: %2").arg(BlockName(next), yen(next));
        marks_[cheapest - 1].cheapest->setToolTip(tip);
    }
    // A series left without a weight or a price keeps the mark away; say
    // which, once the user has begun to fill in the prices.
    bool anyPrice = false;
    for (int n = 0; n < 4; ++n)
        anyPrice = anyPrice || marks.order.reamWeight[n] || marks.order.price[n];
    const std::vector<int> unpriced = pel::UnpricedSeries(marks.order, marks.seriesTicked);
    QStringList names;
    for (int n : unpriced)
        names << SeriesName(n);
    orderNote_->setText(
        QStringLiteral("最安を表示できません: %1 の連量か単価が未設定です (オプションの「見積」)")
            .arg(names.join(QStringLiteral("・"))));
    orderNote_->setVisible(anyPrice && !unpriced.empty());
    // The layout window followed the selection before these orders were known.
    lastMarks_ = marks;
    FollowInLayout(selected_);
}
