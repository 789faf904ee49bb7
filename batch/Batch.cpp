#include "batch/Batch.h"

#include <csv.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/Json.h"
#include "calc/job/JobJson.h"
#include "calc/job/JobText.h"

namespace pel {

namespace {

// A job's own value (width, trim, ...) longer than this is no job's: its row
// is refused and the batch goes on. Other columns are copied whole.
constexpr size_t kFieldLimit = 256;
// Fields kept per row beyond the header's; more only count.
constexpr size_t kHeaderLimit = 256;
// The reader buffers one field whole. A field beyond this is almost always
// a quote left open swallowing the rest of the file: the batch ends.
constexpr size_t kEntryLimit = 1 << 20;
constexpr size_t kChunk = 1 << 16;

const char* const kResultColumns[] = {"sheet", "cut", "numberUp", "passes", "block", "status", "message"};

enum Column { kWidth, kHeight, kQuantity, kTrim, kSeries, kGrain, kColours, kTwoSided, kColumnCount };
const char* const kColumnNames[kColumnCount] = {"width",  "height", "quantity", "trim",
                                                "series", "grain",  "colours",  "twoSided"};
const char* const kQuoteColumns[] = {"total", "perPiece"};

void* LimitedRealloc(void* block, size_t size)
{
    return size > kEntryLimit ? nullptr : std::realloc(block, size);
}

bool SameName(const std::string& a, const char* b)
{
    if (a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// CSV out, buffered; a field is quoted only when it has to be.
class CsvWriter {
public:
    explicit CsvWriter(std::FILE* out) : out_(out) {}

    void Field(const std::string& text)
    {
        Separate();
        const bool plain = text.find_first_of(",\"\r\n") == std::string::npos &&
                           (text.empty() || (text.front() != ' ' && text.front() != '\t' &&
                                             text.back() != ' ' && text.back() != '\t'));
        if (plain) {
            buf_ += text;
            return;
        }
        const size_t at = buf_.size();
        buf_.resize(at + 2 * text.size() + 2);
        buf_.resize(at + csv_write(&buf_[at], buf_.size() - at, text.data(), text.size()));
    }

    // A field of digits, a point or a minus sign: never quoted.
    void FigureField(const std::string& text)
    {
        Separate();
        buf_ += text;
    }

    void Line(const std::string& text)
    {
        buf_ += text;
        EndRow();
    }

    void EndRow()
    {
        buf_ += '\n';
        rowStarted_ = false;
        if (buf_.size() >= kChunk)
            Flush();
    }

    void Flush()
    {
        if (!buf_.empty() && std::fwrite(buf_.data(), 1, buf_.size(), out_) != buf_.size())
            failed_ = true;
        buf_.clear();
        if (std::fflush(out_) != 0)
            failed_ = true;
    }

    bool Failed() const { return failed_; }

private:
    void Separate()
    {
        if (!rowStarted_)
            rowStarted_ = true;
        else
            buf_ += ',';
    }

    std::FILE* out_;
    std::string buf_;
    bool rowStarted_ = false;
    bool failed_ = false;
};

class Batch {
public:
    Batch(std::FILE* out, const TBatchOptions& options, const TBatchJobRunner& runJob)
        : writer_(out), options_(options), runJob_(runJob)
    {
        index_.fill(-1);
    }

    static void OnField(void* text, size_t length, void* self)
    {
        static_cast<Batch*>(self)->Field(static_cast<const char*>(text), length);
    }

    static void OnRowEnd(int, void* self) { static_cast<Batch*>(self)->RowEnd(); }

    bool Ended() const { return !fatal_.empty(); }
    const std::string& Fatal() const { return fatal_; }
    bool HaveHeader() const { return !header_.empty(); }
    size_t Rows() const { return rows_; }
    TBatchSummary Summary() const { return {rows_, failed_, ok_, noBlock_}; }
    // Where a row that has not ended began, for messages: "row N" counting
    // the rows after the header from 1, or the header row.
    std::string PendingRow() const
    {
        return header_.empty() ? "見出し行" : std::to_string(rows_ + 1) + " 行目";
    }
    CsvWriter& Writer() { return writer_; }

private:
    void Field(const char* text, size_t length)
    {
        if (Ended())
            return;
        const size_t keep = header_.empty() ? kHeaderLimit : header_.size();
        // Whole, so a copied column is never cut (the reader caps a field at
        // 1 MiB); the job's own columns are checked against their limit later.
        if (count_ < keep) {
            if (count_ == fields_.size())
                fields_.emplace_back();
            fields_[count_].assign(text, length);
        }
        ++count_;
    }

    void RowEnd()
    {
        if (!Ended()) {
            if (header_.empty())
                Header();
            else
                Row();
        }
        count_ = 0;
    }

    void Header()
    {
        const bool longName = std::any_of(fields_.begin(), fields_.begin() + std::min(count_, fields_.size()),
                                          [](const std::string& f) { return f.size() > kFieldLimit; });
        if (count_ > kHeaderLimit || longName) {
            fatal_ = "見出し行が長すぎます";
            return;
        }
        header_.assign(fields_.begin(), fields_.begin() + count_);
        for (size_t i = 0; i < header_.size(); ++i) {
            for (int c = 0; c < kColumnCount; ++c) {
                if (!SameName(header_[i], kColumnNames[c]))
                    continue;
                if (index_[c] >= 0) {
                    fatal_ = std::string("見出し行に列 ") + kColumnNames[c] + " が二度あります";
                    return;
                }
                index_[c] = static_cast<int>(i);
            }
        }
        std::string missing;
        for (int c : {kWidth, kHeight, kQuantity})
            if (index_[c] < 0)
                missing += std::string(missing.empty() ? "" : ", ") + kColumnNames[c];
        if (!missing.empty()) {
            fatal_ = "見出し行に列 " + missing +
                     " がありません (width,height,quantity と、必要なら trim,series,grain の列)";
            return;
        }
        if (options_.json)
            return;
        for (const auto& name : header_)
            writer_.Field(name);
        for (const char* name : kResultColumns)
            writer_.Field(name);
        if (options_.quote)
            for (const char* name : kQuoteColumns)
                writer_.Field(name);
        writer_.EndRow();
    }

    const std::string& Value(Column c) const
    {
        static const std::string none;
        return index_[c] < 0 ? none : fields_[index_[c]];
    }

    // A job column's cell as this row wrote it: a short row has none.
    std::string Written(Column c) const
    {
        return index_[c] >= 0 && static_cast<size_t>(index_[c]) < count_ ? fields_[index_[c]] : std::string();
    }

    // The row's job, or the reason it cannot be one.
    std::string JobOf(TJobInput& job) const
    {
        if (count_ != header_.size())
            return "項目が " + std::to_string(count_) + " 個あります (見出し行は " +
                   std::to_string(header_.size()) + " 個)";
        for (int c = 0; c < kColumnCount; ++c)
            if (Value(Column(c)).size() > kFieldLimit)
                return std::string(kColumnNames[c]) + ": " + std::to_string(kFieldLimit) +
                       " バイトを超えています";
        job.width = Value(kWidth);
        job.height = Value(kHeight);
        job.quantity = Value(kQuantity);
        job.oneCut = options_.oneCut;
        job.seriesTicked = options_.series;
        // An empty cell takes the command line's value, as a missing column does.
        if (!Value(kTrim).empty())
            if (auto why = ParseTrim(Value(kTrim), job.oneCut); !why.empty())
                return "trim: " + why;
        if (!Value(kSeries).empty())
            if (auto why = ParseSeriesList(Value(kSeries), job.seriesTicked); !why.empty())
                return "series: " + why;
        job.grain = options_.grain;
        const std::string& grain = Value(kGrain);
        if (!grain.empty())
            if (auto why = ParseGrainName(grain, job.grain); !why.empty())
                return "grain: " + why;
        if (options_.rowQuoteJob) {
            // The command's job with the row's colours and sides. It is
            // copied only where the last row left it otherwise: its texts
            // cost more than the row's quote.
            std::optional<TQuoteJob>& quoteJob = *options_.rowQuoteJob;
            const bool rowsSetIt = index_[kColours] >= 0 || index_[kTwoSided] >= 0;
            if (!quoteJob || rows_ == 1 || (rowsSetIt && !SameQuoteJob(*quoteJob, options_.quoteJob)))
                quoteJob = options_.quoteJob;
            std::string why;
            if (!Value(kColours).empty() && !ParseColours(Value(kColours), *quoteJob, &why))
                return "colours: " + why;
            if (!Value(kTwoSided).empty())
                if (why = ParseTwoSided(Value(kTwoSided), quoteJob->twoSided); !why.empty())
                    return "twoSided: " + why;
        }
        return "";
    }

    void Row()
    {
        ++rows_;
        TJobInput job;
        TBatchResult result;
        const std::string why = JobOf(job);
        if (why.empty()) {
            result = runJob_(job, options_.json ? &json_ : nullptr);
        } else {
            result.status = "error";
            result.message = why;
            json_ = "{\"error\": " + JsonString(why) + "}";
        }
        if (result.status == "ok")
            ++ok_;
        else if (result.status == "no-block")
            ++noBlock_;
        else
            ++failed_;
        if (options_.onRow)
            options_.onRow({rows_, Written(kWidth), Written(kHeight), Written(kQuantity), result});
        if (options_.json) {
            writer_.Line(json_);
            return;
        }
        for (size_t i = 0; i < header_.size(); ++i)
            writer_.Field(i < count_ ? fields_[i] : std::string());
        writer_.Field(result.sheet);
        writer_.Field(result.cut);
        writer_.Field(result.numberUp);
        writer_.Field(result.passes);
        writer_.Field(result.block ? std::to_string(result.block) : std::string());
        writer_.Field(result.status);
        writer_.Field(result.message);
        if (options_.quote) {
            writer_.FigureField(result.total);
            writer_.FigureField(result.perPiece);
        }
        writer_.EndRow();
    }

    CsvWriter writer_;
    const TBatchOptions& options_;
    const TBatchJobRunner& runJob_;
    std::vector<std::string> header_;
    std::array<int, kColumnCount> index_;
    std::vector<std::string> fields_; // reused row after row
    size_t count_ = 0;                // fields of the current row
    size_t rows_ = 0;
    size_t failed_ = 0;
    size_t ok_ = 0;
    size_t noBlock_ = 0;
    std::string json_;
    std::string fatal_;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

TBatchSummary RunBatch(const std::string& path, std::FILE* out, const TBatchOptions& options,
                       const TBatchJobRunner& runJob)
{
    const bool fromStdin = path == "-";
    std::unique_ptr<std::FILE, FileCloser> owned(fromStdin ? nullptr : std::fopen(path.c_str(), "rb"));
    std::FILE* in = fromStdin ? stdin : owned.get();
    const std::string name = fromStdin ? "標準入力" : path;
    if (!in)
        throw EBatchError{name + " を読めません: " + std::strerror(errno), 3};
    return RunBatchStream(in, name, out, options, runJob);
}

TBatchSummary RunBatchStream(std::FILE* in, const std::string& name, std::FILE* out,
                             const TBatchOptions& options, const TBatchJobRunner& runJob)
{
    csv_parser parser;
    csv_init(&parser, 0);
    csv_set_realloc_func(&parser, LimitedRealloc);
    std::unique_ptr<csv_parser, void (*)(csv_parser*)> release(&parser, csv_free);

    Batch batch(out, options, runJob);
    std::vector<char> buf(kChunk);
    bool first = true;
    size_t n;
    while (!batch.Ended() && (n = std::fread(buf.data(), 1, buf.size(), in)) > 0) {
        const char* data = buf.data();
        // A spreadsheet's UTF-8 export often starts with a byte-order mark.
        if (first && n >= 3 && std::memcmp(data, "\xef\xbb\xbf", 3) == 0)
            data += 3, n -= 3;
        first = false;
        if (csv_parse(&parser, data, n, Batch::OnField, Batch::OnRowEnd, &batch) != n)
            throw EBatchError{name + ": " + batch.PendingRow() +
                                  "の項目が 1 MiB を超えています (引用符が閉じていませんか)",
                              65};
        batch.Writer().Flush();
    }
    if (std::ferror(in))
        throw EBatchError{name + " を読めません: " + std::strerror(errno), 3};
    // Strict at the end only: a quote still open there is reported, not
    // closed silently over the rows it swallowed (libcsv checks it only with
    // both options), while stray quotes inside fields stay as lenient as before.
    csv_set_opts(&parser, CSV_STRICT | CSV_STRICT_FINI);
    if (!batch.Ended() && csv_fini(&parser, Batch::OnField, Batch::OnRowEnd, &batch) != 0) {
        batch.Writer().Flush();
        throw EBatchError{name + ": " + batch.PendingRow() + "で開いた引用符が閉じていません", 65};
    }
    batch.Writer().Flush();
    if (batch.Ended())
        throw EBatchError{name + ": " + batch.Fatal(), 64};
    if (!batch.HaveHeader())
        throw EBatchError{EmptyBatchText(name), 64};
    if (batch.Writer().Failed())
        throw EBatchError{"結果を書き込めません", 3};
    return batch.Summary();
}

std::string EmptyBatchText(const std::string& name)
{
    return name + " は空です: 見出し行 width,height,quantity が要ります";
}

std::string BatchSummaryText(const TBatchSummary& s)
{
    return std::to_string(s.rows) + " 行: 成功 " + std::to_string(s.ok) + ", 取れない " +
           std::to_string(s.noBlock) + ", 失敗 " + std::to_string(s.failed);
}

std::string BatchStatusName(const std::string& status)
{
    return status == "ok" ? "成功" : status == "no-block" ? "取れない" : "失敗";
}

TBatchResult BatchResultOf(const TJobRun& run)
{
    TBatchResult result;
    if (!run.refused.empty()) {
        result.status = "error";
        result.message = run.refused;
        return result;
    }
    if (!run.faults.empty()) {
        result.status = "faults";
        // Each fault line starts with "\r"; in one cell they stand apart by a blank.
        result.message = run.faults.substr(1);
        for (auto& ch : result.message)
            if (ch == '\r')
                ch = ' ';
        return result;
    }
    const TSelectionRecord& sel = run.sel;
    result.sheet = sel.result.sheetName;
    result.cut = sel.result.cutName;
    result.numberUp = sel.result.numberUp;
    result.passes = sel.result.passes;
    result.block = sel.pressed;
    if (run.error) {
        result.status = "error";
        result.message = *run.error;
    } else if (!sel.pressed) {
        result.status = "no-block";
        result.message = sel.message.value_or("");
    } else {
        result.status = "ok";
        const std::optional<TQuote>* q = run.rowQuote ? &run.rowQuote
                                         : run.marks  ? &run.marks->quotes.grid[sel.pressed - 1]
                                                      : nullptr;
        if (q && *q && (*q)->priced) {
            result.total = std::to_string((*q)->total);
            result.perPiece = (*q)->perPiece;
        }
    }
    return result;
}

TBatchResult RunBatchRow(TJob& job, const TJobInput& input, std::string* json, bool withQuotes)
{
    // A row shows the selected block's quote alone: the others are not worked out.
    job.CalculateRow(input, json != nullptr, withQuotes && json == nullptr);
    if (json)
        *json = OneLine(job.Json({withQuotes, 0, std::nullopt}));
    return BatchResultOf(job.Answer());
}

} // namespace pel
