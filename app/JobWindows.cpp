/*
 * Implements the details window's host on top of the main window. The main window's result fields
 * are read and written through it. It creates the layout and quote windows on first use, both
 * owned by the details window, and keeps them following the picked block and the job's answer. The
 * layout window gets its first placement and its imposer as callbacks into this object. The quote
 * window reports job and back-head changes back into the main window's QuoteJob and BackHead. The
 * job itself is always main_.Job, so every window reads the same answer.
 */
#include "app/JobWindows.h"

#include "app/TF_main.h"
#include "base/Errors.h"
#include "base/Paths.h"
#include "calc/press/ImposeSettings.h"
#include "details/TF_details.h"
#include "impose/ImposedPdf.h"
#include "layout/TF_layout.h"
#include "platform/Frame.h"
#include "quote/TF_quote.h"
#include "settings/SettingsFile.h"

#include <QDate>
#include <QGuiApplication>
#include <QScreen>

namespace pel {

// The four result fields as plain text, in order: sheet name, cut name, number-up and passes.
// ShowResult writes them in the same order.
TJobResult TJobWindows::Result() const
{
    const auto text = [](const QLineEdit* field) { return field->text().toStdString(); };
    return TJobResult{text(main_.Edit4), text(main_.Edit5), text(main_.Edit6), text(main_.Edit7)};
}

void TJobWindows::ShowResult(const TJobResult& result)
{
    main_.Edit4->setText(QString::fromStdString(result.sheetName));
    main_.Edit5->setText(QString::fromStdString(result.cutName));
    main_.Edit6->setText(QString::fromStdString(result.numberUp));
    main_.Edit7->setText(QString::fromStdString(result.passes));
}

std::string TJobWindows::Quantity() const
{
    return main_.Edit3->text().toStdString();
}

std::string TJobWindows::SeriesName(int series) const
{
    const QLabel* names[4] = {main_.Label16, main_.Label17, main_.Label18, main_.Label19};
    // Series counts from 1, so series 1 reads Label16 and series 4 reads Label19.
    return names[series - 1]->text().toStdString();
}

void TJobWindows::OpenLayout(int block)
{
    ShowLayout(block, true);
}

void TJobWindows::BlockPicked(int block)
{
    // Only a visible layout window follows the pick, and only for a block of 1 or higher. The
    // quote is refreshed whatever was picked.
    if (layout_ && layout_->isVisible() && block >= 1)
        ShowLayout(block, false);
    ShowQuote();
}

void TJobWindows::AnswerChanged()
{
    // The layout window keeps the block it already shows and redraws it from the changed answer.
    if (layout_ && layout_->isVisible())
        ShowLayout(layout_->Drawing().block, false);
    ShowQuote();
}

void TJobWindows::WithdrawLayout()
{
    if (layout_)
        layout_->Withdraw();
}

QRect TJobWindows::PlaceLayoutWindow(QSize size, QSize smallest)
{
    TF_details* details = F_details;
    // The layout window goes beside the details window while that one is visible, and otherwise
    // beside the main window.
    QWidget* beside = details && details->isVisible() ? static_cast<QWidget*>(details) : &main_;
    // The main window's job fields, result fields and Action picture stay
    // in view (the rest of it matters little); the details window is not
    // covered at all, its picked block included.
    QList<TKeepClear> keepClear;
    QList<QRect> mustClear;
    if (main_.isVisible()) {
        const auto global = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
        // The whole main window frame is only an area to keep clear where possible. The result row
        // from Edit4 to Label7, the job row from Edit1 to Label3, and the Action panel must stay
        // uncovered. A hidden main window adds neither list.
        keepClear = {{main_.frameGeometry(), 1}};
        mustClear = {global(main_.Edit4).united(global(main_.Label7)),
                     global(main_.Edit1).united(global(main_.Label3)), global(main_.Panel1)};
    }
    const bool besideDetails = beside != &main_;
    const QRect area = beside->frameGeometry();
    // The screen under the centre of the window it goes beside, else the primary screen. With no
    // screen at all, that window's own frame serves as the room.
    QScreen* screen = QGuiApplication::screenAt(area.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : area;
    const TSizedPlacement place =
        PlaceBesideShrinking(size, smallest, {area, besideDetails ? 1000 : 0}, besideDetails, besideDetails,
                             keepClear, mustClear, room);
    // Beside the details window, the placement may also move that window to make room; besideAt is
    // its new position.
    if (besideDetails)
        beside->move(place.besideAt);
    return place.window;
}

void TJobWindows::ShowLayout(int block, bool raise)
{
    // Created once and owned by the details window, so Qt deletes it along with that window.
    if (!layout_) {
        // Owned by the details window, over which it opens.
        layout_ = new TF_layout(F_details);
        layout_->SetFirstPlace(
            [this](QSize size, QSize smallest) { return PlaceLayoutWindow(size, smallest); });
        layout_->SetImposer([this](bool best, const std::string& artwork, const std::string& out) {
            return ImposeShown(best, artwork, out);
        });
    }
    // The best layout once the search after the Calculate has found it.
    std::string why;
    // Pictures fails in two ways: with a reason in why, which is raised as an Error, or with no
    // reason, meaning there is nothing to draw.
    std::optional<TBlockPictures> pictures = main_.Job.Pictures(block, &why);
    if (!pictures && !why.empty())
        throw Error(why);
    if (!pictures)
        return; // a job that ended in an error has no pictures
    layout_->ShowDrawings(std::move(pictures->grid), std::move(pictures->best), raise);
}

std::string TJobWindows::ImposeShown(bool best, const std::string& artwork, const std::string& out)
{
    // Block 0 when no layout window exists. The pictures are fetched again, so the imposition uses
    // the job's answer as it stands now.
    const int block = layout_ ? layout_->Drawing().block : 0;
    const std::optional<TBlockPictures> pictures = main_.Job.Pictures(block);
    const TLayoutDrawing* shown = pictures ? &pictures->Shown(best) : nullptr;
    // Refused when there is no drawing, the drawing has no pieces, or the answer has no marks. The
    // message is the drawing's note, or kImposeNoPieces when there is no drawing or the note is
    // empty.
    if (!shown || shown->pieces.empty() || !main_.Job.Answer().marks)
        throw EImposeRefused(!shown || shown->note.empty() ? kImposeNoPieces : shown->note);
    TImposeSettings settings;
    {
        TSettingsFile ini(SettingsPath());
        settings = ReadImposeSettings(ini);
    }
    const TArtworkPdf art(artwork);
    TImposeRequest request;
    request.best = best;
    // The back's head as the job holds it now (the quote window may have changed it).
    request.backHead = main_.BackHead;
    request.date = QDate::currentDate().toString(Qt::ISODate).toStdString();
    const TImposition imposition = main_.Job.Impose(*pictures, art.Facts(), request, settings);
    WriteImposedPdf(out, art, imposition);
    // Warnings first, then the left-out lines, joined by newlines with none before the first. The
    // result is empty when both lists are empty.
    std::string said;
    for (const auto& lines : {imposition.warnings, imposition.leftOut})
        for (const std::string& line : lines)
            said += (said.empty() ? "" : "\n") + line;
    return said;
}

void TJobWindows::OpenQuote()
{
    // Built on first open, wired so its edits flow back into the main window, and centred over the
    // details window only then. Later opens keep wherever the user moved it.
    if (!quote_) {
        quote_ = new TF_quote(F_details);
        quote_->SetJobChanged([this](const TQuoteJob& job) { RequoteJob(job); });
        quote_->SetBackHeadChanged([this](TBackHead head) { main_.BackHead = head; });
        quote_->move(CentredOver(*F_details, *quote_));
    }
    // Each open reloads the main window's current job and back head into the window before it is
    // shown.
    quote_->SetJob(main_.QuoteJob);
    quote_->SetBackHead(main_.BackHead);
    ShowQuote();
    quote_->show();
    quote_->raise();
    quote_->activateWindow();
}

void TJobWindows::RequoteJob(const TQuoteJob& job)
{
    // The job is stored even before any Calculate, so that a later Calculate prices with it. Only
    // a job that already has marks is priced now.
    main_.QuoteJob = job;
    // The job prices every block again, its best layouts' too.
    if (!main_.Job.Answer().marks)
        return;
    main_.Job.PriceAgain(job);
    if (F_details)
        F_details->ShowMarks();
}

void TJobWindows::ShowQuote()
{
    if (!quote_ || !F_details)
        return;
    std::array<std::string, 4> names;
    for (int series = 1; series <= 4; ++series)
        names[series - 1] = SeriesName(series);
    // Width, height, quantity, an empty fourth field, and today's date written with 年, 月 and 日
    // without leading zeros.
    const TQuoteJobText text{main_.Edit1->text().toStdString(), main_.Edit2->text().toStdString(), Quantity(),
                             "", QDate::currentDate().toString(QStringLiteral("yyyy年M月d日")).toStdString()};
    // Always quotes the block that is selected in the details window.
    quote_->ShowView(main_.Job.QuoteOf(F_details->SelectedBlock(), names, text));
}

} // namespace pel
