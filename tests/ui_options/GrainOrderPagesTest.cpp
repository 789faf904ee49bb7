// The pages "紙目" and "見積": their place, loading, Apply, key filter and
// default buttons.
#include "OptionsSupport.h"
#include "options/GrainPage.h"
#include "options/OrderPage.h"

#include <QApplication>
#include <QClipboard>
#include <QTabBar>

namespace {

using pel::TSheetGrain;

// The ceiling page is found through the page that holds Edit26, so the four tabs after it are
// checked by position, and the dialog must still open on tab 0.
TEST_F(OptionsTest, GrainAndOrderPagesSitBetweenCeilingAndSkin)
{
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        // indexOf takes Edit26's direct parent, so this only works while Edit26 sits straight on
        // its page widget rather than inside a nested container.
        const int ceiling = opt.PageControl1->indexOf(opt.Edit26->parentWidget());
        EXPECT_EQ(opt.PageControl1->tabText(ceiling), "推奨条件");
        EXPECT_EQ(opt.PageControl1->tabText(ceiling + 1), "紙目");
        EXPECT_EQ(opt.PageControl1->tabText(ceiling + 2), "見積");
        EXPECT_EQ(opt.PageControl1->tabText(ceiling + 3), "見積条件");
        EXPECT_EQ(opt.PageControl1->tabText(ceiling + 4), "スキン");
        EXPECT_EQ(opt.PageControl1->currentIndex(), 0);
    });
}

// All nine captions show on the bar at once, no scroll arrows needed.
TEST_F(OptionsTest, EveryPageTabShowsOnTheBar)
{
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        ShowActive(opt);
        const QTabBar* bar = opt.PageControl1->tabBar();
        // Nine is the full page count; adding a page changes it and makes the width checks below
        // harder to meet.
        ASSERT_EQ(bar->count(), 9);
        const QFontMetrics fm(bar->font());
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab = bar->tabRect(i);
            // Each tab must end within the control's width; a tab past that edge would need the
            // scroll arrows.
            EXPECT_LE(tab.right(), opt.PageControl1->width()) << i << " " << tab.right();
            // A tab narrower than its caption's advance in the bar's font would show the caption
            // cut or elided.
            EXPECT_GE(tab.width(), fm.horizontalAdvance(bar->tabText(i))) << i;
        }
        // QTabBar's scroll arrows are QToolButton children, and they stay hidden while every tab
        // fits.
        for (const QToolButton* arrow : bar->findChildren<QToolButton*>())
            EXPECT_FALSE(arrow->isVisible());
        // With PEL_SHOT_DIR set, the tab row is saved as a picture to inspect; nothing is asserted
        // on the picture.
        if (const QString shots = qEnvironmentVariable("PEL_SHOT_DIR"); !shots.isEmpty())
            opt.grab().save(shots + QStringLiteral("/options_tabs.png"));
    });
}

// The chosen grain reads apart from the other two: its face is coloured.
TEST_F(OptionsTest, ChosenGrainStandsOut)
{
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        ShowActive(opt);
        opt.PageControl1->setCurrentWidget(opt.GrainPage);
        // Row 1 is set to T in code, not by a click, so any difference in colour comes from the
        // checked state alone.
        opt.GrainPage->SetGrain(1, TSheetGrain::T);
        // One pixel is sampled at x 6 and half height, so both buttons are compared at the same
        // spot.
        const auto face = [](QToolButton* b) { return b->grab().toImage().pixelColor(6, b->height() / 2); };
        const QColor chosen = face(opt.GrainPage->GrainButton(1, TSheetGrain::T));
        const QColor other = face(opt.GrainPage->GrainButton(1, TSheetGrain::Y));
        EXPECT_NE(chosen, other);
        // A grey face has roughly equal channels and gives about 0 here; the chosen face must lean
        // more than 20 towards blue.
        EXPECT_GT(chosen.blue() - chosen.red(), 20); // the selection's blue
        if (const QString shots = qEnvironmentVariable("PEL_SHOT_DIR"); !shots.isEmpty())
            opt.grab().save(shots + QStringLiteral("/options_grain.png"));
    });
}

// Pasted text passes no key filter: Apply refuses what a key would have
// refused, names it, and writes nothing.
TEST_F(OptionsTest, PastedOrderValuesAreRefusedOnApply)
{
    // Each text fails both fields: a second decimal, full-width digits, letters, a sign, and a dot
    // with no digit.
    const char* pasted[] = {"1.25", "１２", "69.5kg", "-1", "."};
    // The stored renryo1 gives the file some content, so comparing it before and after shows that
    // Apply wrote nothing.
    WriteSettings("[Mitsumori]\r\nrenryo1=69.5\r\n");
    StartProgram();
    for (const char* text : pasted) {
        // Both kinds of field are tried: the ream weight allows one decimal and the price digits
        // only, and each has its own message.
        for (bool weight : {true, false}) {
            // The file is read once per run, since a wrongly accepted earlier text would already
            // have changed it.
            const std::string before = ReadSettings();
            OpenOptions([&](TF_opt& opt) {
                ShowActive(opt);
                QLineEdit* field = weight ? opt.OrderPage->ReamWeightEdits[0] : opt.OrderPage->PriceEdits[2];
                field->clear();
                QApplication::clipboard()->setText(QString::fromUtf8(text));
                field->paste(); // what the context menu's paste does
                // The paste lands in full, which shows the key filter never saw it; only Apply's
                // check can stop it.
                ASSERT_EQ(field->text(), QString::fromUtf8(text));
                Apply(opt);
                // The dialog starts on tab 0, so this shows that Apply brought the order page
                // forward to the refused field.
                EXPECT_EQ(opt.PageControl1->currentWidget(), opt.OrderPage) << text;
            });
            ASSERT_FALSE(messages.empty()) << text;
            // These are the same texts the key filter gives, leading \r included.
            EXPECT_EQ(messages.back().text, weight ? QStringLiteral("\r数字と小数点以下1桁のみ入力できます")
                                                   : QStringLiteral("\r数字のみ入力できます"))
                << text;
            EXPECT_EQ(ReadSettings(), before) << text;
            // Cleared so that back() and the empty check in the next run see only that run's
            // messages.
            messages.clear();
        }
    }
    // A pasted value the filter would take is stored.
    OpenOptions([&](TF_opt& opt) {
        // 70.5 has one decimal and fits, so the pasted value passes Apply's check and replaces the
        // seeded 69.5.
        QApplication::clipboard()->setText(QStringLiteral("70.5"));
        opt.OrderPage->ReamWeightEdits[0]->clear();
        opt.OrderPage->ReamWeightEdits[0]->paste();
        Apply(opt);
    });
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Stored("Mitsumori", "renryo1"), "70.5");
}

TEST_F(OptionsTest, GrainAndOrderLoadAndApplyThroughTheirKeys)
{
    // Kamime 2=x is no grain, tanka2=abc is no number, and yobiritsu=2.55 has two decimals; Kamime
    // key 4 is absent.
    WriteSettings("[Youshi]\r\n2=B2\r\n[Kamime]\r\n1=T\r\n2=x\r\n3=Y\r\n"
                  "[Mitsumori]\r\nrenryo1=69.5\r\ntanka1=280\r\ntanka2=abc\r\nyobiritsu=2.55\r\n");
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        TGrainPage& grain = *opt.GrainPage;
        TOrderPage& order = *opt.OrderPage;
        EXPECT_EQ(grain.Grain(1), TSheetGrain::T);
        EXPECT_EQ(grain.Grain(2), TSheetGrain::None); // a hand-edited value reads as none
        EXPECT_EQ(grain.Grain(3), TSheetGrain::Y);
        // Row 4 has no Kamime key, so its None button starts down.
        EXPECT_TRUE(grain.GrainButton(4, TSheetGrain::None)->isChecked());
        EXPECT_EQ(order.ReamWeightEdits[0]->text(), "69.5");
        EXPECT_EQ(order.PriceEdits[0]->text(), "280");
        // Stored text that the field's filter would refuse loads as empty: abc for a price, and
        // 2.55 for the one-decimal rate below.
        EXPECT_EQ(order.PriceEdits[1]->text(), "");
        EXPECT_EQ(order.SpareRateEdit->text(), "");

        ShowActive(opt);
        opt.PageControl1->setCurrentWidget(&grain);
        // The grain page labels its rows with the Youshi names, here B2 from the file.
        EXPECT_EQ(grain.findChild<QLabel*>("GrainName2")->text(), "B2");
        QTest::mouseClick(grain.GrainButton(2, TSheetGrain::Y), Qt::LeftButton);
        QTest::mouseClick(grain.GrainButton(1, TSheetGrain::T), Qt::LeftButton); // the down one stays down
        EXPECT_EQ(grain.Grain(2), TSheetGrain::Y);
        EXPECT_TRUE(grain.GrainButton(1, TSheetGrain::T)->isChecked());
        EXPECT_FALSE(grain.GrainButton(2, TSheetGrain::None)->isChecked());
        opt.PageControl1->setCurrentWidget(&order);
        order.PriceEdits[1]->setFocus();
        QTest::keyClicks(order.PriceEdits[1], "300");
        order.SpareSheetsEdit->setFocus();
        QTest::keyClicks(order.SpareSheetsEdit, "100");
        Apply(opt);
    });
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Stored("Kamime", "1"), "T");
    EXPECT_EQ(Stored("Kamime", "2"), "Y");
    // None is stored as an empty value.
    EXPECT_EQ(Stored("Kamime", "4"), "");
    EXPECT_EQ(Stored("Mitsumori", "renryo1"), "69.5");
    EXPECT_EQ(Stored("Mitsumori", "tanka2"), "300");
    // SpareSheetsEdit is stored under yobi, apart from the rate's yobiritsu.
    EXPECT_EQ(Stored("Mitsumori", "yobi"), "100");
    // The rate loaded empty from 2.55, so Apply writes it back empty instead of keeping the old
    // text.
    EXPECT_EQ(Stored("Mitsumori", "yobiritsu"), "");
    EXPECT_EQ(Stored("Mitsumori", "renryo4"), "");
}

// Each case sets the text, presses one key with the cursor at the end, then checks the resulting
// text and at most one Error message.
TEST_F(OptionsTest, OrderFieldsTakeDigitsAndOneDecimalWithinTheMaximum)
{
    const QString digitsOnly = QStringLiteral("\r数字のみ入力できます");
    const QString oneDecimal = QStringLiteral("\r数字と小数点以下1桁のみ入力できます");
    const QString tooLarge = QStringLiteral("\r入力できる値を超えています");
    struct Case {
        const char* field;
        const char* before; // cursor at the end
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* after;
        QString message; // empty: accepted
    };
    // 214748364 followed by 8 would make 2147483648, one past the largest 32-bit int, so it is
    // refused; 7 makes exactly 2147483647 and is kept, and a one-decimal field takes 21474836.4.
    const Case cases[] = {
        {"ReamWeightEdit1", "69", Qt::Key_Period, {}, "69.", {}},
        {"ReamWeightEdit1", "69.", Qt::Key_5, {}, "69.5", {}},
        {"ReamWeightEdit1", "", Qt::Key_Period, {}, ".", {}},
        {"ReamWeightEdit1", "69.5", Qt::Key_5, {}, "69.5", oneDecimal},
        {"ReamWeightEdit1", "69.5", Qt::Key_Period, {}, "69.5", oneDecimal},
        {"ReamWeightEdit1", "69", Qt::Key_Minus, {}, "69", oneDecimal},
        {"ReamWeightEdit1", "214748364", Qt::Key_8, {}, "214748364", tooLarge},
        {"ReamWeightEdit1", "21474836.", Qt::Key_4, {}, "21474836.4", {}},
        {"SpareRateEdit", "2", Qt::Key_Period, {}, "2.", {}},
        {"PriceEdit3", "28", Qt::Key_Period, {}, "28", digitsOnly},
        {"PriceEdit3", "28", Qt::Key_A, {}, "28", digitsOnly},
        {"PriceEdit3", "28", Qt::Key_A, Qt::ControlModifier, "28", {}}, // an editing shortcut, not a
                                                                        // character
        {"PriceEdit3", "214748364", Qt::Key_7, {}, "2147483647", {}},
        {"PriceEdit3", "2147483647", Qt::Key_0, {}, "2147483647", tooLarge},
        {"SpareSheetsEdit", "12", Qt::Key_Backspace, {}, "1", {}},
        {"SpareSheetsEdit", "12", Qt::Key_Return, {}, "12", {}},
    };
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        ShowActive(opt);
        opt.PageControl1->setCurrentWidget(opt.OrderPage);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.field) + " '" + c.before + "'");
            auto* field = opt.findChild<QLineEdit*>(c.field);
            ASSERT_NE(field, nullptr);
            field->setFocus();
            // setText leaves the cursor at the end, which is where each case's key goes in.
            field->setText(c.before);
            // Cleared for each case so the size check counts only this key's messages.
            messages.clear();
            QTest::keyClick(field, c.key, c.mods);
            EXPECT_EQ(field->text(), c.after);
            // A refused key gives exactly one message, and an accepted one gives none.
            ASSERT_EQ(messages.size(), c.message.isEmpty() ? 0u : 1u);
            if (!c.message.isEmpty()) {
                EXPECT_EQ(messages[0].kind, pel::MsgKind::Error);
                EXPECT_EQ(messages[0].text, c.message);
            }
        }
        // Typing over a selection judges the text as it would stand.
        QLineEdit* price = opt.OrderPage->PriceEdits[0];
        // Ten nines are far over the maximum; with all of it selected, typing 5 is judged on the
        // result, 5, and is taken.
        price->setText("9999999999");
        price->setFocus();
        price->setSelection(0, 10);
        messages.clear();
        QTest::keyClick(price, Qt::Key_5);
        EXPECT_EQ(price->text(), "5");
        EXPECT_TRUE(messages.empty());
    });
}

// Each page's default button resets only its own controls and writes nothing, so the file still
// holds the loaded values.
TEST_F(OptionsTest, GrainAndOrderDefaultButtonsClearTheirPagesOnly)
{
    WriteSettings("[Kamime]\r\n1=T\r\n4=Y\r\n[Mitsumori]\r\nrenryo2=70\r\ntanka4=300\r\nyobi=5\r\n"
                  "yobiritsu=1.5\r\n[Other]\r\ntooshi=1234\r\n");
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        // Rows 1 and 4 were loaded as T and Y; after the click, all four read None.
        QTest::mouseClick(opt.GrainPage->GrainDefaultButton, Qt::LeftButton);
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(opt.GrainPage->Grain(n), TSheetGrain::None) << n;
        EXPECT_EQ(opt.OrderPage->ReamWeightEdits[1]->text(), "70"); // the other page is untouched
        QTest::mouseClick(opt.OrderPage->OrderDefaultButton, Qt::LeftButton);
        // findChildren reaches every line edit on the order page, so any field added there is
        // covered too.
        for (QLineEdit* field : opt.OrderPage->findChildren<QLineEdit*>())
            EXPECT_EQ(field->text(), "") << field->objectName().toStdString();
        // Edit26 sits on another page and keeps tooshi 1234, so the order button does not reach
        // past its own page.
        EXPECT_EQ(opt.Edit26->text(), "1234");
    });
    EXPECT_EQ(Stored("Kamime", "1"), "T"); // nothing written without Apply
}

} // namespace
