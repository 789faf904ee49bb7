// The Calculate command without windows on arbitrary job texts and
// arbitrary settings values (negatives, zeros, the ends of the 32-bit
// range, text that is no number): the outcome is a selected block, the
// no-block report, or one of the error kinds, never a crash or undefined
// arithmetic.
#include "FuzzSupport.h"

#include "base/Convert.h"
#include "base/Errors.h"
#include "calc/grid/Selection.h"
#include "calc/job/Job.h"
#include "settings/IniEngine.h"

#include <climits>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

namespace {

using namespace pel;
using fuzz::Check;

// What the details window does: the one selection sequence.
class RecordingSelection : public IBlockSelection {
public:
    RecordingSelection(const TLayoutTable& table, const std::string& quantity)
        : table_(table), quantity_(quantity)
    {
    }

    void SelectRecommended(int block) override
    {
        ++calls;
        Check(block >= 1 && block <= kBlockCount, "selected block out of range");
        selected = block;
        SelectBlockResult(table_, block, "A", quantity_, result);
    }

    void NoBlockTakesAPiece() override
    {
        ++calls;
        noBlock = true;
    }

    int calls = 0;
    int selected = 0;
    bool noBlock = false;
    TJobResult result;

private:
    const TLayoutTable& table_;
    std::string quantity_;
};

const int32_t kEdges[] = {0,     1,      -1,    2,       3,       4,           5,
                          12,    788,    1091,  INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1,
                          46341, -46341, 65536, 1 << 30, 3000,    100000};

std::string Number(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return IntToStr(in.PickValueInArray(kEdges));
    case 1:
        return IntToStr(in.ConsumeIntegral<int32_t>());
    case 2:
        return std::to_string(in.ConsumeIntegralInRange(1, 2000));
    default:
        return in.ConsumeRandomLengthString(14);
    }
}

// A job field: usually digits as the key filter lets through, sometimes
// anything that pasting could bring.
std::string Field(FuzzedDataProvider& in)
{
    return in.ConsumeBool() ? Number(in) : in.ConsumeRandomLengthString(12);
}

const char* const kLines[] = {"\r・仕上げサイズが未入力です", "\r・仕上げサイズか印刷枚数に0[ゼロ]があります",
                              "\r・印刷枚数が未入力です", "\r・判が未選択です"};

// The fault text is some of the four lines, each once, in their order.
void CheckFaultText(const std::string& faults)
{
    std::size_t pos = 0;
    for (const char* line : kLines) {
        const std::string l(line);
        if (faults.compare(pos, l.size(), l) == 0)
            pos += l.size();
    }
    Check(pos == faults.size(), "the fault text holds an unknown line");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = fuzz::ScratchDir() + "/Pelminar.ini";
    FuzzedDataProvider in(data, size);

    TJobInput job;
    job.width = Field(in);
    job.height = Field(in);
    job.quantity = Field(in);
    job.oneCut = in.ConsumeBool();
    for (bool& ticked : job.seriesTicked)
        ticked = in.ConsumeBool();

    // Every key the calculation reads: missing, or any value.
    std::string file;
    auto put = [&](const char* section, const std::string& key) {
        if (in.ConsumeIntegralInRange(0, 5) != 0)
            file = ini::WriteValue(file, section, key, Number(in));
    };
    put("Other", "tonbo");
    put("Other", "tooshi");
    for (int n = 1; n <= 4; ++n)
        for (const char* section : {"Ssize", "Lsize", "KuwaeF", "KuwaeB", "KuwaeHen"})
            put(section, std::to_string(n));
    for (int k = 1; k <= 16; ++k)
        put("Check2", std::to_string(k));
    fuzz::WriteFile(path, file);

    const std::string faults = InputFaults(job);
    CheckFaultText(faults);
    if (!faults.empty())
        return 0;

    TLayoutTable table;
    RecordingSelection selection(table, job.quantity);
    try {
        RunCalculate(table, job, path, selection);
        Check(selection.calls == 1, "the recommendation neither selected nor reported");
        if (selection.noBlock)
            for (int b = 1; b <= kBlockCount; ++b)
                Check(table.IsEmpty(b) || table.BlockNumberUp(b) == 0,
                      "no block reported beside a number-up");
    } catch (const EConvertError&) {
    } catch (const ETooLarge&) {
    } catch (const EDivByZero&) {
    } catch (const EZeroDivide&) {
    } catch (const EIntOverflow&) {
    }
    Check(selection.calls <= 1, "more than one selection");
    return 0;
}
