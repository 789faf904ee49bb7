/*
 * Reads and writes the job preferences through the settings file: the four series ticks under
 * Check, the trim radio pair under Radio and the grain through ReadJobGrain and StoreJobGrain.
 * Reading and storing use the same swap of series 2 and 3, so a stored set reads back unchanged.
 */
#include "calc/job/JobPreferences.h"

#include "settings/SettingsFile.h"

namespace pel {

namespace {

// The window's check boxes follow the keys Check1..4, but its boxes 2 and 3
// stand in the places of series 3 and 2.
const char* CheckKey(int series)
{
    // Series 2 reads key "3" and series 3 reads key "2"; the table is its own inverse.
    static const char* const keys[4] = {"1", "3", "2", "4"};
    return keys[series - 1];
}

} // namespace

TJobPreferences ReadJobPreferences(TSettingsFile& settings)
{
    TJobPreferences p;
    for (int series = 1; series <= 4; ++series)
        p.ticked[series - 1] = settings.ReadFlag("Check", CheckKey(series), true);
    const bool one = settings.ReadFlag("Radio", "1", true);
    const bool two = settings.ReadFlag("Radio", "2", true);
    // Radio 2 is tested first, so both keys set gives Two and only "1" set gives One; both default
    // to true, so a missing pair reads as Two.
    p.trim = two ? TTrimChoice::Two : one ? TTrimChoice::One : TTrimChoice::None;
    p.grain = ReadJobGrain(settings);
    return p;
}

void StoreJobPreferences(TSettingsFile& settings, const TJobPreferences& preferences)
{
    // Key 2 holds series 3's tick and key 3 holds series 2's, matching CheckKey.
    static const int seriesOfKey[4] = {1, 3, 2, 4};
    for (int key = 1; key <= 4; ++key)
        settings.WriteFlag("Check", std::to_string(key), preferences.ticked[seriesOfKey[key - 1] - 1]);
    settings.WriteFlag("Radio", "1", preferences.trim == TTrimChoice::One);
    settings.WriteFlag("Radio", "2", preferences.trim == TTrimChoice::Two);
    StoreJobGrain(settings, preferences.grain);
}

const char* TrimChoiceText(TTrimChoice trim)
{
    return trim == TTrimChoice::One ? "one" : trim == TTrimChoice::Two ? "two" : "none";
}

} // namespace pel
