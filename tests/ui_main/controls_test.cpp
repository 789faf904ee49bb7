// The main window's controls as a table: name, caption, hint and place in
// the Tab order, against the window itself.
#include "UiFixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <vector>

namespace {

struct ControlRow {
    const char* name;
    const char* caption; // label or button text; nullptr: not checked (fields)
    const char* hint;
    int tab; // place in the Tab order from 0; -1: Tab never stops there
};

const ControlRow kControls[] = {
    {"Label8", "Pelminar", "", -1},
    {"Label9", "Pelminar", "", -1},
    {"Image2", nullptr, "Exit", -1},
    {"Image3", nullptr, "Version", -1},
    {"Image4", nullptr, "Option", -1},
    {"Image11", nullptr, "最小化", -1},
    {"Label11", " 基本入力 ", "", -1},
    {"Label4", "仕上サイズ (mm)", "", -1},
    {"Edit1", nullptr, "", 0},
    {"Label1", "×", "", -1},
    {"Edit2", nullptr, "", 1},
    {"Label2", "印刷枚数", "", -1},
    {"Edit3", nullptr, "", 2},
    {"Label3", "枚", "", -1},
    {"Label12", " 化粧断 ", "", -1},
    {"RadioButton1", "", "", 3},
    {"Label14", "１度断", "", -1},
    {"RadioButton2", "", "", 4},
    {"Label15", "２度断", "", -1},
    {"Label10", " 判選択 ", "", -1},
    {"CheckBox1", "", "", 5},
    {"CheckBox3", "", "", 6},
    {"CheckBox2", "", "", 7},
    {"CheckBox4", "", "", 8},
    {"GrainJobBox", nullptr, "仕上がりの紙目", 9}, // our own: the job's grain follows the series
    {"Label13", " 推奨丁付 ", "", -1},
    {"Edit4", nullptr, "配置図 (Alt+L)", -1},
    {"Label5", "判", "", -1},
    {"Edit5", nullptr, "配置図 (Alt+L)", -1},
    {"Edit6", nullptr, "配置図 (Alt+L)", -1},
    {"Label6", "丁", "", -1},
    {"Edit7", nullptr, "配置図 (Alt+L)", -1},
    {"Label7", "通し", "", -1},
    {"BitBtn5", "Details", "詳細 (Alt+D)", 10},
    {"BitBtn2", "", "Option", 11},
    {"BitBtn3", "", "Version", 12},
    {"BitBtn1", "", "Exit", 13},
};

QString Caption(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    return QString();
}

// The widgets Tab stops at, in the order Tab visits them from Edit1.
std::vector<QWidget*> TabStops(QWidget* window, QWidget* first)
{
    std::vector<QWidget*> stops;
    QWidget* w = first;
    do {
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window))
            stops.push_back(w);
        w = w->nextInFocusChain();
    } while (w != first);
    return stops;
}

class MainControls : public UiFixture {};

TEST_F(MainControls, NamesCaptionsHintsAndTabOrder)
{
    WriteSettings("");
    StartProgram();
    const std::vector<QWidget*> stops = TabStops(F_main, F_main->Edit1);
    int tabStops = 0;
    for (const ControlRow& c : kControls) {
        SCOPED_TRACE(c.name);
        auto* w = F_main->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr) << "no control of that name";
        if (c.caption) {
            EXPECT_EQ(Caption(w), QString::fromUtf8(c.caption));
        }
        EXPECT_EQ(w->toolTip(), QString::fromUtf8(c.hint));
        const auto at = std::find(stops.begin(), stops.end(), w);
        EXPECT_EQ(at == stops.end() ? -1 : int(at - stops.begin()), c.tab);
        tabStops += c.tab >= 0;
    }
    EXPECT_EQ(int(stops.size()), tabStops) << "Tab stops at a control outside the table";
}

} // namespace
