// The layout window: the picture of one block, to look at, save and print.
#pragma once

#include "calc/LayoutDrawing.h"
#include "platform/SecondaryWindow.h"

#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <optional>

class QPrinter;

namespace pel {

// The picture itself, drawn to fill the widget.
class TLayoutView : public QWidget {
public:
    explicit TLayoutView(QWidget* parent) : QWidget(parent) {}
    void SetDrawing(const TLayoutDrawing* drawing);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TLayoutDrawing* drawing_ = nullptr;
};

// The context menu of a block or of the result fields, with "配置図"; true
// when the user chose it.
bool AskLayoutMenu(QWidget* parent, const QPoint& globalPos);

// Qt's print dialog; true when the user accepted it.
bool AskPrinter(QPrinter& printer, QWidget* parent);

// Tests: answer instead of showing the menu or the print dialog (nullptr
// shows them again).
void SetLayoutMenuHook(std::function<bool()> hook);
void SetPrintDialogHook(std::function<bool(QPrinter&)> hook);

} // namespace pel

class TF_layout : public pel::TSecondaryWindow {
    Q_OBJECT
public:
    explicit TF_layout(QWidget* owner);

    // Shows the drawing, opening the window where it is not open yet.
    void ShowDrawing(pel::TLayoutDrawing drawing);
    // The grid's drawing and, where there is one, the best layout's: the
    // switch 標準/最適 picks the one shown, saved and printed.
    void ShowDrawings(pel::TLayoutDrawing grid, std::optional<pel::TLayoutDrawing> best);
    const pel::TLayoutDrawing& Drawing() const { return drawing_; }

    void LayoutStandardClick();
    void LayoutBestClick();

    void LayoutSaveClick();
    void LayoutPrintClick();
    void LayoutCloseClick();

    pel::TLayoutView* LayoutView;
    QPushButton* LayoutSave;
    QPushButton* LayoutPrint;
    QPushButton* LayoutClose;
    QToolButton* LayoutStandard;
    QToolButton* LayoutBest;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowChosen();

    pel::TLayoutDrawing drawing_;
    pel::TLayoutDrawing grid_;
    std::optional<pel::TLayoutDrawing> best_;
    bool showBest_ = false;
    bool shownBefore_ = false;
};
