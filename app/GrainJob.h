// The main window's control for the job's grain: none, along the piece's
// height (縦目) or along its width (横目).
#pragma once

#include "calc/grid/Grain.h"

#include <QComboBox>
#include <QWidget>

namespace pel {

// The caption "紙目" and the box "GrainJobBox" in the band below the result
// row; item i is the stored number i of the job's grain.
QComboBox* MakeGrainJobBox(QWidget* window);
TJobGrain GrainJobOf(const QComboBox& box);
void SetGrainJob(QComboBox& box, TJobGrain grain);

} // namespace pel
