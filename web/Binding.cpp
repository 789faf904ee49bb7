// The browser page's one way into the core: a command name and its input
// in, a text out (JSON, or the settings file's bytes). Inputs are lines
// "key=value"; the settings are the file's bytes, which the page keeps. The
// answers are composed here from the core's functions, ready to draw: every
// figure, mark, name and message the page shows comes from here, and the
// page computes and decides nothing.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Convert.h"
#include "base/ErrorText.h"
#include "base/Json.h"
#include "batch/Batch.h"
#include "calc/best/BestDrawing.h"
#include "calc/costing/OptionRules.h"
#include "calc/costing/PaperOrder.h"
#include "calc/costing/Quote.h"
#include "calc/costing/QuoteDocument.h"
#include "calc/drawing/LayoutSvg.h"
#include "calc/grid/Grain.h"
#include "calc/job/BlockMarks.h"
#include "calc/job/JobImpose.h"
#include "calc/job/JobJson.h"
#include "calc/job/JobLink.h"
#include "calc/job/JobObject.h"
#include "calc/job/JobPreferences.h"
#include "calc/job/JobText.h"
#include "calc/press/ArtworkFacts.h"
#include "calc/press/ImposeSettings.h"
#include "calc/press/Imposition.h"
#include "settings/Cp932.h"
#include "settings/OptionSettings.h"
#include "settings/SettingsCheck.h"
#include "settings/SettingsFile.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#define EMSCRIPTEN_KEEPALIVE
#endif

namespace pel::web {

namespace {

using Args = std::map<std::string, std::string>;

Args ParseArgs(const std::string& text)
{
    Args args;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            args[line.substr(0, eq)] = line.substr(eq + 1);
        start = end + 1;
    }
    return args;
}

std::string Arg(const Args& args, const std::string& key)
{
    const auto it = args.find(key);
    return it == args.end() ? std::string() : it->second;
}

std::string Bool(bool b)
{
    return b ? "true" : "false";
}

std::string Strings(const std::vector<std::string>& texts)
{
    std::string out = "[";
    for (size_t i = 0; i < texts.size(); ++i)
        out += (i ? ", " : "") + JsonString(texts[i]);
    return out + "]";
}

// What the page keeps between commands: the settings as the file's bytes,
// and the last job, which a picked block and its picture refer to.
struct State {
    std::string ini; // CP932, as Pelminar.ini holds it
    std::unique_ptr<TJob> job;
    int picked = 0;   // the block shown: the recommended one, or the one picked since
    std::string date; // the 見積書's, as the page gives it
};

State& TheState()
{
    static State state;
    return state;
}

// ---- the job preferences -------------------------------------------------------

// The job's colours and sides, as the page's controls take them.
std::string QuoteJobJson(const TQuoteJob& job)
{
    return "{\"front\": " + std::to_string(job.coloursFront) +
           ", \"back\": " + std::to_string(job.coloursBack) +
           ", \"spotFront\": " + std::to_string(job.spotFront) +
           ", \"spotBack\": " + std::to_string(job.spotBack) + ", \"twoSided\": \"" +
           TwoSidedText(job.twoSided) + "\"}";
}

// The colours and sides from the page's controls over the stored ones
// (which keep the 見積書's own fields).
TQuoteJob QuoteJobOf(const Args& args, TQuoteJob job)
{
    const auto colours = [&](const char* key, int& into) {
        const std::string text = Arg(args, key);
        if (!text.empty())
            into = std::max(0, std::min(kMaxColours, std::atoi(text.c_str())));
    };
    colours("front", job.coloursFront);
    colours("back", job.coloursBack);
    colours("spotFront", job.spotFront);
    colours("spotBack", job.spotBack);
    for (TTwoSided t : {TTwoSided::Sheetwise, TTwoSided::Turn, TTwoSided::Cheaper})
        if (Arg(args, "twoSided") == TwoSidedText(t))
            job.twoSided = t;
    return job;
}

// The back's head as the page's menu gives it: its index in BackHeadName's
// order, 天天 for anything else.
TBackHead BackHeadOf(const std::string& text)
{
    const int head = std::atoi(text.c_str());
    return head >= 0 && head <= 3 ? static_cast<TBackHead>(head) : TBackHead::HeadToHead;
}

// What the main window reads when it starts: the ticks, the trim mode and
// the job's grain (ReadJobPreferences). The trim mode is "one", "two" or
// "none" (the stored pair selects neither).
std::string JobPreferencesJson(TSettingsFile& ini)
{
    const TJobPreferences job = ReadJobPreferences(ini);
    std::string out = "{\"ticked\": [";
    for (int n = 0; n < 4; ++n)
        out += (n ? ", " : "") + Bool(job.ticked[n]);
    return out + "], \"trim\": \"" + TrimChoiceText(job.trim) + "\", \"grain\": \"" +
           (job.grain == TJobGrain::Height  ? "height"
            : job.grain == TJobGrain::Width ? "width"
                                            : "none") +
           "\", \"quote\": " + QuoteJobJson(ReadQuoteJob(ini)) +
           ", \"backHead\": " + std::to_string(static_cast<int>(ReadBackHead(ini))) + "}";
}

// The job from the page's fields through the strict parsers of job texts;
// the refusal's text, or "".
std::string JobOf(const Args& args, TJobInput& job)
{
    job.width = Arg(args, "width");
    job.height = Arg(args, "height");
    job.quantity = Arg(args, "quantity");
    if (std::string fault = JobTextFault(job); !fault.empty())
        return fault;
    const std::string trim = Arg(args, "trim");
    if (std::string fault = ParseTrim(trim.empty() ? "two" : trim, job.oneCut); !fault.empty())
        return fault;
    if (std::string fault = ParseSeriesList(Arg(args, "series"), job.seriesTicked); !fault.empty())
        return fault;
    return ParseGrainName(Arg(args, "grain"), job.grain);
}

// What the main window stores when it ends.
void StoreJob(const Args& args)
{
    State& s = TheState();
    TSettingsFile ini = TSettingsFile::InMemory(s.ini);
    // The back's head whatever the job's fields say, and only when it
    // changed: a page that never touched it leaves the settings as they were.
    if (const std::string head = Arg(args, "backHead");
        !head.empty() && BackHeadOf(head) != ReadBackHead(ini)) {
        StoreBackHead(ini, BackHeadOf(head));
        s.ini = ini.Bytes();
    }
    TJobInput job;
    if (!JobOf(args, job).empty())
        return;
    TJobPreferences preferences;
    preferences.ticked = job.seriesTicked;
    preferences.trim = job.oneCut ? TTrimChoice::One : TTrimChoice::Two;
    preferences.grain = job.grain;
    StoreJobPreferences(ini, preferences);
    StoreQuoteJob(ini, QuoteJobOf(args, ReadQuoteJob(ini)));
    s.ini = ini.Bytes();
}

// ---- the answer to a job -------------------------------------------------------

std::string MessageJson(const char* kind, const std::vector<std::string>& lines)
{
    return "{\"kind\": \"" + std::string(kind) + "\", \"lines\": " + Strings(lines) + "}";
}

std::vector<std::string> FaultLines(const std::string& faults)
{
    std::vector<std::string> lines;
    size_t start = 1; // every line is preceded by "\r"
    while (start <= faults.size()) {
        size_t end = faults.find('\r', start);
        if (end == std::string::npos)
            end = faults.size();
        lines.push_back(faults.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string ResultJson(const TJobResult& r)
{
    return "{\"sheet\": " + JsonString(r.sheetName) + ", \"cut\": " + JsonString(r.cutName) +
           ", \"numberUp\": " + JsonString(r.numberUp) + ", \"passes\": " + JsonString(r.passes) + "}";
}

std::string MarkJson(const char* kind, const TBlockMark& mark)
{
    return "{\"kind\": \"" + std::string(kind) + "\", \"text\": " + JsonString(mark.text) +
           ", \"hint\": " + JsonString(mark.hint) + "}";
}

// The 4 x 4 table as the details window shows it: per block its cells, the
// counts across the grain and its marks.
std::string TableJson(const TJob& job)
{
    const TJobRun& run = job.Answer();
    const TLayoutTable& t = run.table;
    const auto& names = run.settings.seriesNames;
    const TTableMarks marks = job.Marks();
    std::vector<std::string> series;
    for (int n = 1; n <= 4; ++n)
        series.push_back(SeriesCaption(names, n));
    std::string out = "{\"series\": " + Strings(series) + ", \"blocks\": [";
    for (int block = 1; block <= kBlockCount; ++block) {
        const TBlockMarks& m = marks.blocks[block - 1];
        const auto cell = [&](TCell c) { return t.Text(block, c); };
        out +=
            std::string(block > 1 ? ", " : "") + "{\"block\": " + std::to_string(block) +
            ", \"cut\": " + JsonString(CutCaption(block)) +
            ", \"usable\": " + JsonString(cell(TCell::Usable1) + " × " + cell(TCell::Usable2)) +
            ", \"empty\": " + Bool(t.IsEmpty(block)) + ", \"numberUp\": " + JsonString(m.numberUp) +
            ", \"label\": " + JsonString(m.name + " " + cell(TCell::CountA) + " / " + cell(TCell::CountB)) +
            ", \"rows\": [";
        const TCell rows[2][4] = {{TCell::PieceWidth, TCell::FitW1, TCell::FitW2, TCell::CountA},
                                  {TCell::PieceHeight, TCell::FitH1, TCell::FitH2, TCell::CountB}};
        for (int r = 0; r < 2; ++r)
            out += std::string(r ? ", " : "") + "{\"size\": " + JsonString(cell(rows[r][0])) +
                   ", \"fit\": " + JsonString(cell(rows[r][1]) + " " + cell(rows[r][2])) +
                   ", \"count\": " + JsonString(cell(rows[r][3])) +
                   ", \"across\": " + Bool(m.acrossGrain[r]) + "}";
        std::string total = "null";
        if (run.marks && run.marks->quotes.grid[block - 1]) {
            const TQuote& q = *run.marks->quotes.grid[block - 1];
            total = q.priced ? "{\"text\": " + JsonString(QuoteYenText(q.total)) + "}"
                             : "{\"text\": \"\", \"why\": " + JsonString(std::string(q.why)) + "}";
        }
        out +=
            "], \"total\": " + total + ", \"unit\": " + JsonString(t.UnitCaption(block)) + ", \"marks\": [";
        std::string list;
        if (m.grainUnknown)
            list += MarkJson("unknown", *m.grainUnknown);
        if (m.best)
            list += (list.empty() ? "" : ", ") + MarkJson("best", *m.best);
        if (m.cheapest)
            list += (list.empty() ? "" : ", ") + MarkJson("cheapest", *m.cheapest);
        out += list + "]}";
    }
    return out + "], \"acrossMark\": " + JsonString(kAcrossGrainMark) +
           ", \"acrossHint\": " + JsonString(kAcrossGrainHint) +
           ", \"orderNote\": " + JsonString(marks.orderNote) + "}";
}

std::string DrawingJson(const TLayoutDrawing& d)
{
    std::vector<std::string> lines = d.figures;
    if (!d.note.empty())
        lines.push_back(d.note);
    // The page lists the figures beside the picture as text of its own; the
    // saved file holds them (PictureFile).
    return "{\"svg\": " + JsonString(LayoutSvg(d, false)) + ", \"figures\": " + Strings(lines) + "}";
}

// The pictures of one block (the selected one for block 0): the grid's and
// the best layout's, each ending with its own paper order, and the block's
// order line for the result; null when there is no picture.
std::string PictureJson(const TJob& job, int block)
{
    std::string error;
    const std::optional<TBlockPictures> pictures = job.Pictures(block, &error);
    if (!pictures)
        return error.empty() ? "null" : "{\"error\": " + JsonString(ErrorLine(error)) + "}";
    return "{\"block\": " + std::to_string(pictures->grid.block) +
           ", \"caption\": " + JsonString(pictures->grid.caption) +
           ", \"order\": " + JsonString(pictures->gridOrder) + ", \"grid\": " + DrawingJson(pictures->grid) +
           ", \"best\": " + (pictures->best ? DrawingJson(*pictures->best) : "null") + "}";
}

std::string RowJson(const TQuoteRow& row)
{
    return "[" + JsonString(row.label) + ", " + JsonString(row.amount) + "]";
}

std::string RowsJson(const std::vector<TQuoteRow>& rows)
{
    std::string out = "[";
    for (size_t i = 0; i < rows.size(); ++i)
        out += (i ? ", " : "") + RowJson(rows[i]);
    return out + "]";
}

// A quote as the page shows it: the figures pelminar-calc --json gives, and
// the 見積書 the core composes of it.
std::string QuoteDocJson(const TQuote& q, const TQuoteDocument& d)
{
    std::string breaks = "[";
    for (size_t i = 0; i < d.breaks.size(); ++i)
        breaks += (i ? ", " : "") + Strings(d.breaks[i]);
    breaks += "]";
    std::string out = "{\"priced\": " + Bool(q.priced);
    if (q.priced)
        out +=
            ", \"plates\": " + std::to_string(q.plateYen) + ", \"press\": " + std::to_string(q.pressYen) +
            ", \"paper\": " + std::to_string(q.paperYen) + ", \"cutting\": " + std::to_string(q.cuttingYen) +
            ", \"other\": " + std::to_string(q.otherYen) + ", \"subtotal\": " + std::to_string(q.subtotal) +
            ", \"tax\": " + std::to_string(q.tax) + ", \"total\": " + std::to_string(q.total) +
            ", \"spoilageSheets\": " + std::to_string(q.spoilageSheets) +
            ", \"perPiece\": " + JsonString(q.perPiece) + ", \"machine\": " + JsonString(q.machine);
    return out + ", \"document\": {\"title\": " + JsonString(d.title) +
           ", \"header\": " + RowsJson(d.header) + ", \"lines\": " + Strings(d.lines) +
           ", \"rows\": " + RowsJson(d.rows) + ", \"subtotal\": " + RowJson(d.subtotal) +
           ", \"tax\": " + RowJson(d.tax) + ", \"total\": " + RowJson(d.total) +
           ", \"perPiece\": " + JsonString(d.perPiece) + ", \"rounding\": " + JsonString(d.rounding) +
           ", \"note\": " + JsonString(d.note) + ", \"breaksHeading\": " + Strings(d.breaksHeading) +
           ", \"breaks\": " + breaks + "}}";
}

// The picked block's quote at the grid and at the best layout, each with its
// 見積書 and the price breaks; null where the block has none.
std::string QuoteJson(const TJob& job, int block, const std::string& date)
{
    const TJobRun& run = job.Answer();
    if (!run.marks || block < 1 || block > kBlockCount || !run.marks->quotes.grid[block - 1] ||
        !run.marks->quantity)
        return "null";
    const TBlockQuote q = job.QuoteOf(block, run.settings.seriesNames,
                                      {run.job.width, run.job.height, run.job.quantity, "", date});
    const auto doc = [&](const TQuote& quote) {
        return QuoteDocJson(quote,
                            QuoteDocumentOf(quote, q.text, q.settings, q.job, q.breaks, q.seriesNames));
    };
    return "{\"block\": " + std::to_string(block) + ", \"cheapest\": " + std::to_string(q.cheapest) +
           ", \"grid\": " + doc(*q.grid) + ", \"best\": " + (q.best ? doc(*q.best) : "null") + "}";
}

// Everything the page shows of a job: the message, the result fields, the
// pressed block, the table, the picture and the job's address for either
// picture (with the block when one was picked).
std::string AnswerJson(const TJob& job, int pressed, const TJobResult& result, const std::string& error,
                       int picked = 0)
{
    const TJobRun& run = job.Answer();
    std::string message = MessageJson("", {});
    if (!error.empty())
        message = MessageJson("error", {ErrorLine(error)});
    else if (run.sel.message && !pressed)
        message = MessageJson("error", {*run.sel.message});
    return "{\"message\": " + message + ", \"result\": " + ResultJson(result) +
           ", \"pressed\": " + std::to_string(pressed) + ", \"table\": " + TableJson(job) +
           ", \"picture\": " + PictureJson(job, pressed) +
           ", \"quote\": " + QuoteJson(job, pressed, TheState().date) +
           ", \"link\": {\"grid\": " + JsonString(JobLinkQuery(run.job, picked, false)) +
           ", \"best\": " + JsonString(JobLinkQuery(run.job, picked, true)) + "}}";
}

std::string Refusal(const std::string& text)
{
    return "{\"message\": " + MessageJson("error", {text}) + ", \"result\": null, \"table\": null}";
}

std::string Calculate(const Args& args)
{
    State& s = TheState();
    s.job.reset();
    s.picked = 0;
    TJobInput job;
    if (const std::string refused = JobOf(args, job); !refused.empty())
        return Refusal(refused);
    TSettingsFile file = TSettingsFile::InMemory(s.ini);
    s.job = std::make_unique<TJob>(ReadJobSettings(file));
    s.date = Arg(args, "date");
    const TJobRun& run = s.job->Calculate(job, QuoteJobOf(args, s.job->Settings().quoteJob));
    if (!run.refused.empty())
        return Refusal(run.refused);
    if (!run.faults.empty())
        return "{\"message\": " + MessageJson("warning", FaultLines(run.faults)) +
               ", \"result\": null, \"table\": null}";
    if (Arg(args, "best") != "0")
        s.job->FindBestLayouts();
    s.picked = run.sel.pressed;
    return AnswerJson(*s.job, run.sel.pressed, run.sel.result, run.error.value_or(""));
}

// A block picked in the table, as the details window picks it: the result
// fields from the last job's table.
std::string Pick(const Args& args)
{
    State& s = TheState();
    const int block = std::atoi(Arg(args, "block").c_str());
    if (!s.job || !s.job->Calculated() || block < 1 || block > kBlockCount)
        return "null";
    TJobResult result;
    const std::string error = s.job->Pick(block, result);
    s.picked = block;
    return AnswerJson(*s.job, block, result, error, block);
}

// The answer's JSON as pelminar-calc --json --best --quote writes it for the
// same job, colours and sides (with --block N for a block picked since).
std::string AnswerFile()
{
    State& s = TheState();
    if (!s.job)
        return "";
    const int recommended = s.job->Answer().sel.pressed;
    return s.job->Json({true, s.picked != recommended ? s.picked : 0, std::nullopt});
}

// A job from the page's address: the fields it fills (null where the link
// leaves them as they are), the block and picture to show, and what it
// dropped.
std::string ReadLink(const std::string& query)
{
    const TJobLink link = ReadJobLink(query);
    std::string series = "null";
    if (link.series) {
        series = "[";
        for (int n = 0; n < 4; ++n)
            series += (n ? ", " : "") + Bool((*link.series)[n]);
        series += "]";
    }
    const std::vector<std::string> message = JobLinkMessage(link);
    return "{\"width\": " + JsonString(link.width) + ", \"height\": " + JsonString(link.height) +
           ", \"quantity\": " + JsonString(link.quantity) +
           ", \"trim\": " + (link.oneCut ? (*link.oneCut ? "\"one\"" : "\"two\"") : "null") +
           ", \"series\": " + series + ", \"grain\": " +
           (!link.grain                        ? "null"
            : *link.grain == TJobGrain::Height ? "\"height\""
            : *link.grain == TJobGrain::Width  ? "\"width\""
                                               : "\"none\"") +
           ", \"complete\": " + Bool(link.Complete()) + ", \"block\": " + std::to_string(link.block) +
           ", \"best\": " + Bool(link.best) +
           ", \"message\": " + (message.empty() ? "null" : MessageJson("warning", message)) + "}";
}

// The picture shown, as the file the page saves: with its figure lines.
std::string PictureFile(const Args& args)
{
    State& s = TheState();
    if (!s.job || !s.job->Calculated())
        return "";
    const std::optional<TBlockPictures> pictures = s.job->Pictures(std::atoi(Arg(args, "block").c_str()));
    if (!pictures)
        return "";
    const bool best = Arg(args, "best") == "1" && pictures->best;
    return LayoutSvg(best ? *pictures->best : pictures->grid);
}

// ---- settings ------------------------------------------------------------------

// The options form: each field's text, and the texts that name its parts.
std::string OptionsJson(const TOptionValues& v, const std::array<TSheetGrain, 4>& grains,
                        const TOrderTexts& order)
{
    std::string out = "{\"sheets\": [";
    for (int n = 0; n < 4; ++n)
        out += std::string(n ? ", " : "") + "{\"name\": " + JsonString(v.sheets[n].name) +
               ", \"short\": " + JsonString(v.sheets[n].shortSide) +
               ", \"long\": " + JsonString(v.sheets[n].longSide) + ", \"grain\": \"" +
               SheetGrainText(grains[n]) + "\", \"ream\": " + JsonString(order.reamWeight[n]) +
               ", \"price\": " + JsonString(order.price[n]) +
               ", \"front\": " + JsonString(v.grippers[n].front) +
               ", \"tail\": " + JsonString(v.grippers[n].tail) +
               ", \"longEdge\": " + Bool(v.grippers[n].longSide) + "}";
    out += "], \"targets\": [";
    for (int k = 0; k < 16; ++k)
        out += std::string(k ? ", " : "") + "{\"ticked\": " + Bool(v.targets[k]) +
               ", \"name\": " + JsonString(TargetName(v, k + 1)) + "}";
    return out + "], \"tonbo\": " + JsonString(v.trimWidth) + ", \"tooshi\": " + JsonString(v.passesCeiling) +
           ", \"spares\": " + JsonString(order.spares) + ", \"spareRate\": " + JsonString(order.spareRate) +
           "}";
}

// The choices of the imposition's controls, named as the core names them.
std::string ImposeChoicesJson()
{
    std::vector<std::string> methods, heads;
    for (TImposeMethod m : {TImposeMethod::OneSided, TImposeMethod::Sheetwise, TImposeMethod::Turn})
        methods.push_back(MethodName(m));
    for (TBackHead h :
         {TBackHead::HeadToHead, TBackHead::HeadToFoot, TBackHead::HeadLeft, TBackHead::HeadRight})
        heads.push_back(BackHeadName(h));
    return "{\"methods\": " + Strings(methods) + ", \"heads\": " + Strings(heads) + "}";
}

// What the page shows of the kept settings: the options form, the series'
// names and the job preferences; after an Apply also which series can be
// ticked (the window decides that at Apply only, not when it starts).
std::string SetupJson(const std::string& message, bool applied = false)
{
    TSettingsFile ini = TSettingsFile::InMemory(TheState().ini);
    const TOptionValues v = ReadOptionValues(ini);
    std::vector<std::string> names;
    for (int n = 0; n < 4; ++n)
        names.push_back(v.sheets[n].name);
    std::string usable = "null";
    if (applied) {
        const std::array<bool, 4> named = NamedSeries(v);
        usable = "[";
        for (int n = 0; n < 4; ++n)
            usable += (n ? ", " : "") + Bool(named[n]);
        usable += "]";
    }
    return "{\"options\": " + OptionsJson(v, ReadSheetGrains(ini), ReadOrderTexts(ini)) +
           ", \"names\": " + Strings(names) + ", \"usable\": " + usable +
           ", \"job\": " + JobPreferencesJson(ini) + ", \"impose\": " + ImposeChoicesJson() +
           ", \"message\": " + JsonString(message) + "}";
}

TOptionField FieldOf(const std::string& kind)
{
    return kind == "name1"          ? TOptionField::RequiredName
           : kind == "number"       ? TOptionField::Number
           : kind == "tooshi"       ? TOptionField::PassesCeiling
           : kind == "whole-order"  ? TOptionField::WholeOrder
           : kind == "tenths-order" ? TOptionField::TenthsOrder
                                    : TOptionField::Text;
}

// A key typed, pasted or dropped into an options field: the refusal or "".
std::string OptionKey(const Args& args)
{
    return "{\"error\": " +
           JsonString(OptionKeyRefusal(FieldOf(Arg(args, "field")), Arg(args, "next"), Arg(args, "typed"))) +
           "}";
}

// The focus leaves an options field: its text after the leave rule, and
// the message it gives.
std::string OptionLeave(const Args& args)
{
    const TOptionField field = FieldOf(Arg(args, "field"));
    const std::string text = Arg(args, "text");
    return "{\"text\": " + JsonString(OptionLeaveText(field, text)) +
           ", \"error\": " + JsonString(OptionLeaveFault(field, text)) + "}";
}

// Apply: the dialog's rules, then its writes in its order over the kept
// settings; the skin keys stay as they are. The setup after it, or the
// refusal and its field.
std::string Apply(const Args& args)
{
    State& s = TheState();
    TSettingsFile ini = TSettingsFile::InMemory(s.ini);
    TOptionValues v = ReadOptionValues(ini); // the skin has no place in the page: it stays
    TOrderTexts order;
    std::array<TSheetGrain, 4> grains{};
    for (int n = 1; n <= 4; ++n) {
        const std::string k = std::to_string(n);
        v.sheets[n - 1] = {Arg(args, "name" + k), Arg(args, "short" + k), Arg(args, "long" + k)};
        v.grippers[n - 1] = {Arg(args, "front" + k), Arg(args, "tail" + k), Arg(args, "longEdge" + k) == "1"};
        const std::string g = Arg(args, "grain" + k);
        grains[n - 1] = g == "T" ? TSheetGrain::T : g == "Y" ? TSheetGrain::Y : TSheetGrain::None;
        order.reamWeight[n - 1] = Arg(args, "ream" + k);
        order.price[n - 1] = Arg(args, "price" + k);
    }
    for (int k = 1; k <= 16; ++k)
        v.targets[k - 1] = Arg(args, "target" + std::to_string(k)) == "1";
    v.trimWidth = Arg(args, "tonbo");
    v.passesCeiling = Arg(args, "tooshi");
    order.spares = Arg(args, "spares");
    order.spareRate = Arg(args, "spareRate");
    const TOptionRefusal refusal = PrepareOptionApply(v, order);
    if (!refusal.message.empty())
        return "{\"error\": " + JsonString(refusal.message) + ", \"field\": " + JsonString(refusal.field) +
               "}";
    try {
        WriteOptions(ini, v);
        for (int n = 1; n <= 4; ++n)
            WriteSheetGrain(ini, n, grains[n - 1]);
        WriteOrderTexts(ini, order);
    } catch (const std::exception& e) {
        return "{\"error\": " + JsonString(ErrorLine(e.what())) + "}";
    }
    s.ini = ini.Bytes();
    return SetupJson("", true);
}

std::string DefaultOptionsJson()
{
    return OptionsJson(DefaultOptions(), {}, TOrderTexts{});
}

// The kept settings, as the page stored them; none (a first visit) gives
// what a first start stores.
std::string Load(const std::string& bytes)
{
    TheState().ini = bytes.empty() ? DefaultSettingsText() : bytes;
    return SetupJson("");
}

// An imported Pelminar.ini ("name", a line break, then the file's bytes):
// usable bytes become the kept settings as they are; others are refused and
// the kept ones stay.
std::string Import(const std::string& input)
{
    const size_t eol = input.find('\n');
    const std::string name = eol == std::string::npos ? std::string() : input.substr(0, eol);
    const std::string bytes = eol == std::string::npos ? input : input.substr(eol + 1);
    if (const std::string refusal = SettingsFileRefusal(name, bytes); !refusal.empty())
        return "{\"error\": " + JsonString(refusal) + "}";
    TheState().ini = bytes;
    return SetupJson(name + " を読みました");
}

// The rows done so far, to the worker that runs a long batch.
constexpr size_t kProgressRows = 2000;

void ReportProgress(size_t rows)
{
#ifdef __EMSCRIPTEN__
    EM_ASM(
        {
            if (Module.pelProgress)
                Module.pelProgress($0);
        },
        rows);
#else
    (void)rows;
#endif
}

// The first rows of a batch for the page's table, the failed ones first:
// up to kShownRows of each kind in file order, then cut to kShownRows.
constexpr size_t kShownRows = 20;

class ShownRows {
public:
    void Add(const TBatchRow& row)
    {
        const bool failed = row.result.status != "ok" && row.result.status != "no-block";
        std::vector<TBatchRow>& list = failed ? failed_ : others_;
        if (list.size() < kShownRows)
            list.push_back(row);
    }

    std::string Json() const
    {
        std::string out = "[";
        size_t n = 0;
        for (const auto* list : {&failed_, &others_})
            for (const TBatchRow& row : *list) {
                if (n == kShownRows)
                    return out + "]";
                const TBatchResult& r = row.result;
                out +=
                    std::string(n++ ? ", " : "") + "{\"row\": " + std::to_string(row.row) +
                    ", \"size\": " + JsonString(row.width + " × " + row.height) +
                    ", \"quantity\": " + JsonString(row.quantity) + ", \"status\": " + JsonString(r.status) +
                    ", \"statusName\": " + JsonString(BatchStatusName(r.status)) + ", \"result\": " +
                    JsonString(r.block ? r.sheet + " " + r.cut + " " + r.numberUp + "丁 " + r.passes + "通し"
                                       : "") +
                    ", \"message\": " + JsonString(r.message) + "}";
            }
        return out + "]";
    }

private:
    std::vector<TBatchRow> failed_, others_;
};

// A CSV of jobs through the batch of pelminar-calc, rows and columns as it
// writes them (its defaults for rows without trim, series or grain), from
// the kept settings read once: a line of JSON saying how the rows went,
// then the CSV; or the refusal alone.
std::string Batch(const std::string& csv)
{
    TSettingsFile file = TSettingsFile::InMemory(TheState().ini);
    const TJobSettings settings = ReadJobSettings(file);
    TJob runner(settings);
    // The batch reads and writes streams: here both are memory.
    std::FILE* in = csv.empty() ? nullptr : fmemopen(const_cast<char*>(csv.data()), csv.size(), "rb");
    char* outData = nullptr;
    size_t outSize = 0;
    std::FILE* out = open_memstream(&outData, &outSize);
    std::string error;
    TBatchSummary summary;
    ShownRows shown;
    try {
        // The batch's own refusal of an empty file (a stream over no bytes cannot be opened).
        if (!in)
            throw EBatchError{EmptyBatchText("ファイル"), 64};
        TBatchOptions options;
        options.onRow = [&](const TBatchRow& row) {
            shown.Add(row);
            if (row.row % kProgressRows == 0)
                ReportProgress(row.row);
        };
        summary = RunBatchStream(in, "the file", out, options, [&](const TJobInput& job, std::string* json) {
            return RunBatchRow(runner, job, json);
        });
    } catch (const EBatchError& e) {
        error = e.message;
    }
    if (in)
        std::fclose(in);
    std::fclose(out);
    std::string result(outData ? outData : "", outSize);
    std::free(outData);
    if (!error.empty())
        return "{\"error\": " + JsonString(error) + "}";
    // The CSV after the summary's line as it is: a page that drew it would
    // not decode and parse megabytes on its only thread.
    return "{\"message\": " + JsonString(BatchSummaryText(summary)) +
           ", \"failed\": " + std::to_string(summary.failed) + ", \"rows\": " + shown.Json() + "}\n" + result;
}

// A job field's text as it stands after an edit: its digits (full-width
// ones become ASCII), or the refusal.
std::string JobField(const std::string& text)
{
    const std::optional<std::string> digits = JobDigits(text);
    return digits ? "{\"text\": " + JsonString(*digits) + "}"
                  : "{\"error\": " + JsonString(kDigitsOnlyText) + "}";
}

// ---- the imposed sheet ------------------------------------------------------------

// The artwork file's name, size and first bytes, before the page reads the
// rest: {"error": text} for what they already refuse, else {}.
std::string ArtworkCheck(const std::string& input)
{
    const size_t eol1 = input.find('\n');
    const size_t eol2 = eol1 == std::string::npos ? eol1 : input.find('\n', eol1 + 1);
    if (eol2 == std::string::npos)
        return "{}";
    const std::string name = input.substr(0, eol1);
    const int64_t size = std::atoll(input.substr(eol1 + 1, eol2 - eol1 - 1).c_str());
    const std::optional<TArtworkFault> fault = ArtworkHeadFault(size, input.substr(eol2 + 1));
    return fault ? "{\"error\": " + JsonString(ArtworkRefusal(*fault, name)) + "}" : "{}";
}

// "a,b,c,d" as a box; none unless four numbers.
std::optional<std::array<double, 4>> BoxArg(const std::string& text)
{
    std::array<double, 4> box{};
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t end = text.find(',', at);
        const std::string part = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        char* stop = nullptr;
        box[i] = std::strtod(part.c_str(), &stop);
        if (part.empty() || *stop || !std::isfinite(box[i]) || (i < 3) != (end != std::string::npos))
            return std::nullopt;
        at = end + 1;
    }
    return box;
}

double Pt(double mm)
{
    return mm * kPointsPerMm;
}

std::string BoxJson(const TMmBox& b)
{
    return "[" + PdfNumber(Pt(b.x)) + ", " + PdfNumber(Pt(b.y)) + ", " + PdfNumber(Pt(b.width)) + ", " +
           PdfNumber(Pt(b.height)) + "]";
}

// The imposition as the page draws it, in points: each side's placements
// (the artwork page, its clip and matrix), marks (hairlines in the
// registration colour), colour bar and slug; then the texts of the
// cutting order's pages, line by line.
std::string ImpositionJson(const TImposition& imp, const std::vector<TPageBoxes>& boxes)
{
    std::string out = "{\"width\": " + PdfNumber(Pt(imp.width)) +
                      ", \"height\": " + PdfNumber(Pt(imp.height)) +
                      ", \"caption\": " + JsonString(imp.caption) + ", \"sides\": [";
    for (size_t i = 0; i < imp.sides.size(); ++i) {
        const TSheetSide& side = imp.sides[i];
        out += std::string(i ? ", " : "") + "{\"name\": " + JsonString(side.name) + ", \"placements\": [";
        for (size_t j = 0; j < side.placements.size(); ++j) {
            const TPiecePlacement& p = side.placements[j];
            const std::array<double, 6> m = PlacementMatrixOf(boxes.at(size_t(p.page)), p);
            out += std::string(j ? ", " : "") + "{\"page\": " + std::to_string(p.page) +
                   ", \"clip\": " + BoxJson(p.clip) + ", \"matrix\": [";
            for (int k = 0; k < 6; ++k)
                out += (k ? ", " : "") + PdfNumber(m[size_t(k)]);
            out += "]}";
        }
        out += "], \"marks\": [";
        for (size_t j = 0; j < side.marks.size(); ++j) {
            const TMark& m = side.marks[j];
            out += std::string(j ? ", " : "") + "[" + PdfNumber(Pt(m.x1)) + ", " + PdfNumber(Pt(m.y1)) +
                   ", " + PdfNumber(Pt(m.x2)) + ", " + PdfNumber(Pt(m.y2)) + "]";
        }
        out += "], \"bar\": [";
        for (size_t j = 0; j < side.bar.size(); ++j)
            out += std::string(j ? ", " : "") + "{\"ink\": " + JsonString(side.bar[j].ink) +
                   ", \"box\": " + BoxJson(side.bar[j].box) + "}";
        const TMmBox& b = side.slugBox;
        out += "], \"slug\": " +
               (b.width > 0 ? "{\"text\": " + JsonString(side.slug) + ", \"x\": " + PdfNumber(Pt(b.x)) +
                                  ", \"y\": " + PdfNumber(Pt(SlugBaseline(b))) +
                                  ", \"size\": " + PdfNumber(Pt(b.height)) + "}"
                            : std::string("null")) +
               "}";
    }
    // The cutting order's pages, as pelminar-calc writes them.
    out += "], \"cutPages\": [";
    const std::vector<TTextPage> pages = CutOrderPages(imp);
    for (size_t n = 0; n < pages.size(); ++n) {
        const TTextPage& page = pages[n];
        out += std::string(n ? ", " : "") + "{\"width\": " + PdfNumber(Pt(page.width)) +
               ", \"height\": " + PdfNumber(Pt(page.height)) + ", \"size\": " + PdfNumber(Pt(page.size)) +
               ", \"lines\": [";
        for (size_t i = 0; i < page.lines.size(); ++i)
            out += std::string(i ? ", " : "") + "{\"x\": " + PdfNumber(Pt(page.lines[i].x)) +
                   ", \"y\": " + PdfNumber(Pt(page.lines[i].y)) +
                   ", \"text\": " + JsonString(page.lines[i].text) + "}";
        out += "]}";
    }
    return out + "], \"warnings\": " + Strings(imp.warnings) + ", \"leftOut\": " + Strings(imp.leftOut) + "}";
}

// The method the page's control names; unset (its first choice): the job's
// colours and sides decide.
std::optional<TImposeMethod> MethodOf(const std::string& text)
{
    if (text == "one")
        return TImposeMethod::OneSided;
    if (text == "sheetwise")
        return TImposeMethod::Sheetwise;
    if (text == "turn")
        return TImposeMethod::Turn;
    return std::nullopt;
}

// The artwork's facts as the page read them imposed on the picked block's
// layout (the grid, or the best layout with best=1), as pelminar-calc
// --impose does: the imposition to draw, or {"error": text}. fault names
// what the page's reader refused (damaged, encrypted).
std::string ImposeArtwork(const Args& args)
{
    const std::string name = Arg(args, "name");
    const std::string fault = Arg(args, "fault");
    if (fault == "damaged" || fault == "encrypted")
        return "{\"error\": " +
               JsonString(ArtworkRefusal(
                   fault == "damaged" ? TArtworkFault::Damaged : TArtworkFault::Encrypted, name)) +
               "}";
    State& s = TheState();
    if (!s.job || !s.job->Calculated() || s.job->Answer().error)
        return "{\"error\": " + JsonString(kImposeNoPieces) + "}";
    const int block = std::atoi(Arg(args, "block").c_str());
    std::string error;
    const std::optional<TBlockPictures> pictures = s.job->Pictures(block, &error);
    if (!pictures)
        return "{\"error\": " + JsonString(error.empty() ? kImposeNoPieces : ErrorLine(error)) + "}";
    try {
        const std::string damaged = ArtworkRefusal(TArtworkFault::Damaged, name);
        TArtworkFacts facts;
        std::vector<TPageBoxes> boxes;
        const int pages = std::atoi(Arg(args, "pages").c_str());
        for (int n = 0; n < pages; ++n) {
            const std::string k = std::to_string(n);
            TPageBoxes b;
            const auto media = BoxArg(Arg(args, "media" + k));
            if (!media)
                throw EImposeRefused(damaged);
            b.media = *media;
            b.trim = BoxArg(Arg(args, "trim" + k));
            b.bleed = BoxArg(Arg(args, "bleed" + k));
            b.rotate = std::atoi(Arg(args, "rotate" + k).c_str());
            const std::string unit = Arg(args, "unit" + k);
            b.unit = unit.empty() ? 1 : std::strtod(unit.c_str(), nullptr);
            facts.pages.push_back(ArtworkPageOf(b, damaged));
            boxes.push_back(b);
        }
        // The colourant names pdf-lib met; the core says which are spots.
        std::vector<std::string> colourants;
        const int count = std::atoi(Arg(args, "colourants").c_str());
        for (int n = 0; n < count; ++n)
            colourants.push_back(Arg(args, "colourant" + std::to_string(n)));
        facts.spotInks = SpotInksOf(colourants);
        TImposeRequest request;
        request.best = Arg(args, "best") == "1";
        request.method = MethodOf(Arg(args, "method"));
        request.backHead = BackHeadOf(Arg(args, "backHead"));
        request.date = Arg(args, "date");
        TSettingsFile file = TSettingsFile::InMemory(s.ini);
        return ImpositionJson(s.job->Impose(*pictures, facts, request, ReadImposeSettings(file)), boxes);
    } catch (const EImposeRefused& e) {
        return "{\"error\": " + JsonString(e.what()) + "}";
    }
}

} // namespace

std::string Dispatch(const std::string& command, const std::string& input)
{
    if (command == "calculate")
        return Calculate(ParseArgs(input));
    if (command == "pick")
        return Pick(ParseArgs(input));
    if (command == "job-field")
        return JobField(input);
    if (command == "read-link")
        return ReadLink(input);
    if (command == "answer-file")
        return AnswerFile();
    if (command == "picture-file")
        return PictureFile(ParseArgs(input));
    if (command == "load")
        return Load(input);
    if (command == "import")
        return Import(input);
    if (command == "export")
        return TheState().ini;
    if (command == "text-to-file") // settings an earlier page kept as UTF-8 text
        return Utf8ToCp932(input);
    if (command == "defaults")
        return DefaultOptionsJson();
    if (command == "apply")
        return Apply(ParseArgs(input));
    if (command == "option-key")
        return OptionKey(ParseArgs(input));
    if (command == "option-leave")
        return OptionLeave(ParseArgs(input));
    if (command == "artwork-check")
        return ArtworkCheck(input);
    if (command == "impose")
        return ImposeArtwork(ParseArgs(input));
    if (command == "batch")
        return Batch(input);
    if (command == "store-job") {
        StoreJob(ParseArgs(input));
        return "";
    }
    return "";
}

namespace {

std::string& Output()
{
    static std::string out;
    return out;
}

} // namespace

} // namespace pel::web

extern "C" {

// The output stays valid until the next call; its length comes from
// pel_output_length, since it may hold any byte.
EMSCRIPTEN_KEEPALIVE const char* pel_call(const char* command, const char* input, int length)
{
    std::string& out = pel::web::Output();
    try {
        out = pel::web::Dispatch(command, std::string(input, static_cast<size_t>(length)));
    } catch (const std::exception& e) {
        out = "{\"error\": " + pel::JsonString(pel::ErrorLine(e.what())) + "}";
    }
    return out.c_str();
}

EMSCRIPTEN_KEEPALIVE int pel_output_length()
{
    return static_cast<int>(pel::web::Output().size());
}
}
