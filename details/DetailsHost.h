// What the details window needs of the window that shows the job: app/
// installs it (SetHost), so the details window never names the main window.
#pragma once

#include "calc/costing/Quote.h"
#include "calc/grid/Selection.h"
#include "calc/press/Imposition.h"
#include "platform/Frame.h"

#include <QList>
#include <QRect>
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace pel {

struct TDetailsHost {
    // The result fields (sheet, cut, number-up, passes): read before a
    // selection, written after it.
    std::function<TJobResult()> result;
    std::function<void(const TJobResult&)> showResult;
    // The quantity and the finished width and height as typed.
    std::function<std::string()> quantity, pieceWidth, pieceHeight;
    // The series name as the main window shows it ("菊").
    std::function<QString(int series)> seriesName;
    // The main window, for placing the layout window beside it (nullptr when
    // there is none), its parts the layout window must never cover, and the
    // rest it should rather leave clear, each with its weight.
    std::function<QWidget*()> window;
    std::function<QList<QRect>()> mustClear;
    std::function<QList<TKeepClear>()> keepClear;
    // The job's colours, sides and 見積書 lines, which the main window keeps
    // and stores with its preferences.
    std::function<TQuoteJob()> quoteJob;
    std::function<void(const TQuoteJob&)> setQuoteJob;
    // The back's head (天天, 天地, 左天, 右天), kept and stored the same way.
    std::function<TBackHead()> backHead;
    std::function<void(TBackHead)> setBackHead;
};

} // namespace pel
