// The Calculate and Details commands.
#include "app/TF_main.h"

void TF_main::BitBtn4Click() {}

void TF_main::BitBtn5Click() {}
