// The options dialog: sheet series, calculation targets, gripper margins,
// trim-mark width, passes ceiling and the skin of the main window.
#pragma once

#include "options/Skin.h"
#include "platform/Controls.h"
#include "platform/SecondaryWindow.h"
#include "settings/OptionSettings.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <array>
#include <functional>

namespace pel {
class TColorBox;
}
class TGrainPage;
class TOrderPage;
class TQuotePage;

// The sheet table lives with the other option defaults in the core.
using pel::kSheetDefaults;

// What Apply hands back to the window that opened the dialog, each at the
// moment Apply has taken it, so an error part-way leaves that window
// showing what was stored.
struct TOptionsApplied {
    // Series 2 to 4: whether it has a name (one without takes no part).
    std::function<void(int series, bool named)> seriesNamed;
    // The four series names as stored.
    std::function<void(const std::array<QString, 4>& names)> seriesNames;
    std::function<void(const pel::TSkinSettings& skin)> skin;
};

class TF_opt : public pel::TSecondaryWindow {
    Q_OBJECT
public:
    explicit TF_opt(QWidget* owner);
    ~TF_opt() override;

    // Field rules.
    bool EditKeyPress(QLineEdit* sender, QChar key); // false: the key is discarded
    void Edit1Exit(QObject* sender);
    void Edit2Exit(QObject* sender);
    void EditExit(QObject* sender);
    void Edit26Exit(QObject* sender);
    void PageControl1Changing();

    // Default buttons.
    void Button1Click();
    void Button8Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button2Click();

    // Picture files of the skin.
    void Button6Click();
    void Button7Click();

    // Every page from the settings as stored, with the dialog's own
    // defaults where a key is missing.
    void Load(pel::TSettingsFile& ini);
    void BitBtn1Click(); // Apply
    void SetApplied(TOptionsApplied applied) { applied_ = std::move(applied); }
    // The values Apply writes, as the controls hold them.
    pel::TOptionValues Values() const;
    void Image2Click(); // Close

    // Title bar: dragging, the close picture and its pressed look.

    QTabWidget* PageControl1;

    // Page 1: name, short side, long side, area per series.
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit15;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QLineEdit* Edit16;
    QLineEdit* Edit7;
    QLineEdit* Edit8;
    QLineEdit* Edit9;
    QLineEdit* Edit27;
    QLineEdit* Edit10;
    QLineEdit* Edit11;
    QLineEdit* Edit12;
    QLineEdit* Edit28;
    QPushButton* Button1;

    // Page 2: names of the series and the sixteen targets.
    QLineEdit* Edit29;
    QLineEdit* Edit30;
    QLineEdit* Edit31;
    QLineEdit* Edit32;
    std::array<QCheckBox*, 16> CheckBoxes{}; // CheckBox1..CheckBox16
    QPushButton* Button8;

    // Page 3: gripper, gripper tail and gripper side of rows 1..4.
    QLineEdit* Edit17;
    QLineEdit* Edit18;
    QLineEdit* Edit19;
    QLineEdit* Edit20;
    QLineEdit* Edit21;
    QLineEdit* Edit22;
    QLineEdit* Edit23;
    QLineEdit* Edit24;
    std::array<QToolButton*, 8> SpeedButtons{}; // SpeedButton1..SpeedButton8
    QPushButton* Button3;

    // Page 4.
    QLineEdit* Edit25;
    QPushButton* Button4;

    // Page 5.
    QLineEdit* Edit26;
    QPushButton* Button5;

    // Pages "紙目" and "見積", each built in a file of its own.
    TGrainPage* GrainPage;
    TOrderPage* OrderPage;
    // Page "見積条件": presses, cutting, extras, tax and the 見積書's lines.
    TQuotePage* QuotePage;

    // Page 6: the skin.
    QPushButton* Button6;
    QLineEdit* Edit13;
    QPushButton* Button7;
    QLineEdit* Edit14;
    pel::TColorBox* ColorBox1;
    pel::TColorBox* ColorBox2;
    QPlainTextEdit* Memo1;
    QPushButton* Button2;

    // Bottom bar.
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // Row n (1..4) of page 1 and page 3.
    QLineEdit* NameField(int n) const;
    QLineEdit* ShortField(int n) const;
    QLineEdit* LongField(int n) const;
    QLineEdit* AreaField(int n) const;
    // Row n's name and sides as the fields hold them.
    pel::TOptionValues::Sheet Sheet(int n) const;
    QLineEdit* GripperField(int n) const;     // KuwaeF
    QLineEdit* GripperTailField(int n) const; // KuwaeB
    QCheckBox* CheckBox(int k) const { return CheckBoxes[k - 1]; }
    QToolButton* SpeedButton(int i) const { return SpeedButtons[i - 1]; }
    // Presses "長辺" (long) or "短辺" of row n; the other of the pair goes up.
    void SetGripperSide(int n, bool longSide);
    bool GripperSideLong(int n) const;

private:
    TOptionsApplied applied_;
    void ShowValues(const pel::TOptionValues& values);
    // Apply refused a field: its page and the field in view, the message.
    void Refuse(QWidget* page, QLineEdit* field, const QString& message);
    QWidget* BuildSheetsPage();
    QWidget* BuildTargetsPage();
    QWidget* BuildGripperPage();
    QWidget* BuildTrimMarkPage();
    QWidget* BuildCeilingPage();
    QWidget* BuildSkinPage();
    void BuildBottomBar();
    void WireRules();
    void FocusChanged(QWidget* old, QWidget* now);
    void RefocusName();

    std::array<QLineEdit*, 18> numericFields_{};
    QObject* keyFilter_ = nullptr; // the one key filter of the numeric fields
    bool refocusing_ = false;
    QMetaObject::Connection focusLink_;
};
