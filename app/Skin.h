// The main window's skin applied to it.
#pragma once

#include "options/Skin.h"

class TF_main;

namespace pel {

// Empty path: clear the picture; existing file: load it; otherwise keep what
// is shown. Then the background colour, then the text colour, of Label10,
// Label11 and Label13. A picture that does not load raises EInvalidGraphic
// and skips the rest.
void ApplySkin(TF_main& form, const TSkinSettings& skin);

} // namespace pel
