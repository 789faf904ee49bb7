// pelminar-calc: the Calculate command without windows, over the same
// settings file as the program, for scripts and for people.
//
// Exit status: 0 a block was selected, 1 no size takes a piece, 2 input
// faults, 3 an error ended the command, 4 the settings file named cannot be
// read, 5 a batch with rows that failed, 6 the artwork to impose refused, 64
// bad usage, 65 a CSV that breaks off.
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/ErrorText.h"
#include "base/Paths.h"
#include "batch/Batch.h"
#include "calc/best/BestDrawing.h"
#include "calc/costing/QuoteDocument.h"
#include "calc/drawing/LayoutDrawing.h"
#include "calc/drawing/LayoutSvg.h"
#include "calc/grid/LayoutTable.h"
#include "calc/grid/Selection.h"
#include "calc/job/BlockMarks.h"
#include "calc/job/Job.h"
#include "calc/job/JobImpose.h"
#include "calc/job/JobJson.h"
#include "calc/job/JobFigures.h"
#include "calc/job/JobObject.h"
#include "calc/job/JobPreferences.h"
#include "calc/job/JobRun.h"
#include "calc/job/JobText.h"
#include "calc/press/ImposeSettings.h"
#include "calc/press/Imposition.h"
#include "cli/LayoutOut.h"
#include "impose/ImposedPdf.h"
#include "settings/OptionSettings.h"
#include "settings/SettingsFile.h"

#include <sys/stat.h>

namespace {

using namespace pel;

// The process exit statuses that the usage text lists; Run and main return them directly.
enum ExitCode {
    kSelected = 0,
    kNoBlock = 1,
    kFaults = 2,
    kError = 3,
    kNoSettings = 4,
    kRowsFailed = 5,
    kArtworkRefused = 6,
    kUsage = 64,
    kBadCsv = 65
};

// Printed to standard output for --help, and to standard error after the message of a usage error.
const char* const kUsageText =
    "usage: pelminar-calc [--settings FILE] [--trim one|two|none] [--series LIST] [--json]\n"
    "                     [--svg FILE|-] [--block N] [--best] [--quote] [--colours F/B]\n"
    "                     [--two-sided sheetwise|turn|auto] WIDTH HEIGHT QUANTITY\n"
    "       pelminar-calc [options] --impose ARTWORK.pdf --out SHEET.pdf [--impose-method M]\n"
    "                     [--back-head H] WIDTH HEIGHT QUANTITY\n"
    "       pelminar-calc [options] --batch FILE|-\n"
    "\n"
    "  WIDTH HEIGHT     finished size of one piece in mm\n"
    "  QUANTITY         print quantity in pieces\n"
    "  --settings FILE  settings file to read; it must exist (default: see Settings below)\n"
    "  --trim MODE      one cut, two cuts (default) or none selected (counts as two)\n"
    "  --series LIST    ticked sheet series, e.g. 1,3 (default 1,2,3,4; empty ticks none)\n"
    "  --json           print one JSON object instead of the table, with the layout of the block\n"
    "  --svg FILE       write the layout picture of the block as SVG in mm (- for standard output)\n"
    "  --block N        the block to draw, 1 to 16 (default: the selected one)\n"
    "  --grain GRAIN    the piece's grain: none (default), height or width\n"
    "  --best           the best guillotine layout: in --json for every block (its regions, and its\n"
    "                   pieces when at most 2000: at most 32000 a run), in --svg as the picture\n"
    "  --quote          the whole job's price: the selected block's (and --block N's) quote in the\n"
    "                   text; in --json a quote object in every block and best layout, and the\n"
    "                   cheapest block by total (or null); in --batch the columns total, perPiece\n"
    "  --colours F/B    process colours front/back, 0 to 8, a spot colour as +S (4/4, 4+1/0);\n"
    "                   default: the stored ones (4/0 at first). Implies --quote\n"
    "  --two-sided HOW  sheetwise (表裏別版), turn (打ち返し) or auto (the cheaper). Implies --quote\n"
    "  --batch FILE     calculate every row of a CSV file (- reads standard input)\n"
    "  --impose FILE    place the artwork PDF (1 page, or 2: front and back) on the block's cut\n"
    "                   sheet as the layout (--best: the best layout) with trim marks, colour bar,\n"
    "                   slug and a cutting order page; written to --out; --json gains \"cuts\"\n"
    "  --out FILE       the imposed PDF to write (replaced safely: never a partial file)\n"
    "                   The job's colours and sides (stored, or --colours and --two-sided)\n"
    "                   choose the method: one-sided without a back, else as --two-sided says,\n"
    "                   auto the block's quote's choice (one-sided for a 1-page artwork)\n"
    "  --impose-method M  overrides that: one (one-sided), sheetwise (表裏別版: the back on a\n"
    "                   second page) or turn (打ち返し: fronts and backs on one page)\n"
    "  --back-head H    the back's head against the front's: 天天, 天地, 左天, 右天 (default:\n"
    "                   the stored one, 天天 at first)\n"
    "  --version        print the version and the settings file in use\n"
    "\n"
    "Settings: $XDG_CONFIG_HOME/pelminar/Pelminar.ini (~/.config/pelminar/) for an\n"
    "installed copy (in /usr/bin); a copy elsewhere uses Pelminar.ini beside the\n"
    "program when one is there or the folder is writable, otherwise that file too.\n"
    "Where no file is there yet, the values a first start of the window would store\n"
    "are used (nothing is created).\n"
    "\n"
    "WIDTH, HEIGHT and QUANTITY (and the batch's columns) are digits 0-9 only, as\n"
    "the window's fields take them (full-width digits count as the digits they\n"
    "show): signs, blanks and exponents are refused, and so is a number above\n"
    "2147483647.\n"
    "\n"
    "Batch: the CSV's header row names the columns width,height,quantity and, if\n"
    "wanted, trim, series (e.g. \"1,3\"), grain, colours and twoSided; other columns are copied\n"
    "through. An empty or missing trim, series or grain takes the option's value.\n"
    "Each row gives one CSV row on standard output: its own columns, then\n"
    "sheet,cut,numberUp,passes,block,status,message (and with --quote total,perPiece:\n"
    "the selected block's total in yen and price per piece) with status ok, no-block,\n"
    "faults or error; with --json one JSON object per line instead. The settings\n"
    "file is read once for the whole batch, so the results are those of one run\n"
    "per row while the file does not change. A bad row is reported in its own\n"
    "row and the batch goes on. Columns other than the job's are copied whole (up\n"
    "to 1 MiB a field); the job's own columns take at most 256 bytes. The exit\n"
    "status is 0 when every row is ok or no-block, 5 when any row is faults or\n"
    "error (every row is still written); a bad header ends the batch with 64, a\n"
    "quote left open or a field over 1 MiB with 65, an unreadable file with 3.\n"
    "\n"
    "The sheet name printed is the series name stored in the settings (Youshi), or\n"
    "4/6, B, 菊, A where none is stored. The window takes it from the details\n"
    "window's series caption instead, which keeps the start-up names until its\n"
    "Details button is first pressed and then has a leading space, so the two may\n"
    "differ. When an error stops the selection part-way no result line is printed;\n"
    "the JSON result then holds the fields as far as the selection wrote them.\n"
    "\n"
    "exit status: 0 selected, 1 no size takes a piece, 2 input faults (or a size or\n"
    "quantity that is not digits), 3 error, 4 the --settings file does not exist or is\n"
    "not a file, 5 a batch with failed rows, 6 the artwork to impose refused (not a PDF,\n"
    "damaged, encrypted, empty, over 200 MB, a size or page count that does not fit;\n"
    "nothing written), 64 bad usage, 65 a CSV that breaks off\n";

// Filled by ParseArgs; when an option repeats, the last one given wins.
struct Options {
    std::string settingsPath;
    // Without options a job starts as the window's first start does.
    bool oneCut = TJobPreferences{}.trim == TTrimChoice::One;
    std::array<bool, 4> series = TJobPreferences{}.ticked;
    bool json = false;
    TJobGrain grain = TJobPreferences{}.grain;
    std::optional<std::string> svgPath;
    int block = 0; // 0: the selected block
    bool best = false;
    bool quote = false;
    std::optional<std::string> colours;
    std::optional<TTwoSided> twoSided;
    bool help = false;
    bool version = false;
    std::string batchPath; // empty: one job from the arguments
    std::string imposePath;
    std::string outPath;
    std::optional<TImposeMethod> imposeMethod; // unset: the job's colours and sides decide
    std::optional<TBackHead> backHead;         // unset: the stored one
    // Every argument that does not begin with "--", a lone "-" and anything after "--" is placed
    // here; the checks after the loop demand three of these, or none with --batch.
    std::vector<std::string> positional;
};

// Thrown only while the arguments are read; Run catches it, prints the message and the usage text,
// and returns kUsage.
struct UsageError {
    std::string message;
};

// ticked starts all false and is filled by ParseSeriesList; a non-empty reason turns into a usage
// error.
std::array<bool, 4> ParseSeries(const std::string& list)
{
    std::array<bool, 4> ticked{};
    if (const std::string why = ParseSeriesList(list, ticked); !why.empty())
        throw UsageError{"--series: " + why};
    return ticked;
}

Options ParseArgs(int argc, char** argv)
{
    Options opt;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Only arguments starting with "--" are options, so "-5" or "-" is positional. The one
        // short option is "-h", and only before "--".
        if (optionsEnd || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            if (!optionsEnd && arg == "-h")
                opt.help = true;
            else
                opt.positional.push_back(arg);
            continue;
        }
        // After "--" every argument is positional, even one that starts with "--".
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> value;
        // The split is at the first '=', so the value may itself contain '='.
        const auto eq = arg.find('=');
        if (eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        // Uses the attached value if there is one; otherwise it consumes the next argument and
        // advances i so the loop skips it. That next argument is taken even if it starts with
        // "--".
        const auto takeValue = [&]() -> std::string {
            if (value)
                return *value;
            if (i + 1 >= argc)
                throw UsageError{name + " needs a value"};
            return argv[++i];
        };
        // The flags refuse an attached value: "--json=x" matches no branch and ends as an unknown
        // option.
        if (name == "--help" && !value) {
            opt.help = true;
        } else if (name == "--version" && !value) {
            opt.version = true;
        } else if (name == "--json" && !value) {
            opt.json = true;
        } else if (name == "--best" && !value) {
            opt.best = true;
        } else if (name == "--settings") {
            opt.settingsPath = takeValue();
            if (opt.settingsPath.empty())
                throw UsageError{"--settings needs a file name"};
        } else if (name == "--trim") {
            // ParseTrim writes opt.oneCut itself and returns a non-empty reason on refusal.
            if (const std::string why = ParseTrim(takeValue(), opt.oneCut); !why.empty())
                throw UsageError{"--trim: " + why};
        } else if (name == "--batch") {
            opt.batchPath = takeValue();
            if (opt.batchPath.empty())
                throw UsageError{"--batch needs a file name or -"};
        } else if (name == "--grain") {
            const std::string grain = takeValue();
            if (const std::string why = ParseGrainName(grain, opt.grain); !why.empty())
                throw UsageError{"--grain: " + why};
        } else if (name == "--series") {
            opt.series = ParseSeries(takeValue());
        } else if (name == "--svg") {
            opt.svgPath = takeValue();
            if (opt.svgPath->empty())
                throw UsageError{"--svg needs a file name or -"};
        } else if (name == "--impose") {
            opt.imposePath = takeValue();
            if (opt.imposePath.empty())
                throw UsageError{"--impose needs a file name"};
        } else if (name == "--out") {
            opt.outPath = takeValue();
            if (opt.outPath.empty())
                throw UsageError{"--out needs a file name"};
        } else if (name == "--impose-method") {
            const std::string m = takeValue();
            if (m == "one")
                opt.imposeMethod = TImposeMethod::OneSided;
            else if (m == "sheetwise")
                opt.imposeMethod = TImposeMethod::Sheetwise;
            else if (m == "turn")
                opt.imposeMethod = TImposeMethod::Turn;
            else
                throw UsageError{"--impose-method: '" + m + "' is not one, sheetwise or turn"};
        } else if (name == "--back-head") {
            const std::string h = takeValue();
            bool known = false;
            // Compares the text with the name BackHeadName gives each of the four heads.
            for (TBackHead head :
                 {TBackHead::HeadToHead, TBackHead::HeadToFoot, TBackHead::HeadLeft, TBackHead::HeadRight})
                if (h == BackHeadName(head)) {
                    opt.backHead = head;
                    known = true;
                }
            if (!known)
                throw UsageError{"--back-head: '" + h + "' is not 天天, 天地, 左天 or 右天"};
        } else if (name == "--quote" && !value) {
            opt.quote = true;
        } else if (name == "--colours") {
            // Parsed into a throwaway job only to check it now, before any settings are read.
            // QuoteJobOf parses the same text again into the real job.
            opt.colours = takeValue();
            TQuoteJob check;
            std::string why;
            if (!ParseColours(*opt.colours, check, &why))
                throw UsageError{"--colours: " + why};
            opt.quote = true;
        } else if (name == "--two-sided") {
            // The starting value is overwritten by ParseTwoSided when it accepts the text.
            TTwoSided twoSided = TTwoSided::Cheaper;
            if (auto why = ParseTwoSided(takeValue(), twoSided); !why.empty())
                throw UsageError{"--two-sided: " + why};
            opt.twoSided = twoSided;
            opt.quote = true;
        } else if (name == "--block") {
            const std::string text = takeValue();
            opt.block = cli::ParseBlockNumber(text);
            // ParseBlockNumber returns 0 for anything that is not 1..16, so 0 doubles as the
            // refusal.
            if (!opt.block)
                throw UsageError{"--block: '" + text + "' is not a block number 1 to 16"};
        } else {
            throw UsageError{"unknown option '" + arg + "'"};
        }
    }
    // The optional compares equal to "-" only when it is set, so without --svg this never fires.
    if (opt.json && opt.svgPath == "-")
        throw UsageError{"--json and --svg - cannot both write to standard output"};
    // --best has no effect on the text table, so it needs one of the outputs that shows it.
    if (opt.best && !opt.json && !opt.svgPath && opt.imposePath.empty())
        throw UsageError{"--best needs --json, --svg or --impose"};
    // Both must be given or neither, since the imposed PDF has nowhere else to go.
    if (opt.imposePath.empty() != opt.outPath.empty())
        throw UsageError{"--impose and --out go together"};
    if (opt.imposePath.empty() && (opt.imposeMethod || opt.backHead))
        throw UsageError{"--impose-method and --back-head need --impose"};
    if (!opt.batchPath.empty() && !opt.positional.empty())
        throw UsageError{"--batch takes its jobs from the file, not from arguments"};
    if (!opt.batchPath.empty() && (opt.svgPath || opt.block || opt.best || !opt.imposePath.empty()))
        throw UsageError{"--svg, --impose, --block and --best take one job, not a --batch"};
    // --help and --version need no positional arguments, a batch takes none (checked above), and a
    // single job takes exactly three.
    if (!opt.help && !opt.version && opt.batchPath.empty() && opt.positional.size() != 3)
        throw UsageError{"expected WIDTH HEIGHT QUANTITY, got " + std::to_string(opt.positional.size()) +
                         " argument(s)"};
    return opt;
}

// ---- Text ------------------------------------------------------------------

// Columns in a terminal: East Asian wide characters take two.
size_t DisplayWidth(const std::string& text)
{
    size_t width = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t len = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        uint32_t cp = c;
        if (len == 3 && i + 2 < text.size())
            cp = ((c & 0x0f) << 12) | ((text[i + 1] & 0x3f) << 6) | (text[i + 2] & 0x3f);
        width += (len >= 3 && cp >= 0x2e80) ? 2 : 1;
        i += len;
    }
    return width;
}

std::string PadLeft(const std::string& text, size_t width)
{
    const size_t w = DisplayWidth(text);
    // Text already at or over the width is returned whole, so an over-long cell pushes its row on
    // rather than being cut. For example, "丁" padded to 7 gets five spaces.
    return w >= width ? text : std::string(width - w, ' ') + text;
}

std::string PadRight(const std::string& text, size_t width)
{
    const size_t w = DisplayWidth(text);
    return w >= width ? text : text + std::string(width - w, ' ');
}

// Each series a band of four blocks, each block three rows: the cut button
// with the usable sizes and "丁", then the width row and the height row with
// their fits, "⇒" and their count. The pressed button is shown in brackets.
void PrintTable(std::ostream& out, const TLayoutTable& table, const TSelectionRecord& sel)
{
    // For each series, the four cuts' three rows are built side by side in rows and printed after
    // the band; each block number comes from BlockOf(series, cut).
    out << table.Title() << "\n";
    for (int series = 1; series <= 4; ++series) {
        out << "\n " << SeriesCaption(sel.SheetName(series)) << "\n";
        std::string rows[3];
        for (int cut = 1; cut <= 4; ++cut) {
            const int block = BlockOf(series, cut);
            // Every cell is right-aligned in seven terminal columns.
            const auto cell = [&](TCell c) { return PadLeft(table.Text(block, c), 7); };
            const std::string button =
                block == sel.pressed ? "[" + std::string(CutCaption(block)) + "]" : CutCaption(block);
            // No separator after the fourth cut, so the rows end with no trailing bar.
            const std::string sep = cut < 4 ? "  |" : "";
            rows[0] += " " + PadRight(button, 7) + cell(TCell::Usable1) + cell(TCell::Usable2) + "   " +
                       PadLeft(table.UnitCaption(block), 7) + sep;
            rows[1] += " " + PadLeft(table.Text(block, TCell::PieceWidth), 7) + cell(TCell::FitW1) +
                       cell(TCell::FitW2) + " " + table.ArrowCaption(block, 0) + " " + cell(TCell::CountA) +
                       sep;
            rows[2] += " " + PadLeft(table.Text(block, TCell::PieceHeight), 7) + cell(TCell::FitH1) +
                       cell(TCell::FitH2) + " " + table.ArrowCaption(block, 1) + " " + cell(TCell::CountB) +
                       sep;
        }
        for (const auto& row : rows)
            out << row << "\n";
    }
    out << "\n";
}

void PrintResultLine(std::ostream& out, const TSelectionRecord& sel)
{
    const TJobResult& r = sel.result;
    out << "推奨丁付: " << r.sheetName << "判 " << r.cutName << " " << r.numberUp << "丁 " << r.passes
        << "通し\n";
}

std::string Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

// The artwork imposed on the block's layout and written to --out; what
// was left out and the warnings on standard error.
int RunImpose(const Options& opt, TSettingsFile& file, const TJob& job, const TArtworkPdf& artwork,
              const TBlockPictures& pictures)
{
    // A refusal from Impose or WriteImposedPdf gives kArtworkRefused, and any other exception
    // gives kError. The warnings and the parts left out are printed only after the PDF has been
    // written.
    try {
        // The back head comes from --back-head, or from the one stored in the settings file.
        const TImposeRequest request{opt.best, opt.imposeMethod, opt.backHead.value_or(ReadBackHead(file)),
                                     Today()};
        const TImposition imposition =
            job.Impose(pictures, artwork.Facts(), request, ReadImposeSettings(file));
        WriteImposedPdf(opt.outPath, artwork, imposition);
        for (const std::string& w : imposition.warnings)
            std::cerr << "pelminar-calc: 注意: " << w << "\n";
        for (const std::string& l : imposition.leftOut)
            std::cerr << "pelminar-calc: " << l << "\n";
    } catch (const EImposeRefused& e) {
        std::cerr << "pelminar-calc: " << e.what() << "\n";
        return kArtworkRefused;
    } catch (const std::exception& e) {
        std::cerr << "pelminar-calc: " << e.what() << "\n";
        return kError;
    }
    return kSelected;
}

// The artwork to impose, opened before the answer is written so the
// answer's cuts are those of the method it is imposed with; the refusal's
// exit status and text in *status and *why where it cannot be read.
std::unique_ptr<TArtworkPdf> OpenArtwork(const std::string& path, int& status, std::string& why)
{
    // On success status and why are left untouched; on failure they are set and nullptr is
    // returned.
    try {
        return std::make_unique<TArtworkPdf>(path);
    } catch (const EImposeRefused& e) {
        status = kArtworkRefused;
        why = e.what();
    } catch (const std::exception& e) {
        status = kError;
        why = e.what();
    }
    return nullptr;
}

// The stored colours and sides with the flags' over them.
TQuoteJob QuoteJobOf(const Options& opt, const TJobSettings& settings)
{
    // The flags win over the stored values. The result of ParseColours is ignored because
    // ParseArgs has already accepted the same text.
    TQuoteJob job = settings.quoteJob;
    if (opt.colours)
        ParseColours(*opt.colours, job, nullptr); // checked with the arguments
    if (opt.twoSided)
        job.twoSided = *opt.twoSided;
    return job;
}

// The selected block's quote and, where --block names another, that one's.
void PrintQuotes(std::ostream& out, const TJobFigures& marks, const TJobSettings& settings, int selected,
                 int block)
{
    // The selected block comes first, then --block's block if it is a different one. A block with
    // no quote is skipped, and 0 for either adds nothing.
    std::vector<int> blocks;
    if (selected)
        blocks.push_back(selected);
    if (block && block != selected)
        blocks.push_back(block);
    for (int b : blocks) {
        const auto& q = marks.quotes.grid[b - 1];
        if (!q)
            continue;
        for (const std::string& line : QuoteTextLines(*q, BlockCaption(settings.seriesNames, b), marks.quote))
            out << line << "\n";
    }
    // cheapest is a 1-based block number, and 0 means no cheapest block, so the line is left out.
    if (marks.quotes.cheapest)
        out << "最安: " << BlockCaption(settings.seriesNames, marks.quotes.cheapest) << " "
            << QuoteYenText(marks.quotes.grid[marks.quotes.cheapest - 1]->total) << "\n";
}

int RunBatchCommand(const Options& opt, TSettingsFile& file)
{
    // One job and one reading of the settings serve every row of the batch.
    TJob job(ReadJobSettings(file));
    TBatchOptions batch;
    batch.json = opt.json;
    batch.oneCut = opt.oneCut;
    batch.series = opt.series;
    batch.grain = opt.grain;
    if (opt.quote) {
        batch.quote = true;
        batch.quoteJob = QuoteJobOf(opt, job.Settings());
        // The pointer refers to the job's own answer, which lives as long as job does, and so
        // through the whole RunBatch call.
        batch.rowQuoteJob = &job.Answer().quoteJob;
    }
    TBatchSummary summary;
    try {
        // Rows are written to standard output as RunBatch goes, each one calculated by RunBatchRow
        // on the shared job.
        summary = RunBatch(opt.batchPath, stdout, batch, [&](const TJobInput& input, std::string* json) {
            return RunBatchRow(job, input, json, opt.quote);
        });
    } catch (const EBatchError& e) {
        // A batch that cannot go on carries its own exit status (bad header, broken CSV or
        // unreadable file).
        std::cerr << "pelminar-calc: " << e.message << "\n";
        return e.exitCode;
    }
    // Failed rows have already been written in full; only the summary goes to standard error, and
    // the status is kRowsFailed.
    if (summary.failed) {
        std::cerr << "pelminar-calc: " << BatchSummaryText(summary) << "\n";
        return kRowsFailed;
    }
    return kSelected;
}

// The settings a run reads. A file named by --settings must be there; where
// the usual place has no file yet, the defaults a first start would store
// stand in for it, and nothing is created.
std::optional<TSettingsFile> OpenSettings(const std::string& path, bool named, std::string& why)
{
    struct stat st;
    // Only a missing file at the default place falls back to the first-start defaults held in
    // memory. A missing --settings file, or any other stat failure, leaves why set and no file.
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT && !named)
            return TSettingsFile::InMemory(DefaultSettingsText());
        why = "設定ファイル '" + path + "' を開けません: " + std::strerror(errno);
        return std::nullopt;
    }
    // A directory or any other non-regular file is refused instead of being read.
    if (!S_ISREG(st.st_mode)) {
        why = "設定ファイル '" + path + "' はファイルではありません";
        return std::nullopt;
    }
    return TSettingsFile(path);
}

int Run(int argc, char** argv)
{
    // Steps run in this order: arguments, help, settings path, version, settings file, then either
    // the batch or one job.
    Options opt;
    try {
        opt = ParseArgs(argc, argv);
    } catch (const UsageError& e) {
        std::cerr << "pelminar-calc: " << e.message << "\n\n" << kUsageText;
        return kUsage;
    }
    if (opt.help) {
        std::cout << kUsageText;
        return kSelected;
    }
    const bool namedSettings = !opt.settingsPath.empty();
    // The default path is found before --version is handled, so the version line can name it.
    if (!namedSettings)
        opt.settingsPath = SettingsPath(false);
    if (opt.version) {
        std::cout << "pelminar-calc " << PEL_VERSION_TEXT << "\nsettings: " << opt.settingsPath << "\n";
        return kSelected;
    }
    std::string why;
    std::optional<TSettingsFile> file = OpenSettings(opt.settingsPath, namedSettings, why);
    // Only a settings file that cannot be opened gives kNoSettings; anything thrown while reading
    // it later reaches main.
    if (!file) {
        std::cerr << "pelminar-calc: " << why << "\n";
        return kNoSettings;
    }
    if (!opt.batchPath.empty())
        return RunBatchCommand(opt, *file);

    TJobInput input;
    // ParseArgs guarantees exactly three positional arguments when this is neither a batch nor
    // help or version.
    input.width = opt.positional[0];
    input.height = opt.positional[1];
    input.quantity = opt.positional[2];
    input.oneCut = opt.oneCut;
    input.seriesTicked = opt.series;
    input.grain = opt.grain;

    TJob job(ReadJobSettings(*file));
    const TJobSettings& settings = job.Settings();
    // A quote job is passed only with --quote, which --colours and --two-sided also switch on.
    const TJobRun& run =
        job.Calculate(input, opt.quote ? std::optional<TQuoteJob>(QuoteJobOf(opt, settings)) : std::nullopt);
    // A refused input still gives a JSON object with an empty ask under --json; the reason goes to
    // standard error and the status is kFaults.
    if (!run.refused.empty()) {
        if (opt.json)
            std::cout << job.Json({});
        std::cerr << "pelminar-calc: " << run.refused << "\n";
        return kFaults;
    }
    const std::string& faults = run.faults;
    const TLayoutTable& table = run.table;
    const TSelectionRecord& sel = run.sel;
    const std::optional<std::string>& error = run.error;
    const std::optional<TJobFigures>& marks = run.marks;

    if (!faults.empty()) {
        if (opt.json) {
            std::cout << job.Json({});
        } else {
            // The first character of faults is dropped and each '\r' becomes a line break, so each
            // fault prints on its own line.
            std::string lines = faults.substr(1);
            for (auto& ch : lines)
                if (ch == '\r')
                    ch = '\n';
            std::cout << lines << "\n";
        }
        return kFaults;
    }

    // The best layout of every block; the picture shows the chosen one's.
    std::optional<std::string> layoutError;
    // The best layouts are searched only for --best and only when the selection ended without an
    // error. A failure is kept to be reported after the answer.
    if (!error && opt.best) {
        std::string why;
        if (!job.FindBestLayouts(&why))
            layoutError = why; // the same settings as the picture's
    }
    // The pictures of the chosen block, from the same table and settings,
    // each ending with its paper order as the window's do.
    const int layoutBlock = opt.block ? opt.block : sel.pressed;
    std::optional<TBlockPictures> pictures;
    const bool impose = !opt.imposePath.empty();
    if (!error && layoutBlock && (opt.json || opt.svgPath || impose)) {
        std::string why;
        pictures = job.Pictures(layoutBlock, &why);
        if (!pictures)
            layoutError = why;
    }
    std::optional<TLayoutDrawing> layout;
    std::optional<TLayoutDrawing> picture;
    if (pictures) {
        layout = pictures->grid;
        // layout is always the grid drawing, while the picture shown depends on whether best
        // layouts were found.
        picture = pictures->Shown(job.BestLayouts().has_value());
    }
    std::unique_ptr<TArtworkPdf> artwork;
    int artworkStatus = kSelected;
    std::string artworkWhy;
    // The artwork is opened before the answer so the JSON cuts use the method it is imposed with.
    // A failure is only stored here and reported after the answer.
    if (impose && pictures)
        artwork = OpenArtwork(opt.imposePath, artworkStatus, artworkWhy);

    if (opt.json) {
        TJsonAsk ask{opt.quote, opt.block, std::nullopt};
        // The cuts of the sheet as it is imposed: 打ち返し cuts its turn layout.
        if (impose && pictures)
            ask.cuts = job.ImposeMethod(layoutBlock, opt.best, artwork ? artwork->Facts().pages.size() : 1,
                                        opt.imposeMethod);
        std::cout << job.Json(ask);
    } else if (opt.svgPath == "-") {
        if (picture)
            std::cout << LayoutSvg(*picture);
    } else {
        try {
            // The table is printed even when the selection hit an error.
            PrintTable(std::cout, table, sel);
        } catch (const std::exception& e) {
            // Only the series names can fail here; the table is still worth a line.
            std::cerr << "pelminar-calc: " << e.what() << "\n";
        }
        // A selection that stopped part-way has no lines of its own: the
        // error says what happened.
        if (sel.pressed && !error) {
            PrintResultLine(std::cout, sel);
            if (marks && marks->orders.orders[sel.pressed - 1])
                std::cout << OrderLine(*marks->orders.orders[sel.pressed - 1], marks->order) << "\n";
        }
        if (opt.quote && marks && !error)
            PrintQuotes(std::cout, *marks, settings, sel.pressed, opt.block);
        // The selection's message is printed whether or not an error followed.
        if (sel.message)
            std::cout << *sel.message << "\n";
        if (error)
            std::cerr << ErrorLine(*error) << "\n";
    }
    // Standard output is flushed so the answer is complete before any later message on standard
    // error.
    std::cout.flush();
    // A selection error ends the run before any SVG file is written or any artwork imposed.
    if (error)
        return kError;
    if (opt.svgPath) {
        // With "-" the picture may already be printed, but the layout error and the missing block
        // still set the status.
        if (layoutError) {
            std::cerr << "pelminar-calc: " << StandardErrorText(*layoutError) << "\n";
            return kError;
        }
        if (!layout) {
            std::cerr << "pelminar-calc: 選ばれた判がありません (--block N で描く判を指定できます)\n";
            return kNoBlock;
        }
        if (*opt.svgPath != "-") {
            try {
                cli::WriteFileReplacing(*opt.svgPath, LayoutSvg(*picture));
            } catch (const std::exception& e) {
                std::cerr << "pelminar-calc: " << e.what() << "\n";
                return kError;
            }
        }
    }
    // The checks run in order: layout error, then no block to impose, then the stored artwork
    // refusal, then the imposition itself.
    if (impose) {
        if (layoutError) {
            std::cerr << "pelminar-calc: " << StandardErrorText(*layoutError) << "\n";
            return kError;
        }
        if (!pictures) {
            std::cerr << "pelminar-calc: 選ばれた判がありません (--block N で面付けする判を指定できます)\n";
            return kNoBlock;
        }
        if (!artwork) {
            std::cerr << "pelminar-calc: " << artworkWhy << "\n";
            return artworkStatus;
        }
        if (const int status = RunImpose(opt, *file, job, *artwork, *pictures); status != kSelected)
            return status;
    }
    // The status follows the pressed block, not --block: drawing another block still returns
    // kSelected when one was selected.
    return sel.pressed ? kSelected : kNoBlock;
}

} // namespace

int main(int argc, char** argv)
{
    // Any std::exception that escapes Run is printed and ends the program with kError.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "pelminar-calc: " << e.what() << "\n";
        return kError;
    }
}
