// The Options command.
#include "app/TF_main.h"

void TF_main::BitBtn2Click() {}
