// Windows colour numbers (red in the lowest byte; high byte 80 = a system
// colour) and their text form.
#pragma once

#include "settings/OptionSettings.h" // kBlue, kYellow

#include <QColor>
#include <QString>
#include <cstdint>
#include <vector>

namespace pel {

constexpr int32_t kSystemColourBit = static_cast<int32_t>(0x80000000u);

QColor ColourFromNumber(int32_t number);

// The colour number of a plain RGB colour (never a system colour).
int32_t NumberFromColour(const QColor& colour);

// The stored form: "$00" and the 32-bit pattern in upper-case hexadecimal,
// at least six digits, so a system colour gets eight.
QString ColourText(int32_t number);

bool IsSystemColour(int32_t number);

struct TNamedColour {
    const char* name; // without prefix
    int32_t number;
};

// The standard colours, the extended colours and the system colours, in
// that order.
const std::vector<TNamedColour>& NamedColours();

} // namespace pel
