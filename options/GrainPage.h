// The options page "紙目": the grain of each sheet series as bought, T
// (along the long side), Y (along the short side) or none.
#pragma once

#include "calc/grid/Grain.h"
#include "settings/SettingsFile.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <functional>

class TGrainPage : public QWidget {
    Q_OBJECT
public:
    // nameOf(n) gives series n's name as page 1 holds it now.
    explicit TGrainPage(std::function<QString(int)> nameOf);

    void Load(pel::TSettingsFile& ini);
    void Save(pel::TSettingsFile& ini) const;

    // Row n (1..4): presses the button of the grain; the other two go up.
    void SetGrain(int n, pel::TSheetGrain grain);
    pel::TSheetGrain Grain(int n) const;
    // "GrainNone<n>", "GrainT<n>", "GrainY<n>".
    QToolButton* GrainButton(int n, pel::TSheetGrain grain) const;

    void GrainDefaultClick(); // every row 指定なし

    QPushButton* GrainDefaultButton;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<QString(int)> nameOf_;
    std::array<QLabel*, 4> names_{};
    std::array<std::array<QToolButton*, 3>, 4> buttons_{}; // none, T, Y per row
};
