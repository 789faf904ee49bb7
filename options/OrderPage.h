// The options page "見積": ream weight and price of each sheet series and
// the job's spare sheets, for the paper order.
#pragma once

#include "calc/costing/OptionRules.h"
#include "calc/costing/PaperOrder.h"
#include "settings/SettingsFile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

class TOrderPage : public QWidget {
    Q_OBJECT
public:
    // nameOf(n) gives series n's name as page 1 holds it now. keyFilter is
    // the object that sees the fields' key presses (the dialog, whose key
    // filter asks EditKeyPress of this page).
    TOrderPage(std::function<QString(int)> nameOf, QObject* keyFilter);

    void Load(pel::TSettingsFile& ini);
    void Save(pel::TSettingsFile& ini) const;
    pel::TOrderTexts Texts() const;

    bool Owns(const QLineEdit* field) const;
    // The key filter of the fields: digits, one decimal point and one digit
    // after it where a decimal is allowed, nothing that would exceed the
    // largest value. false: the key is discarded after the message.
    bool EditKeyPress(QLineEdit* field, QChar key);

    void OrderDefaultClick(); // every field empty

    // The field an Apply refusal names: "ream1".."ream4", "price1".."price4",
    // "spares", "spareRate"; nullptr for any other name.
    QLineEdit* Field(const std::string& name) const;
    // The field's rule: whole yen and sheets, or one decimal.
    pel::TOptionField FieldKind(const QLineEdit* field) const;

    std::array<QLineEdit*, 4> ReamWeightEdits{}; // "ReamWeightEdit1".."4", kg per 1000 sheets
    std::array<QLineEdit*, 4> PriceEdits{};      // "PriceEdit1".."4", yen per kg
    QLineEdit* SpareSheetsEdit;
    QLineEdit* SpareRateEdit;
    QPushButton* OrderDefaultButton;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int DecimalsOf(const QLineEdit* field) const;

    std::function<QString(int)> nameOf_;
    std::array<QLabel*, 4> names_{};
};
