/*
 * Moves the quote's shop settings and per-job inputs between TQuoteSettings/TQuoteJob and the
 * settings file, in the sections Press1..Press8, Quote and QuoteJob. Each read falls back to the
 * field's default when a key is missing or unusable. Each write stores text the matching read
 * accepts: whole numbers as digits, tenths as one-decimal text, and the enums as words. The word
 * tables serve both directions, so a stored word stands for its index in the table.
 * QuotesBeyondPaper then tells from the read settings whether a quote adds anything to the paper
 * order.
 */
#include "calc/Quote.h"

#include "base/Errors.h"
#include "settings/SettingsFile.h"

namespace pel {

namespace {

// Amounts, sizes and sheets are stored as the digits the options page
// takes; tenths (連量 limits, the tax rate) as one-decimal texts like the
// Mitsumori section's. A missing or invalid text gives the default.
int64_t ReadWhole(TSettingsFile& settings, const std::string& section, const std::string& key, int64_t def)
{
    return ParseOrderNumber(settings.ReadText(section, key, ""), 0).value_or(def);
}

int64_t ReadTenths(TSettingsFile& settings, const std::string& section, const std::string& key, int64_t def)
{
    // The second argument lets one decimal through, so a stored "69.5" reads as 695 tenths,
    // matching what TenthsText writes.
    return ParseOrderNumber(settings.ReadText(section, key, ""), 1).value_or(def);
}

void WriteWhole(TSettingsFile& settings, const std::string& section, const std::string& key, int64_t value)
{
    settings.WriteText(section, key, std::to_string(value));
}

// "10" for 100 tenths, "69.5" for 695: what a user would type.
std::string TenthsText(int64_t tenths)
{
    // For 100, 100 % 10 is 0 and the text is "10" with no ".0"; for 695 the remainder is 5, so
    // WeightText gives the decimal form.
    return tenths % 10 == 0 ? std::to_string(tenths / 10) : WeightText(tenths);
}

// Each table's order must match its enum's enumerators, because values are cast to and from the
// index; reordering either one changes what the stored words mean.
const char* const kTaxRoundingKeys[] = {"down", "halfup", "up"};
const char* const kTwoSidedKeys[] = {"sheetwise", "turn", "cheaper"};

int ReadColours(TSettingsFile& settings, const std::string& key, int def)
{
    const auto value = ParseOrderNumber(settings.ReadText("QuoteJob", key, ""), 0);
    // A count above kMaxColours falls back to the default instead of being clamped: a stored "9"
    // for front gives 4.
    return value && *value <= kMaxColours ? static_cast<int>(*value) : def;
}

} // namespace

std::string PressSection(int n)
{
    return "Press" + std::to_string(n);
}

TQuoteSettings ReadQuoteSettings(TSettingsFile& settings)
{
    TQuoteSettings q;
    // Only named sections are kept, in section order, so a gap closes up. With Press2 empty and
    // Press3 named, Press3 becomes the second entry, and the next write moves it into Press2.
    for (int n = 1; n <= kPressCount; ++n) {
        const std::string section = PressSection(n);
        TPress p;
        p.name = settings.ReadText(section, "name", "");
        if (p.name.empty())
            continue;
        p.maxWidth = static_cast<int32_t>(ReadWhole(settings, section, "width", 0));
        p.maxHeight = static_cast<int32_t>(ReadWhole(settings, section, "height", 0));
        p.platePrice = ReadWhole(settings, section, "plate", 0);
        p.baseCharge = ReadWhole(settings, section, "base", 0);
        p.runCharge = ReadWhole(settings, section, "run", 0);
        p.spoilage = ReadWhole(settings, section, "spoilage", 0);
        p.minimumCharge = ReadWhole(settings, section, "minimum", 0);
        q.presses.push_back(p);
    }
    const std::string s = "Quote";
    q.spotSurcharge = ReadWhole(settings, s, "spot", 0);
    q.cutBase = ReadWhole(settings, s, "cutBase", 0);
    q.cutPerCut = ReadWhole(settings, s, "cutPerCut", 0);
    // A stored 0 or negative count is put back to 500, so liftSheets keeps its at-least-1 rule
    // even when the file says otherwise.
    q.liftSheets = ReadWhole(settings, s, "liftSheets", 500);
    if (q.liftSheets < 1)
        q.liftSheets = 500;
    q.blankCutPer1000 = ReadWhole(settings, s, "blankCut", 0);
    q.lightLimit = ReadTenths(settings, s, "lightLimit", 0);
    q.lightSurcharge = ReadWhole(settings, s, "lightSurcharge", 0);
    q.heavyLimit = ReadTenths(settings, s, "heavyLimit", 0);
    q.heavySurcharge = ReadWhole(settings, s, "heavySurcharge", 0);
    for (int i = 0; i < kExtraLineCount; ++i) {
        q.extras[i].text = settings.ReadText(s, "extra" + std::to_string(i + 1), "");
        q.extras[i].yen = ReadWhole(settings, s, "extraYen" + std::to_string(i + 1), 0);
    }
    // A missing rate gives 100 tenths of a percent, which is 10 %.
    q.taxRate = ReadTenths(settings, s, "taxRate", 100);
    const std::string rounding = settings.ReadText(s, "taxRounding", "");
    // Matching compares whole words, so an unknown or missing word leaves the default Down.
    for (int i = 0; i < 3; ++i)
        if (rounding == kTaxRoundingKeys[i])
            q.taxRounding = static_cast<TTaxRounding>(i);
    q.shop = settings.ReadText(s, "shop", "");
    q.staff = settings.ReadText(s, "staff", "");
    q.validity = settings.ReadText(s, "validity", "");
    q.payment = settings.ReadText(s, "payment", "");
    return q;
}

void WriteQuoteSettings(TSettingsFile& settings, const TQuoteSettings& quote)
{
    // Every press section is written, so a press taken off the list
    // leaves an empty name behind and reads as not listed.
    for (int n = 1; n <= kPressCount; ++n) {
        const std::string section = PressSection(n);
        // Sections past the end of the list get a default TPress, so they are written with an
        // empty name and zeros.
        const TPress p = n <= static_cast<int>(quote.presses.size()) ? quote.presses[n - 1] : TPress{};
        settings.WriteText(section, "name", p.name);
        WriteWhole(settings, section, "width", p.maxWidth);
        WriteWhole(settings, section, "height", p.maxHeight);
        WriteWhole(settings, section, "plate", p.platePrice);
        WriteWhole(settings, section, "base", p.baseCharge);
        WriteWhole(settings, section, "run", p.runCharge);
        WriteWhole(settings, section, "spoilage", p.spoilage);
        WriteWhole(settings, section, "minimum", p.minimumCharge);
    }
    const std::string s = "Quote";
    WriteWhole(settings, s, "spot", quote.spotSurcharge);
    WriteWhole(settings, s, "cutBase", quote.cutBase);
    WriteWhole(settings, s, "cutPerCut", quote.cutPerCut);
    WriteWhole(settings, s, "liftSheets", quote.liftSheets);
    WriteWhole(settings, s, "blankCut", quote.blankCutPer1000);
    settings.WriteText(s, "lightLimit", TenthsText(quote.lightLimit));
    WriteWhole(settings, s, "lightSurcharge", quote.lightSurcharge);
    settings.WriteText(s, "heavyLimit", TenthsText(quote.heavyLimit));
    WriteWhole(settings, s, "heavySurcharge", quote.heavySurcharge);
    for (int i = 0; i < kExtraLineCount; ++i) {
        settings.WriteText(s, "extra" + std::to_string(i + 1), quote.extras[i].text);
        WriteWhole(settings, s, "extraYen" + std::to_string(i + 1), quote.extras[i].yen);
    }
    settings.WriteText(s, "taxRate", TenthsText(quote.taxRate));
    // The enum's value indexes the word table directly, so it must be one of the three
    // enumerators.
    settings.WriteText(s, "taxRounding", kTaxRoundingKeys[static_cast<int>(quote.taxRounding)]);
    settings.WriteText(s, "shop", quote.shop);
    settings.WriteText(s, "staff", quote.staff);
    settings.WriteText(s, "validity", quote.validity);
    settings.WriteText(s, "payment", quote.payment);
}

TQuoteJob ReadQuoteJob(TSettingsFile& settings)
{
    TQuoteJob job;
    job.coloursFront = ReadColours(settings, "front", 4);
    job.coloursBack = ReadColours(settings, "back", 0);
    job.spotFront = ReadColours(settings, "spotFront", 0);
    job.spotBack = ReadColours(settings, "spotBack", 0);
    // As with taxRounding, an unknown word leaves the default Cheaper.
    const std::string twoSided = settings.ReadText("QuoteJob", "twoSided", "");
    for (int i = 0; i < 3; ++i)
        if (twoSided == kTwoSidedKeys[i])
            job.twoSided = static_cast<TTwoSided>(i);
    job.number = settings.ReadText("QuoteJob", "number", "");
    job.customer = settings.ReadText("QuoteJob", "customer", "");
    job.title = settings.ReadText("QuoteJob", "title", "");
    job.delivery = settings.ReadText("QuoteJob", "delivery", "");
    return job;
}

void StoreQuoteJob(TSettingsFile& settings, const TQuoteJob& job)
{
    WriteWhole(settings, "QuoteJob", "front", job.coloursFront);
    WriteWhole(settings, "QuoteJob", "back", job.coloursBack);
    WriteWhole(settings, "QuoteJob", "spotFront", job.spotFront);
    WriteWhole(settings, "QuoteJob", "spotBack", job.spotBack);
    // This goes through the same word table that ReadQuoteJob matches against, so the stored word
    // reads back as the same value.
    settings.WriteText("QuoteJob", "twoSided", TwoSidedText(job.twoSided));
    settings.WriteText("QuoteJob", "number", job.number);
    settings.WriteText("QuoteJob", "customer", job.customer);
    settings.WriteText("QuoteJob", "title", job.title);
    settings.WriteText("QuoteJob", "delivery", job.delivery);
}

const char* TwoSidedText(TTwoSided twoSided)
{
    return kTwoSidedKeys[static_cast<int>(twoSided)];
}

const char* TaxRoundingText(TTaxRounding rounding)
{
    return kTaxRoundingKeys[static_cast<int>(rounding)];
}

bool QuotesBeyondPaper(const TQuoteSettings& quote)
{
    // Any listed press counts, even one with all prices at zero.
    if (!quote.presses.empty())
        return true;
    if (quote.spotSurcharge != 0 || quote.cutBase != 0 || quote.cutPerCut != 0 || quote.blankCutPer1000 != 0)
        return true;
    // A weight limit counts only together with its surcharge; a limit with a 0 surcharge, or a
    // surcharge with no limit, adds nothing.
    if ((quote.lightLimit != 0 && quote.lightSurcharge != 0) ||
        (quote.heavyLimit != 0 && quote.heavySurcharge != 0))
        return true;
    // An extra line needs both text and a nonzero amount; a line with text but 0 yen does not
    // count.
    for (const auto& e : quote.extras)
        if (!e.text.empty() && e.yen != 0)
            return true;
    return false;
}

} // namespace pel
