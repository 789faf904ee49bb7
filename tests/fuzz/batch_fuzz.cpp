// The batch's reader and row handling on arbitrary bytes: quotes, a BOM,
// CR/LF mixes, NUL, long fields, odd headers and odd job texts. Every input
// ends in a summary or one of the batch's own errors, never a crash or a
// hang, and every row read is written back.
#include "FuzzSupport.h"

#include "batch/Batch.h"
#include "calc/grid/Selection.h"
#include "calc/job/Job.h"
#include "calc/job/JobText.h"
#include "settings/OptionSettings.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

namespace {

using namespace pel;
using fuzz::Check;

class Selection : public IBlockSelection {
public:
    Selection(const TLayoutTable& table, const std::string& quantity) : table_(table), quantity_(quantity) {}
    void SelectRecommended(int block) override
    {
        selected = block;
        SelectBlockResult(table_, block, "A", quantity_, result);
    }
    void NoBlockTakesAPiece() override { selected = 0; }
    int selected = 0;
    TJobResult result;

private:
    const TLayoutTable& table_;
    const std::string& quantity_;
};

// The settings a first start stores, read once as the batch reads them.
const TJobSettings& Settings()
{
    static const TJobSettings settings = [] {
        TSettingsFile file = TSettingsFile::InMemory(DefaultSettingsText());
        return ReadJobSettings(file);
    }();
    return settings;
}

TBatchResult RunJob(TJobInput job)
{
    TBatchResult result;
    if (const std::string why = JobTextFault(job); !why.empty()) {
        Check(why.find(':') != std::string::npos, "a refusal names no field");
        result.status = "error";
        result.message = why;
        return result;
    }
    if (const std::string faults = InputFaults(job); !faults.empty()) {
        result.status = "faults";
        return result;
    }
    TLayoutTable table;
    Selection sel(table, job.quantity);
    try {
        CalculateJob(table, job, Settings(), sel);
    } catch (const std::exception& e) {
        result.status = "error";
        result.message = e.what();
        return result;
    }
    result.block = sel.selected;
    result.status = sel.selected ? "ok" : "no-block";
    if (sel.selected)
        Check(!sel.result.numberUp.empty() && sel.result.numberUp[0] != '-',
              "a selected block without pieces");
    return result;
}

struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::FILE* sink = std::fopen("/dev/null", "wb");
    // The first byte picks the options, the rest is the file.
    TBatchOptions options;
    if (size > 0) {
        options.json = data[0] & 1;
        options.oneCut = data[0] & 2;
        options.grain = TJobGrain((data[0] >> 2) % 3);
        ++data, --size;
    }
    std::unique_ptr<std::FILE, Closer> in(fmemopen(const_cast<uint8_t*>(data), size, "rb"));
    if (!in)
        return 0;
    size_t jobs = 0;
    try {
        const TBatchSummary summary =
            RunBatchStream(in.get(), "input", sink, options, [&](const TJobInput& job, std::string* json) {
                ++jobs;
                Check(job.width.size() <= 256 && job.height.size() <= 256 && job.quantity.size() <= 256,
                      "a job column past its limit reached the calculation");
                if (json)
                    *json = "{}";
                return RunJob(job);
            });
        Check(summary.failed <= summary.rows && jobs <= summary.rows, "more rows counted than read");
    } catch (const EBatchError& e) {
        Check(e.exitCode == 3 || e.exitCode == 64 || e.exitCode == 65, "an unknown exit code");
        Check(!e.message.empty(), "an error without a message");
    }
    return 0;
}
