/*
 * Builds the paper-order page: for each sheet series a ream-weight field and a price field, plus
 * spare sheets and a spare rate, all number fields whose keys pass through the given filter.
 * EditKeyPress builds the text the key would produce and checks it with OptionKeyRefusal under the
 * field's kind. Load and Save move the raw field texts through TOrderTexts, so nothing is parsed
 * on this page. Series names are refreshed from nameOf on every show.
 */
#include "options/OrderPage.h"

#include "calc/costing/OptionRules.h"
#include "options/NumberFields.h"

#include "platform/Dialogs.h"

namespace {

// Places a label at (x, y), sized to its text.
QLabel* Text(QWidget* parent, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

} // namespace

TOrderPage::TOrderPage(std::function<QString(int)> nameOf, QObject* keyFilter) : nameOf_(std::move(nameOf))
{
    setObjectName(QStringLiteral("OrderPage"));
    auto* header = new QLabel(QStringLiteral("        判名        連量(kg)      単価(円/kg)"), this);
    header->setGeometry(4, 4, 296, 18);
    header->setStyleSheet(QStringLiteral("color: white; background: #2a4a8a;"));
    for (int n = 1; n <= 4; ++n) {
        // Rows are 24 pixels apart from y = 28, the same formula the grain page uses.
        const int y = 28 + (n - 1) * 24;
        Text(this, QString::number(n), 10, y + 3);
        names_[n - 1] = new QLabel(this);
        names_[n - 1]->setObjectName(QStringLiteral("OrderName%1").arg(n));
        names_[n - 1]->setGeometry(24, y + 2, 70, 16);
        ReamWeightEdits[n - 1] = pel::NumberField(this, QStringLiteral("ReamWeightEdit%1").arg(n),
                                                  QRect(104, y, 70, 20), keyFilter);
        PriceEdits[n - 1] =
            pel::NumberField(this, QStringLiteral("PriceEdit%1").arg(n), QRect(196, y, 70, 20), keyFilter);
    }
    Text(this, QStringLiteral("連量は全紙1000枚の重さです"), 10, 126);
    Text(this, QStringLiteral("予備"), 10, 151);
    SpareSheetsEdit =
        pel::NumberField(this, QStringLiteral("SpareSheetsEdit"), QRect(48, 148, 56, 20), keyFilter);
    Text(this, QStringLiteral("枚"), 108, 151);
    Text(this, QStringLiteral("予備率"), 150, 151);
    SpareRateEdit =
        pel::NumberField(this, QStringLiteral("SpareRateEdit"), QRect(196, 148, 50, 20), keyFilter);
    Text(this, QStringLiteral("%"), 250, 151);
    // Tab runs across each row, weight then price, then down to the next row; after row 4 it goes
    // to the spare sheets and then to the spare rate.
    for (int n = 0; n < 4; ++n) {
        setTabOrder(ReamWeightEdits[n], PriceEdits[n]);
        setTabOrder(PriceEdits[n], n < 3 ? ReamWeightEdits[n + 1] : SpareSheetsEdit);
    }
    setTabOrder(SpareSheetsEdit, SpareRateEdit);

    OrderDefaultButton = new QPushButton(QStringLiteral("デフォルト"), this);
    OrderDefaultButton->setObjectName(QStringLiteral("OrderDefaultButton"));
    OrderDefaultButton->setGeometry(232, 196, 70, 24);
    connect(OrderDefaultButton, &QPushButton::clicked, this, pel::Guarded([this] { OrderDefaultClick(); }));
}

// Ream weights and the spare rate take one decimal; prices, spare sheets and any field not on this
// page take none.
int TOrderPage::DecimalsOf(const QLineEdit* field) const
{
    if (field == SpareRateEdit)
        return 1;
    for (QLineEdit* edit : ReamWeightEdits)
        if (field == edit)
            return 1;
    return 0;
}

// True only for the ten number fields of this page.
bool TOrderPage::Owns(const QLineEdit* field) const
{
    if (field == SpareSheetsEdit || field == SpareRateEdit)
        return true;
    for (int n = 0; n < 4; ++n)
        if (field == ReamWeightEdits[n] || field == PriceEdits[n])
            return true;
    return false;
}

bool TOrderPage::EditKeyPress(QLineEdit* field, QChar key)
{
    if (key == QChar(8) || key == QChar(27) || key == QChar(13))
        return true;
    // The text as it would stand with the key typed over the selection.
    QString next = field->text();
    // Typing replaces the selection from its start, or inserts at the cursor when nothing is
    // selected.
    const int at = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
    next.replace(at, field->selectedText().size(), key);
    // An empty refusal means the key is allowed; otherwise its text is shown as an error and the
    // key is dropped.
    const std::string why =
        pel::OptionKeyRefusal(FieldKind(field), next.toStdString(), QString(key).toStdString());
    if (why.empty())
        return true;
    pel::MessageBox(pel::MsgKind::Error, QStringLiteral("\r") + QString::fromStdString(why));
    return false;
}

QLineEdit* TOrderPage::Field(const std::string& name) const
{
    for (int n = 1; n <= 4; ++n) {
        // Names are compared against "ream<n>" and "price<n>" built for each row, so "ream0" or
        // "ream5" falls through to nullptr.
        if (name == "ream" + std::to_string(n))
            return ReamWeightEdits[n - 1];
        if (name == "price" + std::to_string(n))
            return PriceEdits[n - 1];
    }
    return name == "spares" ? SpareSheetsEdit : name == "spareRate" ? SpareRateEdit : nullptr;
}

pel::TOptionField TOrderPage::FieldKind(const QLineEdit* field) const
{
    // Follows DecimalsOf, so a field this page does not own counts as WholeOrder.
    return DecimalsOf(field) > 0 ? pel::TOptionField::TenthsOrder : pel::TOptionField::WholeOrder;
}

void TOrderPage::OrderDefaultClick()
{
    for (int n = 0; n < 4; ++n) {
        ReamWeightEdits[n]->clear();
        PriceEdits[n]->clear();
    }
    SpareSheetsEdit->clear();
    SpareRateEdit->clear();
}

// The field texts as typed and unparsed; an empty field stays an empty string.
pel::TOrderTexts TOrderPage::Texts() const
{
    pel::TOrderTexts texts;
    for (int n = 0; n < 4; ++n) {
        texts.reamWeight[n] = ReamWeightEdits[n]->text().toStdString();
        texts.price[n] = PriceEdits[n]->text().toStdString();
    }
    texts.spares = SpareSheetsEdit->text().toStdString();
    texts.spareRate = SpareRateEdit->text().toStdString();
    return texts;
}

void TOrderPage::Load(pel::TSettingsFile& ini)
{
    const pel::TOrderTexts texts = pel::ReadOrderTexts(ini);
    for (int n = 0; n < 4; ++n) {
        ReamWeightEdits[n]->setText(QString::fromStdString(texts.reamWeight[n]));
        PriceEdits[n]->setText(QString::fromStdString(texts.price[n]));
    }
    SpareSheetsEdit->setText(QString::fromStdString(texts.spares));
    SpareRateEdit->setText(QString::fromStdString(texts.spareRate));
}

void TOrderPage::Save(pel::TSettingsFile& ini) const
{
    pel::WriteOrderTexts(ini, Texts());
}

// Names are reread on every show, so a rename on page 1 appears here the next time this page
// opens, whether or not it was applied.
void TOrderPage::showEvent(QShowEvent* event)
{
    for (int n = 1; n <= 4; ++n)
        names_[n - 1]->setText(nameOf_(n));
    QWidget::showEvent(event);
}
