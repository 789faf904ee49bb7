// The details window's "最適" marks: the best layout of every block,
// searched in a step of its own after the Calculate so that the result
// fields appear as fast as without it.
#include "details/TF_details.h"

#include "base/Errors.h"
#include "calc/best/BestDrawing.h"
#include "platform/Dialogs.h"

#include <QTimer>

void TF_details::BuildBestMarks()
{
    for (int block = 1; block <= pel::kBlockCount; ++block) {
        QWidget* frame = SpeedButton[block - 1]->parentWidget();
        const int x = SpeedButton[block - 1]->x();
        // Under the counts, left of the grain's "目?" mark.
        auto* mark = new QLabel(frame);
        mark->setObjectName(QStringLiteral("BestMark%1").arg(block));
        mark->setGeometry(x + 100, 68, 54, 13);
        mark->setAlignment(Qt::AlignCenter);
        mark->setFont(pel::GothicFont(10, true));
        mark->setStyleSheet(QStringLiteral("color: white; background: #2a7a3a;"));
        mark->hide();
        bestMarks_[block - 1] = mark;
    }
}

void TF_details::ForgetBest()
{
    ++bestRound_;
    for (QLabel* mark : bestMarks_)
        if (mark)
            mark->hide();
}

void TF_details::FindBestLater()
{
    ForgetBest();
    const int round = bestRound_;
    QTimer::singleShot(0, this, [this, round] {
        if (round == bestRound_)
            pel::RunGuarded([this] { FindBestNow(); });
    });
}

void TF_details::FindBestNow()
{
    if (!bestMarks_[0])
        BuildBestMarks();
    if (!job_)
        return;
    // The job finds them and prices them beside the grid's.
    if (std::string why; !job_->FindBestLayouts(&why))
        throw pel::Error(why);
    const pel::TTableMarks shown = job_->Marks(SeriesNames());
    for (int block = 1; block <= pel::kBlockCount; ++block) {
        QLabel* mark = bestMarks_[block - 1];
        const auto& best = shown.blocks[block - 1].best;
        mark->setVisible(best.has_value());
        if (!best)
            continue;
        mark->setText(QString::fromStdString(best->text));
        mark->setToolTip(QString::fromStdString(best->hint));
    }
    // The quote window and an open layout window get the best layouts too.
    if (host_)
        host_->AnswerChanged();
}
