// The Options command: the dialog is filled from the settings file with its
// own defaults, shown modally and released when it closes.
#include "app/TF_main.h"

#include "app/Skin.h"
#include "base/Convert.h"
#include "options/ColorBox.h"
#include "options/Colours.h"
#include "options/GrainPage.h"
#include "options/OrderPage.h"
#include "options/QuotePage.h"
#include "options/TF_opt.h"
#include "platform/Dialogs.h"
#include "base/Paths.h"
#include "settings/SettingsFile.h"

#include <memory>

namespace {

QString Text(pel::TSettingsFile& ini, const char* section, int key, const char* def)
{
    return QString::fromStdString(ini.ReadText(section, std::to_string(key), def));
}

void LoadOptions(TF_opt& F_opt, pel::TSettingsFile& ini)
{
    for (int n = 1; n <= 4; ++n) {
        F_opt.NameField(n)->setText(Text(ini, "Youshi", n, kSheetDefaults[n - 1].name));
        F_opt.ShortField(n)->setText(Text(ini, "Ssize", n, kSheetDefaults[n - 1].shortSide));
        F_opt.LongField(n)->setText(Text(ini, "Lsize", n, kSheetDefaults[n - 1].longSide));
    }
    // A stored side that is no number (an empty one too) leaves its area
    // empty: the dialog still opens, so the row can be mended.
    for (int n = 1; n <= 4; ++n) {
        const auto s = pel::TryStrToInt(F_opt.ShortField(n)->text().toStdString());
        const auto l = pel::TryStrToInt(F_opt.LongField(n)->text().toStdString());
        if (s && l)
            F_opt.SetAreaFromSides(n);
        else
            F_opt.AreaField(n)->clear();
    }
    // A missing target counts as ticked, as the calculation treats it, so an
    // Apply that leaves this page alone keeps what the calculation did.
    for (int k = 1; k <= 16; ++k) {
        const std::string key = std::to_string(k);
        F_opt.CheckBox(k)->setChecked(!ini.HasKey("Check2", key) || ini.ReadFlag("Check2", key, false));
    }
    for (int n = 1; n <= 4; ++n)
        F_opt.GripperField(n)->setText(Text(ini, "KuwaeF", n, "12"));
    for (int n = 1; n <= 4; ++n)
        F_opt.GripperTailField(n)->setText(Text(ini, "KuwaeB", n, "5"));
    for (int n = 1; n <= 4; ++n)
        F_opt.SetGripperSide(n, ini.ReadFlag("KuwaeHen", std::to_string(n), true));
    F_opt.Edit25->setText(QString::number(ini.ReadNumber("Other", "Tonbo", 3)));
    F_opt.Edit26->setText(QString::number(ini.ReadNumber("Other", "tooshi", 2000)));
    F_opt.Edit13->setText(QString::fromStdString(ini.ReadText("Form", "title", "")));
    F_opt.Edit14->setText(QString::fromStdString(ini.ReadText("Form", "Body", "")));
    F_opt.ColorBox1->SetSelected(ini.ReadNumber("Form", "moji", pel::kBlue));
    F_opt.ColorBox2->SetSelected(ini.ReadNumber("Form", "mojiback", pel::kYellow));
    F_opt.GrainPage->Load(ini);
    F_opt.OrderPage->Load(ini);
    F_opt.QuotePage->Load(ini);
}

} // namespace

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
        LoadOptions(*F_opt, ini);
    }
    pel::ShowModal(*F_opt);
}
