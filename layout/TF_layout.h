// The layout window: the picture of one block, to look at, save and print.
#pragma once

#include "calc/drawing/LayoutDrawing.h"
#include "platform/SecondaryWindow.h"

#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <optional>
#include <string>

class QPrinter;

namespace pel {

// The picture itself, drawn to fill the widget.
class TLayoutView : public QWidget {
public:
    explicit TLayoutView(QWidget* parent) : QWidget(parent) {}
    void SetDrawing(const TLayoutDrawing* drawing);
    // A note shown instead of the drawing while it is not empty.
    void SetNote(const QString& note);
    const QString& Note() const { return note_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TLayoutDrawing* drawing_ = nullptr;
    QString note_;
};

// Tests: answer instead of showing the print dialog (nullptr shows it
// again). The layout menu's hook is platform/Dialogs' SetLayoutMenuHook.
void SetPrintDialogHook(std::function<bool(QPrinter&)> hook);
// The hook set, for every window that prints (empty: the dialog asks).
std::function<bool(QPrinter&)> PrintDialogHook();

} // namespace pel

class TF_layout : public pel::TSecondaryWindow {
    Q_OBJECT
public:
    explicit TF_layout(QWidget* owner);

    ~TF_layout() override;

    // Shows the drawing, opening the window where it is not open yet.
    void ShowDrawing(pel::TLayoutDrawing drawing);
    // The grid's drawing and, where there is one, the best layout's: the
    // switch 標準/最適 picks the one shown, saved and printed. raise: bring
    // the window to the front (the user asked for it; a window that only
    // follows a Calculate stays where it is in the stack).
    void ShowDrawings(pel::TLayoutDrawing grid, std::optional<pel::TLayoutDrawing> best, bool raise = true);
    const pel::TLayoutDrawing& Drawing() const { return drawing_; }

    // The result the drawing belongs to was withdrawn: a note replaces the
    // picture, its order and cost until the next drawing arrives.
    void Withdraw();
    bool Withdrawn() const { return withdrawn_; }

    // The first place and size when no position is stored: given the
    // window's size and the smallest it may open at, it may also move the
    // window beside. Unset: centred over the owner.
    void SetFirstPlace(std::function<QRect(QSize, QSize)> place) { firstPlace_ = std::move(place); }

    // What 面付けPDF asks of the window that owns the job: the artwork
    // imposed on the block shown (best: its best layout) and written to out;
    // it returns what the user should read ("" for nothing) and raises for
    // what is refused.
    using TImposer =
        std::function<std::string(bool best, const std::string& artwork, const std::string& out)>;
    void SetImposer(TImposer imposer) { imposer_ = std::move(imposer); }

    // The size it opens at, and the smallest the user or a small screen
    // may make it (the picture scales with it).
    static constexpr QSize kOpenSize{720, 560};
    static constexpr QSize kSmallestSize{470, 320}; // the bottom bar's buttons side by side

    // The name a file of the shown drawing is proposed under: its caption
    // with what a file name cannot hold replaced.
    QString SuggestedFileName() const;

    void LayoutStandardClick();
    void LayoutBestClick();

    void LayoutSaveClick();
    void LayoutImposeClick();
    void LayoutPrintClick();
    void LayoutCloseClick();

    pel::TLayoutView* LayoutView;
    QPushButton* LayoutSave;
    QPushButton* LayoutImpose;
    QPushButton* LayoutPrint;
    QPushButton* LayoutClose;
    QToolButton* LayoutStandard;
    QToolButton* LayoutBest;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowChosen();
    void FitToSize(); // the picture, the title bar and the buttons over the window's size
    void PlaceAtFirstShowing();
    void StorePosition();

    pel::TLayoutDrawing drawing_;
    pel::TLayoutDrawing grid_;
    std::optional<pel::TLayoutDrawing> best_;
    bool showBest_ = false;
    bool shownBefore_ = false;
    bool withdrawn_ = false;
    QPoint placedAt_; // where the program put it; elsewhere the user moved it
    std::function<QRect(QSize, QSize)> firstPlace_;
    TImposer imposer_;
    QWidget* sizeGrip_ = nullptr;
};
