// The batch of pelminar-calc: a CSV of jobs in, one CSV row (or one JSON
// line) per job out, streamed so that memory does not grow with the rows.
// Qt-free.
#pragma once

#include <array>
#include <cstdio>
#include <functional>
#include <string>

#include "calc/Job.h"
#include "calc/JobRun.h"

namespace pel {

// The option values, shared by the command line and the batch's columns.
// Each returns the reason when the text is not a valid value, else "".

// Computes one job from the settings read for the whole batch; with json
// set it also writes the job's JSON object, on one line, into *json.
using TBatchJobRunner = std::function<TBatchResult(const TJobInput& job, std::string* json)>;

struct TBatchOptions {
    bool json = false;
    bool oneCut = false;                                // for rows without a trim value
    std::array<bool, 4> series{true, true, true, true}; // for rows without a series value
    TJobGrain grain = TJobGrain::None;                  // for rows without a grain value
};

// A batch that cannot go on: a bad header (exit 64), a CSV that breaks off
// (a quote left open, a field over 1 MiB: exit 65) or input that cannot be
// read (exit 3). Rows that are bad end nothing: they get status "error".
struct EBatchError {
    std::string message;
    int exitCode;
};

// How the rows went: rows read, and those whose status was neither "ok" nor
// "no-block".
struct TBatchSummary {
    size_t rows = 0;
    size_t failed = 0;
};

// Reads the file (standard input for "-") to its end and writes every row's
// result to out. Raises EBatchError.
TBatchSummary RunBatch(const std::string& path, std::FILE* out, const TBatchOptions& options,
                       const TBatchJobRunner& runJob);

// The same over a stream already open; name is what messages call it.
TBatchSummary RunBatchStream(std::FILE* in, const std::string& name, std::FILE* out,
                             const TBatchOptions& options, const TBatchJobRunner& runJob);

} // namespace pel
