/*
 * Builds the quote options as a tab widget of four inner pages: press sheets picked by numbered
 * toggle buttons over a stacked widget, processing costs, extra lines with tax, and the header
 * texts of the quote sheet. Settings parses every field into a TQuoteSettings and Show writes one
 * back as text, so Load and Save only pass that struct to and from the settings file. Key presses
 * reach EditKeyPress for the fields Owns accepts, and FirstRefusedField finds the first number
 * field whose text would not pass, bringing its tab and press into view. Each default button
 * resets only its own inner page.
 */
#include "options/QuotePage.h"

#include "options/NumberFields.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"

#include <QLabel>

namespace {

constexpr int kRow = 22; // pixels between rows of fields

// Moves the label 3 pixels below y, level with a field placed at y.
QLabel* Text(QWidget* parent, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->move(x, y + 3);
    label->adjustSize();
    return label;
}

// Every inner page gets its default button at the same place, bottom right.
QPushButton* DefaultButton(QWidget* page, const QString& name)
{
    auto* button = new QPushButton(QStringLiteral("デフォルト"), page);
    button->setObjectName(name);
    button->setGeometry(222, 170, 70, 24);
    return button;
}

// Settings casts the combo index straight to TTaxRounding and Show casts it back, so this list
// must follow that enum's order.
const char* const kRoundings[] = {"切り捨て", "四捨五入", "切り上げ"};

} // namespace

TQuotePage::TQuotePage(QObject* keyFilter)
{
    setObjectName(QStringLiteral("QuotePage"));
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("QuotePages"));
    Pages->setGeometry(1, 2, 302, 226);
    Pages->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 2px 4px; }"));
    // The builders set the four default-button pointers, so the table below can only be filled
    // after these calls.
    Pages->addTab(BuildPressPage(keyFilter), QStringLiteral("印刷機"));
    Pages->addTab(BuildCostPage(keyFilter), QStringLiteral("加工"));
    Pages->addTab(BuildTaxPage(keyFilter), QStringLiteral("追加・税"));
    Pages->addTab(BuildSheetPage(), QStringLiteral("見積書"));

    const std::pair<QPushButton*, void (TQuotePage::*)()> buttons[] = {
        {PressDefaultButton, &TQuotePage::PressDefaultClick},
        {CostDefaultButton, &TQuotePage::CostDefaultClick},
        {TaxDefaultButton, &TQuotePage::TaxDefaultClick},
        {SheetDefaultButton, &TQuotePage::SheetDefaultClick},
    };
    // Each lambda keeps its own copy of the member-function pointer through the init-capture, so
    // the copy outlives the loop.
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this,
                pel::Guarded([this, handler = handler] { (this->*handler)(); }));
}

QWidget* TQuotePage::BuildPressPage(QObject* keyFilter)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PressPage"));
    Text(page, QStringLiteral("No."), 4, 4);
    Stack = new QStackedWidget(page);
    Stack->setObjectName(QStringLiteral("PressStack"));
    // Seven rows of kRow pixels hold each press's fields.
    Stack->setGeometry(0, 30, 296, 7 * kRow);
    // Press n owns toggle button n-1 and stacked sheet n-1; ShowPress relies on both being added
    // in the same order.
    for (int n = 1; n <= pel::kPressCount; ++n) {
        auto* button = new QToolButton(page);
        button->setObjectName(QStringLiteral("PressButton%1").arg(n));
        button->setText(QString::number(n));
        button->setCheckable(true);
        button->setGeometry(30 + (n - 1) * 26, 4, 24, 21);
        // The buttons are checkable, but ShowPress checks the clicked one again, so a click on the
        // button of the shown press leaves it down.
        connect(button, &QToolButton::clicked, this, [this, n] { ShowPress(n); });
        PressButtons[n - 1] = button;

        auto* sheet = new QWidget;
        // Names each field from the prefix and the press number, for example "PlatePrice3", and
        // parents it to this press's sheet.
        const auto field = [&](const char* name, int x, int y, int w) {
            return pel::NumberField(sheet, QStringLiteral("%1%2").arg(QLatin1String(name)).arg(n),
                                    QRect(x, y, w, 20), keyFilter);
        };
        Text(sheet, QStringLiteral("名称"), 4, 0);
        PressNames[n - 1] =
            pel::NamedField(sheet, QStringLiteral("PressName%1").arg(n), QRect(70, 0, 150, 20));
        Text(sheet, QStringLiteral("最大用紙"), 4, kRow);
        PressWidths[n - 1] = field("PressWidth", 70, kRow, 46);
        Text(sheet, QStringLiteral("×"), 120, kRow);
        PressHeights[n - 1] = field("PressHeight", 134, kRow, 46);
        Text(sheet, QStringLiteral("mm"), 184, kRow);
        Text(sheet, QStringLiteral("版代"), 4, 2 * kRow);
        PlatePrices[n - 1] = field("PlatePrice", 70, 2 * kRow, 70);
        Text(sheet, QStringLiteral("円/版"), 144, 2 * kRow);
        Text(sheet, QStringLiteral("基本料"), 4, 3 * kRow);
        BaseCharges[n - 1] = field("BaseCharge", 70, 3 * kRow, 70);
        Text(sheet, QStringLiteral("円/色・面 (1,000通しまで)"), 144, 3 * kRow);
        Text(sheet, QStringLiteral("追加料"), 4, 4 * kRow);
        RunCharges[n - 1] = field("RunCharge", 70, 4 * kRow, 70);
        Text(sheet, QStringLiteral("円/色・面・1,000通し"), 144, 4 * kRow);
        Text(sheet, QStringLiteral("損紙"), 4, 5 * kRow);
        Spoilages[n - 1] = field("Spoilage", 70, 5 * kRow, 46);
        Text(sheet, QStringLiteral("枚/色・面"), 120, 5 * kRow);
        Text(sheet, QStringLiteral("最低料金"), 4, 6 * kRow);
        MinimumCharges[n - 1] = field("MinimumCharge", 70, 6 * kRow, 70);
        Text(sheet, QStringLiteral("円"), 144, 6 * kRow);
        Stack->addWidget(sheet);
    }
    PressDefaultButton = DefaultButton(page, QStringLiteral("PressDefaultButton"));
    // Starts with press 1 shown and its button down.
    ShowPress(1);
    return page;
}

QWidget* TQuotePage::BuildCostPage(QObject* keyFilter)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("CostPage"));
    // Cost fields carry fixed names with no number.
    const auto field = [&](const char* name, int x, int y, int w) {
        return pel::NumberField(page, QLatin1String(name), QRect(x, y, w, 20), keyFilter);
    };
    Text(page, QStringLiteral("特色加算"), 4, 4);
    SpotSurchargeEdit = field("SpotSurchargeEdit", 80, 4, 64);
    Text(page, QStringLiteral("円/色・面"), 148, 4);
    Text(page, QStringLiteral("断裁 基本"), 4, 4 + kRow);
    CutBaseEdit = field("CutBaseEdit", 80, 4 + kRow, 64);
    Text(page, QStringLiteral("円"), 148, 4 + kRow);
    Text(page, QStringLiteral("1カット"), 4, 4 + 2 * kRow);
    CutPerCutEdit = field("CutPerCutEdit", 80, 4 + 2 * kRow, 64);
    Text(page, QStringLiteral("円/山"), 148, 4 + 2 * kRow);
    Text(page, QStringLiteral("1山"), 190, 4 + 2 * kRow);
    LiftSheetsEdit = field("LiftSheetsEdit", 216, 4 + 2 * kRow, 50);
    Text(page, QStringLiteral("枚"), 270, 4 + 2 * kRow);
    Text(page, QStringLiteral("白紙断ち"), 4, 4 + 3 * kRow);
    BlankCutEdit = field("BlankCutEdit", 80, 4 + 3 * kRow, 64);
    Text(page, QStringLiteral("円/全紙1,000枚"), 148, 4 + 3 * kRow);
    // The ream-weight rows sit 4 pixels lower than the kRow grid, which leaves a gap above them.
    Text(page, QStringLiteral("連量"), 4, 4 + 4 * kRow + 4);
    Text(page, QStringLiteral("割増 (全紙1,000枚毎)"), 160, 4 + 4 * kRow + 4);
    Text(page, QStringLiteral("薄紙"), 4, 4 + 5 * kRow + 4);
    LightLimitEdit = field("LightLimitEdit", 40, 4 + 5 * kRow + 4, 50);
    Text(page, QStringLiteral("kg 未満"), 94, 4 + 5 * kRow + 4);
    LightSurchargeEdit = field("LightSurchargeEdit", 160, 4 + 5 * kRow + 4, 64);
    Text(page, QStringLiteral("円"), 228, 4 + 5 * kRow + 4);
    Text(page, QStringLiteral("厚紙"), 4, 4 + 6 * kRow + 4);
    HeavyLimitEdit = field("HeavyLimitEdit", 40, 4 + 6 * kRow + 4, 50);
    Text(page, QStringLiteral("kg 超"), 94, 4 + 6 * kRow + 4);
    HeavySurchargeEdit = field("HeavySurchargeEdit", 160, 4 + 6 * kRow + 4, 64);
    Text(page, QStringLiteral("円"), 228, 4 + 6 * kRow + 4);
    CostDefaultButton = DefaultButton(page, QStringLiteral("CostDefaultButton"));
    return page;
}

QWidget* TQuotePage::BuildTaxPage(QObject* keyFilter)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TaxPage"));
    Text(page, QStringLiteral("追加の行 (データ処理、色校正、梱包・配送 …)"), 4, 2);
    // Each extra line pairs a free text with a yen amount; tab moves from the text to its amount.
    for (int i = 0; i < pel::kExtraLineCount; ++i) {
        const int y = 24 + i * kRow;
        ExtraTexts[i] = pel::NamedField(page, QStringLiteral("ExtraText%1").arg(i + 1), QRect(4, y, 180, 20));
        ExtraYens[i] =
            pel::NumberField(page, QStringLiteral("ExtraYen%1").arg(i + 1), QRect(190, y, 70, 20), keyFilter);
        Text(page, QStringLiteral("円"), 264, y);
        setTabOrder(ExtraTexts[i], ExtraYens[i]);
    }
    // The tax row sits 6 pixels below the last extra line.
    const int y = 24 + pel::kExtraLineCount * kRow + 6;
    Text(page, QStringLiteral("消費税"), 4, y);
    TaxRateEdit = pel::NumberField(page, QStringLiteral("TaxRateEdit"), QRect(50, y, 40, 20), keyFilter);
    Text(page, QStringLiteral("%"), 94, y);
    Text(page, QStringLiteral("端数"), 118, y);
    TaxRoundingBox = new QComboBox(page);
    TaxRoundingBox->setObjectName(QStringLiteral("TaxRoundingBox"));
    for (const char* rounding : kRoundings)
        TaxRoundingBox->addItem(QString::fromUtf8(rounding));
    TaxRoundingBox->setGeometry(148, y, 90, 20);
    TaxDefaultButton = DefaultButton(page, QStringLiteral("TaxDefaultButton"));
    return page;
}

QWidget* TQuotePage::BuildSheetPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SheetPage"));
    // Pointers to the member pointers let one loop create and store all four fields.
    QLineEdit** fields[] = {&ShopEdit, &StaffEdit, &ValidityEdit, &PaymentEdit};
    const char* const labels[] = {"店名", "担当者", "有効期限", "支払条件"};
    const char* const names[] = {"ShopEdit", "StaffEdit", "ValidityEdit", "PaymentEdit"};
    for (int i = 0; i < 4; ++i) {
        Text(page, QString::fromUtf8(labels[i]), 4, 4 + i * kRow);
        *fields[i] = pel::NamedField(page, QLatin1String(names[i]), QRect(70, 4 + i * kRow, 220, 20));
    }
    Text(page, QStringLiteral("見積書の上に載ります"), 70, 4 + 4 * kRow + 2);
    SheetDefaultButton = DefaultButton(page, QStringLiteral("SheetDefaultButton"));
    return page;
}

// Precondition: n is 1..kPressCount. Shows sheet n-1 and leaves only button n checked.
void TQuotePage::ShowPress(int n)
{
    Stack->setCurrentIndex(n - 1);
    for (int i = 1; i <= pel::kPressCount; ++i)
        PressButtons[i - 1]->setChecked(i == n);
}

// The order is each press's seven fields press by press, then the cost fields, then the extra
// amounts, and the tax rate last; FirstRefusedField reports the first failure in this order.
std::vector<QLineEdit*> TQuotePage::NumberFields() const
{
    std::vector<QLineEdit*> fields;
    for (int n = 0; n < pel::kPressCount; ++n)
        fields.insert(fields.end(), {PressWidths[n], PressHeights[n], PlatePrices[n], BaseCharges[n],
                                     RunCharges[n], Spoilages[n], MinimumCharges[n]});
    fields.insert(fields.end(), {SpotSurchargeEdit, CutBaseEdit, CutPerCutEdit, LiftSheetsEdit, BlankCutEdit,
                                 LightLimitEdit, LightSurchargeEdit, HeavyLimitEdit, HeavySurchargeEdit});
    fields.insert(fields.end(), ExtraYens.begin(), ExtraYens.end());
    fields.push_back(TaxRateEdit);
    return fields;
}

// Only the two ream-weight limits and the tax rate take tenths; every other field is whole.
int TQuotePage::DecimalsOf(const QLineEdit* field) const
{
    return field == LightLimitEdit || field == HeavyLimitEdit || field == TaxRateEdit ? 1 : 0;
}

bool TQuotePage::Owns(const QLineEdit* field) const
{
    // Rebuilds the field list on each call; press names, extra texts and the quote sheet's fields
    // are not in it, so Owns is false for them.
    for (QLineEdit* own : NumberFields())
        if (own == field)
            return true;
    return false;
}

bool TQuotePage::EditKeyPress(QLineEdit* field, QChar key)
{
    return pel::NumberKeyPress(field, key, DecimalsOf(field));
}

// Returns nullptr when every number field is empty or valid.
QLineEdit* TQuotePage::FirstRefusedField()
{
    for (QLineEdit* field : NumberFields()) {
        if (pel::NumberTextValid(field, DecimalsOf(field)))
            continue;
        // The field in view: its inner page and, on the press page, its press.
        for (int n = 1; n <= pel::kPressCount; ++n)
            if (Stack->widget(n - 1)->isAncestorOf(field))
                ShowPress(n);
        // The press sheet holding the field has just been shown; now the tab whose page holds it
        // becomes current, so a cost or tax field switches only the tab.
        for (int i = 0; i < Pages->count(); ++i)
            if (Pages->widget(i)->isAncestorOf(field))
                Pages->setCurrentIndex(i);
        return field;
    }
    return nullptr;
}

QString TQuotePage::RefusalText(const QLineEdit* field) const
{
    return pel::NumberRefusalText(DecimalsOf(field));
}

// Unnamed presses are left out, so q.presses holds only the named ones, in slot order.
pel::TQuoteSettings TQuotePage::Settings() const
{
    using pel::FieldValue;
    const pel::TQuoteSettings defaults;
    pel::TQuoteSettings q;
    for (int n = 0; n < pel::kPressCount; ++n) {
        if (PressNames[n]->text().isEmpty())
            continue;
        pel::TPress p;
        p.name = PressNames[n]->text().toStdString();
        // Sizes are cast to int32_t; the other amounts stay int64_t.
        p.maxWidth = static_cast<int32_t>(FieldValue(PressWidths[n], 0));
        p.maxHeight = static_cast<int32_t>(FieldValue(PressHeights[n], 0));
        p.platePrice = FieldValue(PlatePrices[n], 0);
        p.baseCharge = FieldValue(BaseCharges[n], 0);
        p.runCharge = FieldValue(RunCharges[n], 0);
        p.spoilage = FieldValue(Spoilages[n], 0);
        p.minimumCharge = FieldValue(MinimumCharges[n], 0);
        q.presses.push_back(p);
    }
    q.spotSurcharge = FieldValue(SpotSurchargeEdit, 0);
    q.cutBase = FieldValue(CutBaseEdit, 0);
    q.cutPerCut = FieldValue(CutPerCutEdit, 0);
    // A lift holds at least one sheet.
    q.liftSheets = std::max<int64_t>(1, FieldValue(LiftSheetsEdit, 0, defaults.liftSheets));
    q.blankCutPer1000 = FieldValue(BlankCutEdit, 0);
    // The limits are read in tenths; for example "69.5" gives 695.
    q.lightLimit = FieldValue(LightLimitEdit, 1);
    q.lightSurcharge = FieldValue(LightSurchargeEdit, 0);
    q.heavyLimit = FieldValue(HeavyLimitEdit, 1);
    q.heavySurcharge = FieldValue(HeavySurchargeEdit, 0);
    for (int i = 0; i < pel::kExtraLineCount; ++i)
        q.extras[i] = {ExtraTexts[i]->text().toStdString(), FieldValue(ExtraYens[i], 0)};
    // An empty tax rate falls back to the default rather than to zero.
    q.taxRate = FieldValue(TaxRateEdit, 1, defaults.taxRate);
    // currentIndex is -1 on an empty box, and that maps to index 0.
    q.taxRounding = static_cast<pel::TTaxRounding>(std::max(0, TaxRoundingBox->currentIndex()));
    q.shop = ShopEdit->text().toStdString();
    q.staff = StaffEdit->text().toStdString();
    q.validity = ValidityEdit->text().toStdString();
    q.payment = PaymentEdit->text().toStdString();
    return q;
}

void TQuotePage::Show(const pel::TQuoteSettings& q)
{
    using pel::TenthsFieldText;
    using pel::WholeText;
    for (int n = 0; n < pel::kPressCount; ++n) {
        // q.presses[n] fills slot n and slots past its end are blanked, so after Show the presses
        // stand packed from slot 1.
        const pel::TPress p = n < static_cast<int>(q.presses.size()) ? q.presses[n] : pel::TPress{};
        PressNames[n]->setText(QString::fromStdString(p.name));
        // WholeText leaves zero amounts empty.
        PressWidths[n]->setText(WholeText(p.maxWidth));
        PressHeights[n]->setText(WholeText(p.maxHeight));
        PlatePrices[n]->setText(WholeText(p.platePrice));
        BaseCharges[n]->setText(WholeText(p.baseCharge));
        RunCharges[n]->setText(WholeText(p.runCharge));
        Spoilages[n]->setText(WholeText(p.spoilage));
        MinimumCharges[n]->setText(WholeText(p.minimumCharge));
        // The press's name becomes its button's tooltip, which is empty for a blank slot.
        PressButtons[n]->setToolTip(QString::fromStdString(p.name));
    }
    SpotSurchargeEdit->setText(WholeText(q.spotSurcharge));
    CutBaseEdit->setText(WholeText(q.cutBase));
    CutPerCutEdit->setText(WholeText(q.cutPerCut));
    // The lift size and the tax rate show zero as "0" rather than empty.
    LiftSheetsEdit->setText(WholeText(q.liftSheets, false));
    BlankCutEdit->setText(WholeText(q.blankCutPer1000));
    LightLimitEdit->setText(TenthsFieldText(q.lightLimit));
    LightSurchargeEdit->setText(WholeText(q.lightSurcharge));
    HeavyLimitEdit->setText(TenthsFieldText(q.heavyLimit));
    HeavySurchargeEdit->setText(WholeText(q.heavySurcharge));
    for (int i = 0; i < pel::kExtraLineCount; ++i) {
        ExtraTexts[i]->setText(QString::fromStdString(q.extras[i].text));
        ExtraYens[i]->setText(WholeText(q.extras[i].yen));
    }
    TaxRateEdit->setText(TenthsFieldText(q.taxRate, false));
    TaxRoundingBox->setCurrentIndex(static_cast<int>(q.taxRounding));
    ShopEdit->setText(QString::fromStdString(q.shop));
    StaffEdit->setText(QString::fromStdString(q.staff));
    ValidityEdit->setText(QString::fromStdString(q.validity));
    PaymentEdit->setText(QString::fromStdString(q.payment));
}

void TQuotePage::Load(pel::TSettingsFile& ini)
{
    // Every field on all four inner pages is replaced from the file.
    Show(pel::ReadQuoteSettings(ini));
}

void TQuotePage::Save(pel::TSettingsFile& ini) const
{
    pel::WriteQuoteSettings(ini, Settings());
}

void TQuotePage::PressDefaultClick()
{
    // Clears every line edit on the press sheets, names included, for every press and not just the
    // shown one.
    for (QWidget* sheet : Stack->findChildren<QWidget*>())
        if (auto* field = qobject_cast<QLineEdit*>(sheet))
            field->clear();
    // The tooltips go too, since the names they mirror are now empty.
    for (QToolButton* button : PressButtons)
        button->setToolTip(QString());
}

void TQuotePage::CostDefaultClick()
{
    const pel::TQuoteSettings defaults;
    for (QLineEdit* field : {SpotSurchargeEdit, CutBaseEdit, CutPerCutEdit, BlankCutEdit, LightLimitEdit,
                             LightSurchargeEdit, HeavyLimitEdit, HeavySurchargeEdit})
        field->clear();
    // The lift size shows its default instead of being left empty.
    LiftSheetsEdit->setText(pel::WholeText(defaults.liftSheets, false));
}

void TQuotePage::TaxDefaultClick()
{
    const pel::TQuoteSettings defaults;
    for (int i = 0; i < pel::kExtraLineCount; ++i) {
        ExtraTexts[i]->clear();
        ExtraYens[i]->clear();
    }
    // The tax rate and rounding return to the TQuoteSettings defaults, while the extra lines are
    // emptied.
    TaxRateEdit->setText(pel::TenthsFieldText(defaults.taxRate, false));
    TaxRoundingBox->setCurrentIndex(static_cast<int>(defaults.taxRounding));
}

void TQuotePage::SheetDefaultClick()
{
    // The header texts have no defaults, so they are only emptied.
    for (QLineEdit* field : {ShopEdit, StaffEdit, ValidityEdit, PaymentEdit})
        field->clear();
}
