// The details window's marks of grain and order, kept apart from the table
// cells so a cell always shows exactly its value.
#include "details/TF_details.h"

namespace {

const QString kAcrossGrain = QStringLiteral("紙目が合いません");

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
                                QStringLiteral("×"), QRect(x + 162, 32 + row * 20, 18, 12),
                                QStringLiteral("color: #c03030;"));
            m.grain[row]->setToolTip(kAcrossGrain);
        }
        m.cheapest = Mark(frame, QStringLiteral("CheapestMark%1").arg(block), QStringLiteral("最安"),
                          QRect(x + 158, 10, 24, 14), QStringLiteral("color: white; background: #c03030;"));
        m.cheapest->setToolTip(QStringLiteral("紙代が最も安い判です"));
        m.unknown = Mark(frame, QStringLiteral("GrainUnknownMark%1").arg(block), QStringLiteral("目?"),
                         QRect(x + 158, 67, 24, 12), QStringLiteral("color: #a06000;"));
        m.unknown->setToolTip(QStringLiteral("この判の紙目は指定されていません"));
    }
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
    // The layout window followed the selection before these orders were known.
    lastMarks_ = marks;
    FollowInLayout(selected_);
}
