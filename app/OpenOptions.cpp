// The Options command: the dialog is filled from the settings file (the
// core's readers, with the dialog's own defaults), shown modally and
// released when it closes.
#include "app/TF_main.h"

#include "app/Skin.h"
#include "base/Paths.h"
#include "options/TF_opt.h"
#include "platform/Dialogs.h"
#include "settings/SettingsFile.h"

#include <memory>

void TF_main::BitBtn2Click()
{
    BitBtnOff();
    auto F_opt = std::make_unique<TF_opt>(this);
    // What Apply stored, the main window applies to itself.
    TOptionsApplied applied;
    applied.seriesNamed = [this](int series, bool named) {
        QCheckBox* boxes[5] = {nullptr, CheckBox1, CheckBox3, CheckBox2, CheckBox4};
        if (!named)
            boxes[series]->setChecked(false);
        boxes[series]->setEnabled(named);
    };
    applied.seriesNames = [this](const std::array<QString, 4>& names) {
        pel::TLabel* labels[4] = {Label16, Label17, Label18, Label19};
        for (int n = 1; n <= 4; ++n)
            labels[n - 1]->setText(names[n - 1]);
    };
    applied.skin = [this](const pel::TSkinSettings& skin) { pel::ApplySkin(*this, skin); };
    F_opt->SetApplied(std::move(applied));
    {
        pel::TSettingsFile ini(pel::SettingsPath());
        F_opt->Load(ini);
    }
    pel::ShowModal(*F_opt);
}
