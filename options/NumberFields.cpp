/*
 * Helpers that build number fields, vet each typed key against OptionKeyRefusal, check and parse
 * field text with ParseOrderNumber, and turn stored values back into field text.
 */
#include "options/NumberFields.h"

#include "calc/costing/OptionRules.h"
#include "calc/costing/PaperOrder.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"

namespace pel {

QLineEdit* NumberField(QWidget* parent, const QString& name, const QRect& rect, QObject* keyFilter)
{
    QLineEdit* edit = NamedField(parent, name, rect);
    edit->setAlignment(Qt::AlignRight);
    edit->installEventFilter(keyFilter);
    edit->setAttribute(Qt::WA_InputMethodEnabled, false); // plain characters only
    edit->setAcceptDrops(false);                          // what arrives must pass the key filter
    return edit;
}

bool NumberKeyPress(QLineEdit* field, QChar key, int decimals)
{
    // Backspace, escape and return pass without a check.
    if (key == QChar(8) || key == QChar(27) || key == QChar(13))
        return true;
    // The text as it would stand with the key typed over the selection.
    QString next = field->text();
    const int at = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
    // Example: text "12" with "2" selected at position 1 and key "5" gives "15"; with no selection
    // and the cursor at 2 it gives "125".
    next.replace(at, field->selectedText().size(), key);
    // Any positive decimals count selects the tenths rule; zero selects the whole-number rule.
    const std::string why =
        OptionKeyRefusal(decimals > 0 ? TOptionField::TenthsOrder : TOptionField::WholeOrder,
                         next.toStdString(), QString(key).toStdString());
    if (why.empty())
        return true;
    MessageBox(MsgKind::Error, QStringLiteral("\r") + QString::fromStdString(why));
    return false;
}

QString NumberRefusalText(int decimals)
{
    return QStringLiteral("\r") +
           QString::fromUtf8(decimals > 0 ? kOptionOneDecimalText : kOptionDigitsOnlyText);
}

bool NumberTextValid(const QLineEdit* field, int decimals)
{
    return field->text().isEmpty() || ParseOrderNumber(field->text().toStdString(), decimals).has_value();
}

QString WholeText(int64_t value, bool zeroEmpty)
{
    // Zero shows as empty only when zeroEmpty is set; WholeText(0, false) gives "0".
    return value == 0 && zeroEmpty ? QString() : QString::number(value);
}

QString TenthsFieldText(int64_t tenths, bool zeroEmpty)
{
    if (tenths == 0 && zeroEmpty)
        return QString();
    // Example: 695 gives "69.5", and 800 gives "80".
    return tenths % 10 == 0 ? QString::number(tenths / 10)
                            : QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

int64_t FieldValue(const QLineEdit* field, int decimals, int64_t fallback)
{
    // Any text that does not parse, the empty text included, yields fallback.
    return ParseOrderNumber(field->text().toStdString(), decimals).value_or(fallback);
}

} // namespace pel
