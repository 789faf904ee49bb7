// Windows colour numbers (red in the lowest byte; high byte 80 = a system
// colour) and their text form.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

namespace pel {

QColor ColourFromNumber(int32_t number);

}  // namespace pel
