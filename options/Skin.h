// The skin of the main window: two pictures and the section captions' colours.
#pragma once

#include "options/Colours.h"

#include <QString>
#include <cstdint>

class TF_main;

namespace pel {

struct TSkinSettings {
    QString titlePath;
    QString bodyPath;
    int32_t textColour = kBlue;
    int32_t backColour = kYellow;
};

// Empty path: clear the picture; existing file: load it; otherwise keep what
// is shown. Then the background colour, then the text colour, of Label10,
// Label11 and Label13. A picture that does not load raises EInvalidGraphic
// and skips the rest.
void ApplySkin(TF_main& form, const TSkinSettings& skin);

} // namespace pel
