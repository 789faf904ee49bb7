// Finding the print module: beside the program (a build folder, the
// archive) or in the program's installed library folder.
#pragma once

#include "layout/PrintRequest.h"

namespace pel {

// The module's file in the first of its places that holds one; empty
// when none does.
QString FindPrintModule();

// The module's entry point, loaded on the first call; throws the error
// the standard error box shows when the module cannot be loaded.
PrintEntry PrintModuleEntry();

// Tests: look for the module in this folder first (empty: only the
// program's own places); the next print looks again.
void SetPrintModuleFolder(const QString& folder);

} // namespace pel
