// Opening the options dialog through the main window and reading back what
// Apply stored.
#pragma once

#include "UiFixture.h"
#include "platform/ChooseDialogs.h"
#include "options/ColorBox.h"
#include "options/TF_opt.h"
#include "settings/SettingsFile.h"

#include <QApplication>
#include <QTest>
#include <functional>

class OptionsTest : public UiFixture {
protected:
    void TearDown() override
    {
        pel::SetOpenPictureHook(nullptr);
        pel::SetColourDialogHook(nullptr);
        UiFixture::TearDown();
    }

    // Clicks the main window's Option button; the script runs while the
    // dialog is "shown". Returns whether the dialog was shown at all.
    bool OpenOptions(const std::function<void(TF_opt&)>& script)
    {
        bool shown = false;
        onModal = [&](QDialog& d) {
            shown = true;
            auto* opt = qobject_cast<TF_opt*>(&d);
            EXPECT_NE(opt, nullptr);
            if (opt)
                script(*opt);
            return int(QDialog::Rejected);
        };
        F_main->BitBtn2->click();
        onModal = nullptr;
        return shown;
    }

    // Focus and key tests need the dialog on screen and active.
    static void ShowActive(TF_opt& opt)
    {
        opt.show();
        opt.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&opt));
    }

    static void Apply(TF_opt& opt) { QTest::mouseClick(opt.BitBtn1, Qt::LeftButton); }

    std::string Stored(const std::string& section, const std::string& key)
    {
        pel::TSettingsFile ini(SettingsPath());
        return ini.ReadText(section, key, "<missing>");
    }
};
