/*
 * Reads the shop's imposition settings from the "Impose" section of a settings file and writes
 * them back, and keeps the back's head as text under "QuoteJob" by way of one shared key table.
 */
#include "calc/press/ImposeSettings.h"

#include "settings/SettingsFile.h"

namespace pel {

namespace {
// A key's index is the TBackHead value it stands for, both when read and when stored, so this
// order must follow that enum.
constexpr const char* kBackHeadKeys[] = {"head", "foot", "left", "right"};
} // namespace

TImposeSettings ReadImposeSettings(TSettingsFile& settings)
{
    TImposeSettings s;
    const int32_t bar = settings.ReadNumber("Impose", "ColourBar", 0);
    // 1 is Left, 2 is Right, and any other stored number is Tail.
    s.bar = bar == 1 ? TBarSide::Left : bar == 2 ? TBarSide::Right : TBarSide::Tail;
    const int32_t bite = settings.ReadNumber("Impose", "Bite", s.bite);
    // A value outside 0..100, say 150, leaves the default bite in place.
    if (bite >= 0 && bite <= 100)
        s.bite = bite;
    return s;
}

void WriteImposeSettings(TSettingsFile& settings, const TImposeSettings& impose)
{
    settings.WriteNumber("Impose", "ColourBar",
                         impose.bar == TBarSide::Left    ? 1
                         : impose.bar == TBarSide::Right ? 2
                                                         : 0);
    settings.WriteNumber("Impose", "Bite", impose.bite);
}

TBackHead ReadBackHead(TSettingsFile& settings)
{
    const std::string text = settings.ReadText("QuoteJob", "backHead", "");
    for (int i = 0; i < 4; ++i)
        if (text == kBackHeadKeys[i])
            return static_cast<TBackHead>(i);
    // Missing or unknown text is read as HeadToHead.
    return TBackHead::HeadToHead;
}

void StoreBackHead(TSettingsFile& settings, TBackHead head)
{
    settings.WriteText("QuoteJob", "backHead", kBackHeadKeys[static_cast<int>(head)]);
}

} // namespace pel
