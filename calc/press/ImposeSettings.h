// The imposition's settings: the shop's ("Impose" section) and the back's
// head kept with the job's quote inputs. Qt-free.
#pragma once

#include "calc/press/Imposition.h"

namespace pel {

class TSettingsFile;

TImposeSettings ReadImposeSettings(TSettingsFile& settings);

void WriteImposeSettings(TSettingsFile& settings, const TImposeSettings& impose);

// The back's head, a job input stored with the job's quote inputs
// ("QuoteJob" backHead: head, foot, left, right); 天天 where missing.
TBackHead ReadBackHead(TSettingsFile& settings);

void StoreBackHead(TSettingsFile& settings, TBackHead head);

} // namespace pel
