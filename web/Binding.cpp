// The browser page's one way into the core: a command name and its input
// in, a text out (JSON, INI text, SVG or CSV). Inputs are lines "key=value";
// the settings are the INI text the page keeps, handed over before a
// command that reads them. Nothing here calculates: it reads inputs, calls
// the same core functions as pelminar-calc and writes what they give.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <string>

#include "base/Convert.h"
#include "batch/Batch.h"
#include "calc/BestDrawing.h"
#include "calc/Grain.h"
#include "calc/JobJson.h"
#include "calc/JobPreferences.h"
#include "calc/JobRun.h"
#include "calc/LayoutSvg.h"
#include "calc/PaperOrder.h"
#include "settings/Cp932.h"
#include "settings/OptionSettings.h"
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

// What the page keeps between commands: the settings as the file's bytes,
// and the last job, which a picked block and its picture refer to.
struct State {
    std::string ini; // CP932, as Pelminar.ini holds it
    std::unique_ptr<TJobSettings> settings;
    std::unique_ptr<TJobRun> run;
    std::optional<std::array<TBestLayout, kBlockCount>> best;
};

State& TheState()
{
    static State state;
    return state;
}

TJobSettings ReadSettings(const std::string& ini)
{
    TSettingsFile file = TSettingsFile::InMemory(ini);
    return ReadJobSettings(file);
}

TJobInput JobOf(const Args& args)
{
    TJobInput job;
    job.width = Arg(args, "width");
    job.height = Arg(args, "height");
    job.quantity = Arg(args, "quantity");
    job.oneCut = Arg(args, "trim") == "one";
    const std::string series = Arg(args, "series");
    for (int i = 0; i < 4; ++i)
        job.seriesTicked[i] = series.find(char('1' + i)) != std::string::npos;
    const std::string grain = Arg(args, "grain");
    job.grain = grain == "height" ? TJobGrain::Height : grain == "width" ? TJobGrain::Width : TJobGrain::None;
    return job;
}

std::string Bool(bool b)
{
    return b ? "true" : "false";
}

// The page's extras beside the job's JSON: the series names, the details
// window's marks and the picture of the selected block.
std::string MarksJson(const TJobRun& run, const std::optional<std::array<TBestLayout, kBlockCount>>& best)
{
    std::string out = "{\"names\": [";
    for (int i = 0; i < 4; ++i)
        out += (i ? ", " : "") + JsonString(run.settings.seriesNames[i]);
    out += "], \"grainUnknown\": [";
    for (int i = 0; i < 4; ++i)
        out += (i ? ", " : "") + Bool(run.marks && run.marks->grainUnknown[i]);
    out += "], \"grain\": [";
    for (int b = 0; b < kBlockCount; ++b) {
        const TGrainFit fit = run.marks ? run.marks->fits[b] : TGrainFit::Both;
        out += std::string(b ? ", " : "") + "\"" +
               (fit == TGrainFit::Both    ? "both"
                : fit == TGrainFit::OnlyA ? "a"
                                          : "b") +
               "\"";
    }
    out += "], \"best\": [";
    for (int b = 0; b < kBlockCount; ++b)
        out += (b ? ", " : "") + (best ? std::to_string((*best)[b].count) : std::string("null"));
    out += "], \"units\": [";
    for (int b = 1; b <= kBlockCount; ++b)
        out += (b > 1 ? ", " : "") + JsonString(run.table.UnitCaption(b));
    out += "], \"cuts\": [";
    for (int b = 1; b <= kBlockCount; ++b)
        out += (b > 1 ? ", " : "") + JsonString(CutCaption(b));
    return out + "]}";
}

// The pictures of one block: the grid's and the best layout's SVG, each
// with the block's paper order, or the reason there is none.
std::string PictureJson(const TJobRun& run, const std::optional<std::array<TBestLayout, kBlockCount>>& best,
                        int block)
{
    std::string error;
    std::optional<TLayoutDrawing> grid = LayoutOfRun(run, block, &error);
    if (!grid)
        return "{\"error\": " + JsonString(error) + "}";
    std::string out = "{\"block\": " + std::to_string(grid->block);
    std::optional<TLayoutDrawing> bestDrawing;
    if (best)
        bestDrawing = BestDrawing(*grid, (*best)[grid->block - 1]);
    std::string orderLine;
    if (run.marks) {
        AddOrderLine(*grid, *run.marks);
        if (bestDrawing)
            AddOrderLine(*bestDrawing, *run.marks);
        if (const auto& order = run.marks->orders.orders[grid->block - 1])
            orderLine = OrderLine(*order, run.marks->order);
    }
    out += ", \"caption\": " + JsonString(grid->caption) + ", \"order\": " + JsonString(orderLine);
    out += ", \"svg\": " + JsonString(LayoutSvg(*grid));
    if (bestDrawing)
        out += ", \"bestSvg\": " + JsonString(LayoutSvg(*bestDrawing)) +
               ", \"bestCount\": " + std::to_string((*best)[grid->block - 1].count);
    return out + "}";
}

std::string Calculate(const Args& args)
{
    State& s = TheState();
    s.settings = std::make_unique<TJobSettings>(ReadSettings(s.ini));
    s.run = std::make_unique<TJobRun>(*s.settings);
    s.best.reset();
    RunJob(*s.run, JobOf(args), true);
    std::string bestError;
    if (Arg(args, "best") != "0")
        s.best = BestLayoutsOfRun(*s.run, &bestError);
    std::string out =
        "{\"job\": " + JobJson(*s.run, LayoutOfRun(*s.run, 0, nullptr), s.best ? &*s.best : nullptr);
    out += ", \"marks\": " + MarksJson(*s.run, s.best);
    out += ", \"picture\": " + PictureJson(*s.run, s.best, 0);
    return out + "}";
}

// A block picked in the table, as the details window picks it: the result
// fields from the last job's table with the quantity as it stands now.
std::string Pick(const Args& args)
{
    State& s = TheState();
    if (!s.run || !s.run->faults.empty())
        return "{\"error\": \"\"}";
    const int block = static_cast<int>(TryStrToInt(Arg(args, "block")).value_or(0));
    if (block < 1 || block > kBlockCount)
        return "{\"error\": \"\"}";
    TJobResult result;
    std::string error;
    try {
        SelectBlockResult(s.run->table, block, s.run->settings.seriesNames[SeriesOf(block) - 1],
                          Arg(args, "quantity"), result);
    } catch (const std::exception& e) {
        error = e.what();
    }
    std::string out =
        "{\"result\": {\"block\": " + std::to_string(block) + ", \"sheet\": " + JsonString(result.sheetName) +
        ", \"cut\": " + JsonString(result.cutName) + ", \"numberUp\": " + JsonString(result.numberUp) +
        ", \"passes\": " + JsonString(result.passes) + "}";
    if (!error.empty())
        out += ", \"error\": " + JsonString(error);
    return out + ", \"picture\": " + PictureJson(*s.run, s.best, block) + "}";
}

// ---- settings ---------------------------------------------------------------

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
        out += std::string(k ? ", " : "") + Bool(v.targets[k]);
    out += "], \"tonbo\": " + JsonString(v.trimWidth) + ", \"tooshi\": " + JsonString(v.passesCeiling) +
           ", \"spares\": " + JsonString(order.spares) + ", \"spareRate\": " + JsonString(order.spareRate) +
           "}";
    return out;
}

// The options as the dialog shows them, with its defaults for missing keys.
std::string Options()
{
    TSettingsFile ini = TSettingsFile::InMemory(TheState().ini);
    const TOptionValues v = ReadOptionValues(ini);
    std::string out = OptionsJson(v, ReadSheetGrains(ini), ReadOrderTexts(ini));
    // The main window's start: the ticks, the trim mode and the job's grain,
    // read as the window reads them.
    const TJobPreferences job = ReadJobPreferences(ini);
    out.pop_back();
    out += ", \"ticked\": [";
    for (int n = 1; n <= 4; ++n)
        out += (n > 1 ? ", " : "") + Bool(job.ticked[n - 1]);
    out += "], \"oneCut\": " + Bool(job.trim == TTrimChoice::One) + ", \"trim\": \"" +
           TrimChoiceText(job.trim) + "\", \"jobGrain\": \"" +
           (job.grain == TJobGrain::Height  ? "height"
            : job.grain == TJobGrain::Width ? "width"
                                            : "none") +
           "\"}";
    return out;
}

// What the main window stores when it ends: the ticks, the trim mode and
// the job's grain. Returns the INI text.
std::string StoreJob(const Args& args)
{
    State& s = TheState();
    TSettingsFile ini = TSettingsFile::InMemory(s.ini);
    const TJobInput job = JobOf(args);
    TJobPreferences preferences;
    preferences.ticked = job.seriesTicked;
    const std::string trim = Arg(args, "trim");
    preferences.trim = trim == "one"    ? TTrimChoice::One
                       : trim == "none" ? TTrimChoice::None
                                        : TTrimChoice::Two;
    preferences.grain = job.grain;
    StoreJobPreferences(ini, preferences);
    s.ini = ini.Bytes();
    return Cp932ToUtf8(s.ini);
}

std::string DefaultOptionsJson()
{
    return OptionsJson(DefaultOptions(), {}, TOrderTexts{});
}

// Apply: the dialog's writes in its order, over the kept settings; the
// skin keys stay as they are. Returns the INI text, or an error.
std::string Apply(const Args& args)
{
    State& s = TheState();
    TSettingsFile ini = TSettingsFile::InMemory(s.ini);
    TOptionValues v;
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
    // The skin has no place in the page: Apply writes back what is stored.
    const TOptionValues stored = ReadOptionValues(ini);
    v.titlePath = stored.titlePath;
    v.bodyPath = stored.bodyPath;
    v.textColour = stored.textColour;
    v.backColour = stored.backColour;
    try {
        WriteOptions(ini, v);
        for (int n = 1; n <= 4; ++n)
            WriteSheetGrain(ini, n, grains[n - 1]);
        WriteOrderTexts(ini, order);
    } catch (const std::exception& e) {
        return "{\"error\": " + JsonString(e.what()) + "}";
    }
    s.ini = ini.Bytes();
    return "{\"ini\": " + JsonString(Cp932ToUtf8(s.ini)) + "}";
}

// The first start: what an Apply of every default stores.
std::string FirstStartIni()
{
    return Cp932ToUtf8(DefaultSettingsText());
}

// An imported Pelminar.ini: its bytes become the kept settings as they are,
// read through the same reader as a file.
std::string Import(const std::string& bytes)
{
    TheState().ini = bytes;
    return Cp932ToUtf8(bytes);
}

// A CSV of jobs through the batch of pelminar-calc, rows and columns as it
// writes them (its defaults for rows without trim, series or grain), from
// the kept settings read once.
std::string Batch(const std::string& csv)
{
    const TJobSettings settings = ReadSettings(TheState().ini);
    TJobRun run(settings);
    // The batch reads and writes streams: here both are memory.
    std::FILE* in = csv.empty() ? nullptr : fmemopen(const_cast<char*>(csv.data()), csv.size(), "rb");
    char* outData = nullptr;
    size_t outSize = 0;
    std::FILE* out = open_memstream(&outData, &outSize);
    std::string error;
    try {
        if (!in)
            throw EBatchError{"the file is empty: expected a header row width,height,quantity", 64};
        RunBatchStream(in, "the file", out, TBatchOptions{},
                       [&](const TJobInput& job, std::string* json) { return RunBatchRow(run, job, json); });
    } catch (const EBatchError& e) {
        error = e.message;
    }
    if (in)
        std::fclose(in);
    std::fclose(out);
    std::string result(outData ? outData : "", outSize);
    std::free(outData);
    return error.empty() ? result : "{\"error\": " + JsonString(error) + "}";
}

std::string Dispatch(const std::string& command, const std::string& input)
{
    if (command == "calculate")
        return Calculate(ParseArgs(input));
    if (command == "pick")
        return Pick(ParseArgs(input));
    if (command == "settings") { // the page's kept text (UTF-8)
        TheState().ini = Utf8ToCp932(input);
        return "";
    }
    if (command == "import") // a file's bytes (CP932)
        return Import(input);
    if (command == "export") // the file's bytes
        return TheState().ini;
    if (command == "options")
        return Options();
    if (command == "defaults")
        return DefaultOptionsJson();
    if (command == "apply")
        return Apply(ParseArgs(input));
    if (command == "order-number") { // a Mitsumori field's text as its key rule takes it
        const Args a = ParseArgs(input);
        return ParseOrderNumber(Arg(a, "text"), Arg(a, "decimals") == "1" ? 1 : 0) ? "1" : "0";
    }
    if (command == "batch")
        return Batch(input);
    if (command == "store-job")
        return StoreJob(ParseArgs(input));
    if (command == "first-start")
        return FirstStartIni();
    return "";
}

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
        out = "{\"error\": " + pel::JsonString(e.what()) + "}";
    }
    return out.c_str();
}

EMSCRIPTEN_KEEPALIVE int pel_output_length()
{
    return static_cast<int>(pel::web::Output().size());
}
}
