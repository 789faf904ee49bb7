// The settings files the quote's benchmarks read: the default sheets with
// paper prices, and the quote's own sections as the options dialog and the
// quote window store them.
#pragma once

#include <cstdint>
#include <string>

#include "calc/costing/PaperOrder.h"
#include "calc/costing/Quote.h"
#include "settings/OptionSettings.h"
#include "settings/SettingsFile.h"

namespace pel::bench {

// kind -1: no section of the quote at all (a file as it was before the
// quote); 0: the quote's sections stored empty (nothing beyond the paper);
// 1: three presses, a cut charge and 白紙断ち, 4/0; 2: the same, 4/4 and the
// cheaper of 表裏別版 and 打ち返し (the turn weighed).
inline std::string QuoteSettingsText(int64_t kind)
{
    TSettingsFile file = TSettingsFile::InMemory(DefaultSettingsText());
    WriteOrderTexts(file, {{"70", "70", "70", "70"}, {"180", "180", "180", "180"}, "100", "1"});
    if (kind < 0)
        return file.Bytes();
    TQuoteSettings quote;
    if (kind >= 1) {
        quote.presses = {{"全判機", 1100, 800, 5000, 12000, 2500, 30, 20000},
                         {"菊半機", 660, 520, 2500, 6000, 1200, 20, 9000},
                         {"四裁機", 560, 420, 1800, 4000, 900, 15, 6000}};
        quote.cutBase = 1500;
        quote.cutPerCut = 20;
        quote.blankCutPer1000 = 800;
    }
    WriteQuoteSettings(file, quote);
    TQuoteJob job;
    job.coloursBack = kind == 2 ? 4 : 0;
    job.twoSided = TTwoSided::Cheaper;
    StoreQuoteJob(file, job);
    return file.Bytes();
}

} // namespace pel::bench
