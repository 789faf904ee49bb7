/*
 * Shows four rows of three checkable buttons, one row per sheet series, that act as a radio group:
 * SetGrain checks one button of a row and Grain reads back which one is down. Load fills the rows
 * from ReadSheetGrains, and Save writes each row back with WriteSheetGrain. The series names
 * beside the rows come from the nameOf callback each time the page is shown, so this page stores
 * no names of its own.
 */
#include "options/GrainPage.h"

#include "platform/Dialogs.h"

using pel::TSheetGrain;

namespace {

// Indexed by button column; IndexOf is its inverse, so the two must keep the same order.
constexpr TSheetGrain kGrains[3] = {TSheetGrain::None, TSheetGrain::T, TSheetGrain::Y};

int IndexOf(TSheetGrain grain)
{
    // Any grain other than T or Y maps to column 0, the none button.
    return grain == TSheetGrain::T ? 1 : grain == TSheetGrain::Y ? 2 : 0;
}

} // namespace

TGrainPage::TGrainPage(std::function<QString(int)> nameOf) : nameOf_(std::move(nameOf))
{
    setObjectName(QStringLiteral("GrainPage"));
    auto* header = new QLabel(QStringLiteral("        判名          用紙の紙目"), this);
    header->setGeometry(4, 4, 296, 18);
    header->setStyleSheet(QStringLiteral("color: white; background: #2a4a8a;"));

    const char* captions[3] = {"指定なし", "T目", "Y目"};
    const char* ids[3] = {"GrainNone", "GrainT", "GrainY"};
    // Rows are 24 pixels apart from y = 28, so row 4 starts at y = 100.
    for (int n = 1; n <= 4; ++n) {
        const int y = 28 + (n - 1) * 24;
        auto* number = new QLabel(QString::number(n), this);
        number->move(10, y + 3);
        names_[n - 1] = new QLabel(this);
        names_[n - 1]->setObjectName(QStringLiteral("GrainName%1").arg(n));
        names_[n - 1]->setGeometry(24, y + 2, 70, 16);
        for (int i = 0; i < 3; ++i) {
            auto* button = new QToolButton(this);
            button->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(ids[i])).arg(n));
            button->setText(QString::fromUtf8(captions[i]));
            button->setCheckable(true);
            button->setGeometry(104 + i * 62, y, 60, 20);
            // The chosen grain sunk in and coloured, as the details window's
            // chosen block; the others stand raised.
            button->setStyleSheet(QStringLiteral(
                "QToolButton { border: 2px outset #e0e0e0; background: #f0f0f0; }"
                "QToolButton:checked { border: 2px inset #808080; background: #c8d8f0; color: #003080;"
                " font-weight: bold; }"
                "QToolButton:focus { border-color: #2050c0; }"));
            buttons_[n - 1][i] = button;
            // One of the three is always down: a click on the down one keeps it.
            connect(button, &QToolButton::clicked, this, [this, n, i] { SetGrain(n, kGrains[i]); });
        }
        // Every row starts with its none button down, so each row has one button checked before
        // any Load.
        SetGrain(n, TSheetGrain::None);
    }
    auto* note = new QLabel(QStringLiteral("T目: 紙目が長辺に沿う  Y目: 紙目が短辺に沿う\n"
                                           "仕上げの紙目はメイン画面で指定します"),
                            this);
    note->setGeometry(10, 128, 292, 34);

    GrainDefaultButton = new QPushButton(QStringLiteral("デフォルト"), this);
    GrainDefaultButton->setObjectName(QStringLiteral("GrainDefaultButton"));
    GrainDefaultButton->setGeometry(232, 196, 70, 24);
    connect(GrainDefaultButton, &QPushButton::clicked, this, pel::Guarded([this] { GrainDefaultClick(); }));
}

// Precondition: n is 1..4. Checks the button in the column IndexOf gives and unchecks the other
// two, so the row ends with exactly one button down.
void TGrainPage::SetGrain(int n, TSheetGrain grain)
{
    for (int i = 0; i < 3; ++i)
        buttons_[n - 1][i]->setChecked(i == IndexOf(grain));
}

// Returns the grain of the first checked column, or None if no button in the row is checked.
TSheetGrain TGrainPage::Grain(int n) const
{
    for (int i = 0; i < 3; ++i)
        if (buttons_[n - 1][i]->isChecked())
            return kGrains[i];
    return TSheetGrain::None;
}

QToolButton* TGrainPage::GrainButton(int n, TSheetGrain grain) const
{
    return buttons_[n - 1][IndexOf(grain)];
}

void TGrainPage::GrainDefaultClick()
{
    for (int n = 1; n <= 4; ++n)
        SetGrain(n, TSheetGrain::None);
}

void TGrainPage::Load(pel::TSettingsFile& ini)
{
    // grains holds series 1..4 at indexes 0..3.
    const auto grains = pel::ReadSheetGrains(ini);
    for (int n = 1; n <= 4; ++n)
        SetGrain(n, grains[n - 1]);
}

void TGrainPage::Save(pel::TSettingsFile& ini) const
{
    for (int n = 1; n <= 4; ++n)
        pel::WriteSheetGrain(ini, n, Grain(n));
}

void TGrainPage::showEvent(QShowEvent* event)
{
    // The names as page 1 holds them, applied or not.
    for (int n = 1; n <= 4; ++n)
        names_[n - 1]->setText(nameOf_(n));
    QWidget::showEvent(event);
}
