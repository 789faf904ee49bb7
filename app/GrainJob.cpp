/*
 * Builds the grain caption and combo box at fixed spots in the main window, and converts between
 * the box's selected item and TJobGrain in both directions. Items 0, 1 and 2 stand for none, the
 * piece's height and its width.
 */
#include "app/GrainJob.h"

#include "platform/Controls.h"

#include <QLabel>

namespace pel {

QComboBox* MakeGrainJobBox(QWidget* window)
{
    auto* caption = new TLabel(QStringLiteral("紙目"), window, QStringLiteral("GrainJobLabel"));
    caption->setFont(GothicFont(12));
    caption->move(20, 244);
    caption->adjustSize();
    auto* box = new QComboBox(window);
    box->setObjectName(QStringLiteral("GrainJobBox"));
    box->setFont(GothicFont(12));
    box->addItems({QStringLiteral("指定なし"), QStringLiteral("縦目"), QStringLiteral("横目")});
    box->setItemData(1, QStringLiteral("紙目が仕上がりの縦（2番目のサイズ）に沿う"), Qt::ToolTipRole);
    box->setItemData(2, QStringLiteral("紙目が仕上がりの横（1番目のサイズ）に沿う"), Qt::ToolTipRole);
    box->setGeometry(52, 240, 84, 22);
    box->setToolTip(QStringLiteral("仕上がりの紙目"));
    return box;
}

TJobGrain GrainJobOf(const QComboBox& box)
{
    const int i = box.currentIndex();
    // Any index other than 1 or 2 reads as None, including -1 when nothing is selected.
    return i == 1 ? TJobGrain::Height : i == 2 ? TJobGrain::Width : TJobGrain::None;
}

void SetGrainJob(QComboBox& box, TJobGrain grain)
{
    // The enum's number is used directly as the item index, so this relies on TJobGrain's numbers
    // following the same item order that GrainJobOf reads back.
    box.setCurrentIndex(static_cast<int>(grain));
}

} // namespace pel
