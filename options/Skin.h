// The skin of the main window as the options dialog holds it: two pictures
// and the section captions' colours. The main window applies it.
#pragma once

#include "options/Colours.h"

#include <QString>
#include <cstdint>

namespace pel {

struct TSkinSettings {
    QString titlePath;
    QString bodyPath;
    int32_t textColour = kBlue;
    int32_t backColour = kYellow;
};

} // namespace pel
