// The page "見積条件": what Apply stores and the dialog shows again, the
// number fields' key rule, a pasted text refused with its press in view,
// and the default buttons.
#include "options/QuotePage.h"
#include "OptionsSupport.h"

namespace {

// Types one press into the second slot and fills the cost, extra, tax and shop fields, then
// applies. It checks the stored values through ReadQuoteSettings and opens the dialog again to see
// them shown back.
TEST_F(OptionsTest, QuotePageStoresAndShowsAgain)
{
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        // The typed fields take key presses, so the dialog must be on screen and active first.
        ShowActive(opt);
        TQuotePage& page = *opt.QuotePage;
        opt.PageControl1->setCurrentWidget(&page);
        // Brings the second press into view; its fields sit at index 1 of the per-press arrays.
        page.ShowPress(2);
        const std::pair<QLineEdit*, const char*> typed[] = {
            {page.PressNames[1], "SM74"},   {page.PressWidths[1], "800"},     {page.PressHeights[1], "560"},
            {page.PlatePrices[1], "2500"},  {page.BaseCharges[1], "4000"},    {page.RunCharges[1], "1500"},
            {page.Spoilages[1], "50"},      {page.MinimumCharges[1], "8000"}, {page.CutPerCutEdit, "30"},
            {page.HeavyLimitEdit, "135.5"}, {page.ExtraTexts[0], "色校正"},   {page.ExtraYens[0], "12000"},
            {page.TaxRateEdit, "8"},        {page.ShopEdit, "ペルミ印刷"},
        };
        for (const auto& [field, text] : typed) {
            // Cleared first so the typed text replaces whatever the field showed, such as a
            // default.
            field->clear();
            // Japanese arrives through the input method, not as key presses.
            if (QString::fromUtf8(text).toLatin1() == QByteArray(text))
                QTest::keyClicks(field, QString::fromUtf8(text));
            else
                field->setText(QString::fromUtf8(text));
        }
        // Index 1 of the rounding box is read back below as HalfUp.
        page.TaxRoundingBox->setCurrentIndex(1);
        ASSERT_TRUE(messages.empty());
        Apply(opt);
    });
    pel::TSettingsFile ini(SettingsPath());
    const pel::TQuoteSettings stored = pel::ReadQuoteSettings(ini);
    ASSERT_EQ(stored.presses.size(), 1u); // the unnamed presses are not listed
    EXPECT_EQ(stored.presses[0].name, "SM74");
    EXPECT_EQ(stored.presses[0].maxWidth, 800);
    EXPECT_EQ(stored.presses[0].maxHeight, 560);
    EXPECT_EQ(stored.presses[0].platePrice, 2500);
    EXPECT_EQ(stored.presses[0].runCharge, 1500);
    EXPECT_EQ(stored.presses[0].minimumCharge, 8000);
    EXPECT_EQ(stored.cutPerCut, 30);
    EXPECT_EQ(stored.liftSheets, 500); // left at its default
    // Decimal fields are stored in tenths: 135.5 becomes 1355, and the tax rate 8 becomes 80
    // below.
    EXPECT_EQ(stored.heavyLimit, 1355);
    EXPECT_EQ(stored.extras[0].text, "色校正");
    EXPECT_EQ(stored.extras[0].yen, 12000);
    EXPECT_EQ(stored.taxRate, 80);
    EXPECT_EQ(stored.taxRounding, pel::TTaxRounding::HalfUp);
    EXPECT_EQ(stored.shop, "ペルミ印刷");

    // Shown again as stored, the press in the first place.
    OpenOptions([&](TF_opt& opt) {
        // The press typed in the second slot comes back in the first, since only named presses
        // were stored.
        EXPECT_EQ(opt.QuotePage->PressNames[0]->text(), "SM74");
        EXPECT_EQ(opt.QuotePage->PressWidths[0]->text(), "800");
        EXPECT_EQ(opt.QuotePage->HeavyLimitEdit->text(), "135.5");
        EXPECT_EQ(opt.QuotePage->TaxRateEdit->text(), "8");
        EXPECT_EQ(opt.QuotePage->CutBaseEdit->text(), ""); // zero: none
        EXPECT_EQ(opt.QuotePage->TaxRoundingBox->currentIndex(), 1);
    });
}

// Types into fields one key at a time and checks which keys stay and the single message each
// refusal raises. It then checks Apply on pasted text and one default button.
TEST_F(OptionsTest, QuotePageFieldsTakeDigitsAsTheOrderPageDoes)
{
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        ShowActive(opt);
        TQuotePage& page = *opt.QuotePage;
        opt.PageControl1->setCurrentWidget(&page);
        struct Case {
            QLineEdit* field;
            const char* keys;
            const char* kept;
            const char* message; // "" when every key is taken
        } cases[] = {
            {page.PlatePrices[0], "12a", "12", "\r数字のみ入力できます"},
            {page.PlatePrices[0], "1.5", "15", "\r数字のみ入力できます"},
            {page.TaxRateEdit, "8.55", "8.5", "\r数字と小数点以下1桁のみ入力できます"},
            {page.LiftSheetsEdit, "3000000000", "300000000", "\r入力できる値を超えています"},
            {page.ShopEdit, "a.1", "a.1", ""},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.keys);
            // Turns the inner page to the one that holds the field, so the field is shown before
            // it takes focus.
            for (int i = 0; i < page.Pages->count(); ++i)
                if (page.Pages->widget(i)->isAncestorOf(c.field))
                    page.Pages->setCurrentIndex(i);
            c.field->clear();
            c.field->setFocus();
            // Cleared per case so each case sees only the messages its own keys raised.
            messages.clear();
            QTest::keyClicks(c.field, c.keys);
            // Refused keys are dropped and the rest kept. In "1.5" only the dot is refused, giving
            // 15, and in "8.55" the second decimal goes, giving 8.5. In 3000000000 the tenth digit
            // is refused as too large.
            EXPECT_EQ(c.field->text(), c.kept);
            if (*c.message) {
                ASSERT_EQ(messages.size(), 1u);
                EXPECT_EQ(messages[0].text, QString::fromUtf8(c.message));
            } else {
                EXPECT_TRUE(messages.empty());
            }
        }

        // Pasted text passed no key rule: Apply refuses it with its press in
        // view and writes nothing.
        messages.clear();
        page.ShowPress(1);
        page.Pages->setCurrentIndex(3);
        // setText passes no key rule, so the comma reaches the fifth press's run charge while
        // press 1 and inner page 3 are shown.
        page.RunCharges[4]->setText(QStringLiteral("1,500"));
        Apply(opt);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QStringLiteral("\r数字のみ入力できます"));
        // Apply turns the inner page back to 0 and the press view to the fifth press, the one
        // holding the refused text.
        EXPECT_EQ(page.Pages->currentIndex(), 0);
        EXPECT_EQ(page.ShownPress(), 5);
        // A refused Apply writes no key at all, so even the valid tax rate is absent.
        EXPECT_EQ(Stored("Quote", "taxRate"), "<missing>");

        // Each default button refills only its own inner page.
        page.RunCharges[4]->clear();
        page.LiftSheetsEdit->setText(QStringLiteral("100"));
        page.ShopEdit->setText(QStringLiteral("X"));
        // The cost page's default button resets the lift sheets to 500 but leaves the shop name,
        // and without Apply nothing is stored.
        QTest::mouseClick(page.CostDefaultButton, Qt::LeftButton);
        EXPECT_EQ(page.LiftSheetsEdit->text(), "500");
        EXPECT_EQ(page.ShopEdit->text(), "X");
        EXPECT_EQ(Stored("Quote", "liftSheets"), "<missing>");
    });
}

// Checks that each visible child's bottom-right corner lies inside its inner page. When
// PEL_SHOT_DIR is set, it also saves a picture of each inner page, numbered from 1.
TEST_F(OptionsTest, QuotePagesLookRight)
{
    StartProgram();
    const QString shots = qEnvironmentVariable("PEL_SHOT_DIR");
    OpenOptions([&](TF_opt& opt) {
        ShowActive(opt);
        opt.PageControl1->setCurrentWidget(opt.QuotePage);
        for (int i = 0; i < opt.QuotePage->Pages->count(); ++i) {
            opt.QuotePage->Pages->setCurrentIndex(i);
            QWidget* sheet = opt.QuotePage->Pages->widget(i);
            for (QWidget* w : sheet->findChildren<QWidget*>())
                if (w->isVisibleTo(sheet))
                    EXPECT_TRUE(sheet->rect().contains(w->mapTo(sheet, w->rect().bottomRight())))
                        << w->objectName().toStdString();
            if (!shots.isEmpty())
                opt.grab().save(QStringLiteral("%1/options_quote%2.png").arg(shots).arg(i + 1));
        }
    });
}

} // namespace
