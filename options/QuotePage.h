// The options page "見積条件": the shop's presses, the cutting, surcharges,
// extra lines and tax of a quote, and the 見積書's own lines, on four
// inner pages (the dialog's tab bar has no room for four more tabs).
#pragma once

#include "calc/costing/Quote.h"
#include "settings/SettingsFile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>
#include <array>

class TQuotePage : public QWidget {
    Q_OBJECT
public:
    // keyFilter sees the number fields' key presses (the dialog, whose key
    // filter asks EditKeyPress of this page).
    explicit TQuotePage(QObject* keyFilter);

    void Load(pel::TSettingsFile& ini);
    void Save(pel::TSettingsFile& ini) const;
    // The settings as the fields hold them: an empty number field is its
    // default, a press without a name is not listed.
    pel::TQuoteSettings Settings() const;
    void Show(const pel::TQuoteSettings& quote);

    bool Owns(const QLineEdit* field) const;
    bool EditKeyPress(QLineEdit* field, QChar key);
    // The first number field whose text the key rule would not let through
    // whole (pasted text), nullptr when none; shown with its inner page and
    // press. And the message that refuses it.
    QLineEdit* FirstRefusedField();
    QString RefusalText(const QLineEdit* field) const;

    // The press shown, 1..8.
    void ShowPress(int n);
    int ShownPress() const { return Stack->currentIndex() + 1; }

    void PressDefaultClick(); // every press empty
    void CostDefaultClick();  // spot, cutting, 白紙断ち and weight at their defaults
    void TaxDefaultClick();   // extra lines empty, tax 10 % 切り捨て
    void SheetDefaultClick(); // the 見積書's lines empty

    QTabWidget* Pages; // "QuotePages"

    // Press n (1..8) on page "印刷機".
    std::array<QToolButton*, pel::kPressCount> PressButtons{}; // "PressButton1".."8"
    QStackedWidget* Stack;                                     // "PressStack"
    std::array<QLineEdit*, pel::kPressCount> PressNames{};     // "PressName1".."8"
    std::array<QLineEdit*, pel::kPressCount> PressWidths{};    // "PressWidth1".."8", mm
    std::array<QLineEdit*, pel::kPressCount> PressHeights{};   // "PressHeight1".."8", mm
    std::array<QLineEdit*, pel::kPressCount> PlatePrices{};    // "PlatePrice1".."8"
    std::array<QLineEdit*, pel::kPressCount> BaseCharges{};    // "BaseCharge1".."8"
    std::array<QLineEdit*, pel::kPressCount> RunCharges{};     // "RunCharge1".."8"
    std::array<QLineEdit*, pel::kPressCount> Spoilages{};      // "Spoilage1".."8", sheets
    std::array<QLineEdit*, pel::kPressCount> MinimumCharges{}; // "MinimumCharge1".."8"
    QPushButton* PressDefaultButton;

    // Page "加工".
    QLineEdit* SpotSurchargeEdit;
    QLineEdit* CutBaseEdit;
    QLineEdit* CutPerCutEdit;
    QLineEdit* LiftSheetsEdit;
    QLineEdit* BlankCutEdit;
    QLineEdit* LightLimitEdit; // kg, one decimal
    QLineEdit* LightSurchargeEdit;
    QLineEdit* HeavyLimitEdit; // kg, one decimal
    QLineEdit* HeavySurchargeEdit;
    QPushButton* CostDefaultButton;

    // Page "追加・税".
    std::array<QLineEdit*, pel::kExtraLineCount> ExtraTexts{}; // "ExtraText1".."5"
    std::array<QLineEdit*, pel::kExtraLineCount> ExtraYens{};  // "ExtraYen1".."5"
    QLineEdit* TaxRateEdit;                                    // percent, one decimal
    QComboBox* TaxRoundingBox;                                 // 切り捨て, 四捨五入, 切り上げ
    QPushButton* TaxDefaultButton;

    // Page "見積書".
    QLineEdit* ShopEdit;
    QLineEdit* StaffEdit;
    QLineEdit* ValidityEdit;
    QLineEdit* PaymentEdit;
    QPushButton* SheetDefaultButton;

private:
    QWidget* BuildPressPage(QObject* keyFilter);
    QWidget* BuildCostPage(QObject* keyFilter);
    QWidget* BuildTaxPage(QObject* keyFilter);
    QWidget* BuildSheetPage();
    int DecimalsOf(const QLineEdit* field) const;
    std::vector<QLineEdit*> NumberFields() const;
};
