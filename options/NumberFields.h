// The number fields of the options pages that hold money, sheets and
// sizes: the key rule of the "見積" page (digits, with one decimal where
// the field takes tenths, up to the largest value) shared by every page
// of the quote, and the texts a stored value shows as.
#pragma once

#include <QLineEdit>
#include <QString>
#include <cstdint>
#include <optional>

namespace pel {

// A right-aligned field whose every key passes keyFilter first.
QLineEdit* NumberField(QWidget* parent, const QString& name, const QRect& rect, QObject* keyFilter);

// The key rule: false after the refusal's message, the key discarded.
bool NumberKeyPress(QLineEdit* field, QChar key, int decimals);

// What Apply says of a field whose text the key rule would not let through.
QString NumberRefusalText(int decimals);
// True when the field's text is empty or a value the key rule lets through.
bool NumberTextValid(const QLineEdit* field, int decimals);

// A stored value as the field shows it ("" for zero where zero means
// none); tenths as "69.5" or "80".
QString WholeText(int64_t value, bool zeroEmpty = true);
QString TenthsFieldText(int64_t tenths, bool zeroEmpty = true);
// The field's value; an empty field gives fallback.
int64_t FieldValue(const QLineEdit* field, int decimals, int64_t fallback = 0);

} // namespace pel
