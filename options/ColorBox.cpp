/*
 * A combo box of colour swatches. Item 0 is a custom entry whose data holds the last custom colour
 * number, and the items after it are the named colours. SetSelected picks the named item with the
 * given number, or else stores the number in the custom item. Activating the custom item other
 * than by the mouse wheel opens the colour dialog, and previous_ holds the index to return to when
 * the user cancels.
 */
#include "options/ColorBox.h"

#include "platform/ChooseDialogs.h"
#include "options/Colours.h"

#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>

namespace pel {

namespace {
constexpr int kCustom = 0;

QIcon Swatch(int32_t number)
{
    QPixmap pm(14, 10);
    pm.fill(ColourFromNumber(number));
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    return QIcon(pm);
}
} // namespace

TColorBox::TColorBox(QWidget* parent, const QString& name) : QComboBox(parent)
{
    setObjectName(name);
    setIconSize(QSize(14, 10));
    setMaxVisibleItems(16);
    addItem(Swatch(0), QStringLiteral("Custom..."), QVariant::fromValue<int>(0));
    for (const TNamedColour& c : NamedColours())
        addItem(Swatch(c.number), QString::fromLatin1(c.name), QVariant::fromValue<int>(c.number));
    connect(this, &QComboBox::activated, this, &TColorBox::Activated);
}

int32_t TColorBox::Selected() const
{
    return currentData().toInt();
}

void TColorBox::SetSelected(int32_t number)
{
    // The search starts after the custom item, so a number that matches a named colour always
    // selects that named item.
    for (int i = kCustom + 1; i < count(); ++i) {
        if (itemData(i).toInt() == number) {
            setCurrentIndex(i);
            previous_ = i;
            return;
        }
    }
    SetCustom(number);
}

void TColorBox::SetCustom(int32_t number)
{
    setItemData(kCustom, QVariant::fromValue<int>(number));
    setItemIcon(kCustom, Swatch(number));
    setCurrentIndex(kCustom);
    previous_ = kCustom;
}

void TColorBox::wheelEvent(QWheelEvent* event)
{
    // wheeling_ marks activations that come from scrolling, so rolling the wheel over the custom
    // item does not open the dialog.
    wheeling_ = true;
    QComboBox::wheelEvent(event);
    wheeling_ = false;
}

void TColorBox::Activated(int index)
{
    if (index != kCustom || wheeling_) {
        previous_ = index;
        return;
    }
    // The dialog starts at the custom item's stored colour; a chosen colour goes through
    // SetSelected, so one that matches a named colour selects that named item.
    const QColor chosen = ChooseColourDialog(this, ColourFromNumber(itemData(kCustom).toInt()));
    if (chosen.isValid())
        SetSelected(NumberFromColour(chosen));
    else
        setCurrentIndex(previous_); // cancelled: the colour stays as it was
}

} // namespace pel
