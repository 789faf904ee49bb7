// The batch of pelminar-calc: a CSV of jobs in, one CSV row (or one JSON
// line) per job out, streamed so that memory does not grow with the rows.
// Qt-free.
#pragma once

#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "calc/job/Job.h"
#include "calc/job/JobObject.h"

namespace pel {

// What one job gave, in the batch's columns.
struct TBatchResult {
    std::string sheet, cut, numberUp, passes;
    int block = 0;      // 0: no block selected
    std::string status; // "ok", "no-block", "faults" or "error"
    std::string message;
    std::string total, perPiece; // the selected block's quote, "" where it has none
};
TBatchResult BatchResultOf(const TJobRun& run);

// One row through the job object: the job (with its paper orders only when
// JSON is asked for, as the CSV has no columns for them), its columns, and
// with json set its JSON on one line.
TBatchResult RunBatchRow(TJob& job, const TJobInput& input, std::string* json, bool withQuotes = false);

// Computes one job from the settings read for the whole batch; with json
// set it also writes the job's JSON object, on one line, into *json.
using TBatchJobRunner = std::function<TBatchResult(const TJobInput& job, std::string* json)>;

// One row as it went, for a face that lists rows: its number (the first
// after the header is 1), its size and quantity as written, its result.
struct TBatchRow {
    size_t row = 0;
    std::string width, height, quantity;
    TBatchResult result;
};

struct TBatchOptions {
    bool json = false;
    bool oneCut = false;                                // for rows without a trim value
    std::array<bool, 4> series{true, true, true, true}; // for rows without a series value
    TJobGrain grain = TJobGrain::None;                  // for rows without a grain value
    std::function<void(const TBatchRow&)> onRow;        // told of every row, when set
    // The quote: the columns total and perPiece after the others. quoteJob
    // is the colours and sides of rows without their own (colours,
    // twoSided columns); each row's goes to *rowQuoteJob, where the runner
    // takes it (its job's Answer().quoteJob), before the row runs.
    bool quote = false;
    TQuoteJob quoteJob;
    std::optional<TQuoteJob>* rowQuoteJob = nullptr;
};

// A batch that cannot go on: a bad header (exit 64), a CSV that breaks off
// (a quote left open, a field over 1 MiB: exit 65) or input that cannot be
// read (exit 3). Rows that are bad end nothing: they get status "error".
struct EBatchError {
    std::string message;
    int exitCode;
};

// How the rows went: rows read, and those whose status was neither "ok" nor
// "no-block"; those "ok" and "no-block".
struct TBatchSummary {
    size_t rows = 0;
    size_t failed = 0;
    size_t ok = 0;
    size_t noBlock = 0;
};

// The summary a face shows after a batch: "N 行: 成功 a, 取れない b, 失敗 c".
// The refusal of a CSV with no header row, naming where it came from.
std::string EmptyBatchText(const std::string& name);

std::string BatchSummaryText(const TBatchSummary& summary);

// A row status's name for people: 成功, 取れない or 失敗.
std::string BatchStatusName(const std::string& status);

// Reads the file (standard input for "-") to its end and writes every row's
// result to out. Raises EBatchError.
TBatchSummary RunBatch(const std::string& path, std::FILE* out, const TBatchOptions& options,
                       const TBatchJobRunner& runJob);

// The same over a stream already open; name is what messages call it.
TBatchSummary RunBatchStream(std::FILE* in, const std::string& name, std::FILE* out,
                             const TBatchOptions& options, const TBatchJobRunner& runJob);

} // namespace pel
