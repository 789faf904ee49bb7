// The key filter, the leave rules, the names on the targets page, the
// gripper-side pairs and the default buttons.
#include "OptionsSupport.h"

#include <QClipboard>
#include <QKeyEvent>

namespace {

// Both messages begin with a carriage return; kDigitsOnly answers a refused key or paste,
// kRequired an empty first-series name.
const QString kDigitsOnly = QStringLiteral("\r数字のみ入力できます");
const QString kRequired = QStringLiteral("\rこの欄は入力必須項目です!");

TEST_F(OptionsTest, KeyFilterLetsOnlyDigitsAndEditingKeysThrough)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* after; // the field held "12" with the cursor at the end
        bool refused;
    };
    // Each case starts from "12" with the cursor at the end; a refused key leaves the text
    // unchanged and raises exactly one error message not sent to standard error.
    const Case cases[] = {
        {"digit", Qt::Key_7, {}, "127", false},
        {"letter", Qt::Key_A, {}, "12", true},
        {"minus", Qt::Key_Minus, {}, "12", true},
        {"point", Qt::Key_Period, {}, "12", true},
        {"space", Qt::Key_Space, {}, "12", true},
        // The editing shortcuts act; the other control characters are refused.
        {"ctrl+v pastes", Qt::Key_V, Qt::ControlModifier, "1299", false},
        {"ctrl+x with nothing selected", Qt::Key_X, Qt::ControlModifier, "12", false},
        {"ctrl+a", Qt::Key_A, Qt::ControlModifier, "12", false},
        {"ctrl+backspace deletes the word", Qt::Key_Backspace, Qt::ControlModifier, "", false},
        {"ctrl+b", Qt::Key_B, Qt::ControlModifier, "12", true},
        {"ctrl+enter", Qt::Key_Return, Qt::ControlModifier, "12", true},
        {"ctrl+[ as escape", Qt::Key_BracketLeft, Qt::ControlModifier, "12", false},
        {"ctrl+]", Qt::Key_BracketRight, Qt::ControlModifier, "12", true},
        {"ctrl+\\", Qt::Key_Backslash, Qt::ControlModifier, "12", true},
        {"backspace", Qt::Key_Backspace, {}, "1", false},
        {"enter", Qt::Key_Return, {}, "12", false},
        {"left arrow", Qt::Key_Left, {}, "12", false},
        {"delete", Qt::Key_Delete, {}, "12", false},
    };
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        ShowActive(opt);
        // The clipboard is set once before the cases, so Ctrl+V turns "12" into "1299".
        QGuiApplication::clipboard()->setText("99");
        opt.PageControl1->setCurrentIndex(2);
        opt.Edit18->setFocus();
        // Each case resets the field and clears the messages, so one case's refusal cannot carry
        // into the next.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            messages.clear();
            opt.Edit18->setText("12");
            QTest::keyClick(opt.Edit18, c.key, c.mods);
            EXPECT_EQ(opt.Edit18->text(), c.after);
            ASSERT_EQ(messages.size(), c.refused ? 1u : 0u);
            if (c.refused) {
                EXPECT_EQ(messages[0].kind, pel::MsgKind::Error);
                EXPECT_FALSE(messages[0].standardError);
                EXPECT_EQ(messages[0].text, kDigitsOnly);
            }
        }
    });
}

// A pasted text passes when each of its characters would pass as typed.
TEST_F(OptionsTest, PastedTextPassesTheDigitsFilter)
{
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        ShowActive(opt);
        opt.PageControl1->setCurrentIndex(2);
        opt.Edit18->setFocus();
        // A pasted text is refused whole when any character is not a digit, so "-5" and "3 4"
        // leave "12", while "34" is appended.
        const std::pair<const char*, const char*> cases[] = {{"34", "1234"}, {"-5", "12"}, {"3 4", "12"}};
        for (const auto& [pasted, after] : cases) {
            SCOPED_TRACE(pasted);
            messages.clear();
            opt.Edit18->setText("12");
            QGuiApplication::clipboard()->setText(QString::fromUtf8(pasted));
            // Shift+Insert pastes, so the paste goes through the same key filter as typing.
            QTest::keyClick(opt.Edit18, Qt::Key_Insert, Qt::ShiftModifier);
            EXPECT_EQ(opt.Edit18->text(), after);
            // Refusal is derived from the expected text: only a refused paste leaves "12".
            const bool refused = std::string(after) == "12";
            ASSERT_EQ(messages.size(), refused ? 1u : 0u);
            if (refused) {
                EXPECT_EQ(messages[0].text, kDigitsOnly);
            }
        }
    });
}

TEST_F(OptionsTest, KeyFilterLooksAtEveryCharacterOfAPress)
{
    // An input method or a window system may attach several characters to
    // one key press: a digit in front must not carry the others through.
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        ShowActive(opt);
        opt.PageControl1->setCurrentIndex(4);
        opt.Edit26->setFocus();
        opt.Edit26->setText("12");
        // The key code is a digit but the attached text is "3a", so the press must be judged by
        // its text and refused whole; the second press carries "34" and is accepted whole.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("3a"));
        QApplication::sendEvent(opt.Edit26, &press);
        EXPECT_EQ(opt.Edit26->text(), "12");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, kDigitsOnly);

        messages.clear();
        QKeyEvent digits(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("34"));
        QApplication::sendEvent(opt.Edit26, &digits);
        EXPECT_EQ(opt.Edit26->text(), "1234");
        EXPECT_TRUE(messages.empty());
    });
}

TEST_F(OptionsTest, EveryNumericFieldFiltersAndNoOtherFieldDoes)
{
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        ShowActive(opt);
        int refused = 0;
        // Every editable line edit in the dialog is visited; its page is brought to the front so
        // it can take focus, then an "x" is typed.
        for (QLineEdit* field : opt.findChildren<QLineEdit*>()) {
            if (field->isReadOnly())
                continue;
            opt.PageControl1->setCurrentIndex(opt.PageControl1->indexOf(field->parentWidget()));
            field->setFocus();
            field->setText("");
            messages.clear();
            QTest::keyClicks(field, "x");
            // A field without the filter takes the "x" silently; a filtered one stays empty and
            // raises a message, which counts it.
            if (messages.empty()) {
                EXPECT_EQ(field->text(), "x") << field->objectName().toStdString();
            } else {
                EXPECT_EQ(field->text(), "") << field->objectName().toStdString();
                ++refused;
            }
        }
        // And the ten fields of the order page, and the quote page's 56 press
        // fields, nine of the cutting page, five extra lines and the tax rate.
        EXPECT_EQ(refused, 18 + 10 + 56 + 9 + 5 + 1);
        // The name fields keep the input method, the numeric ones do not.
        EXPECT_TRUE(opt.Edit1->testAttribute(Qt::WA_InputMethodEnabled));
        // Edit1 is a series name and Edit26 a numeric field, so only Edit1 keeps input-method
        // entry.
        EXPECT_FALSE(opt.Edit26->testAttribute(Qt::WA_InputMethodEnabled));
    });
}

TEST_F(OptionsTest, LeaveRulesFillEmptyFieldsAndRecomputeTheAreas)
{
    struct Case {
        const char* field;
        const char* typed;
        const char* after;
        const char* areaField; // nullptr: no area to look at
        const char* area;
    };
    // An emptied field gets its default on leaving (0, or 2000 for Edit26) and typed leading zeros
    // are kept; the area is short side times long side, e.g. 0788 read as 788 with the default
    // 1091 gives 859708, and 900 with 625 gives 562500.
    const Case cases[] = {
        {"Edit17", "", "0", nullptr, nullptr},
        {"Edit21", "", "0", nullptr, nullptr},
        {"Edit25", "", "0", nullptr, nullptr},
        {"Edit26", "", "2000", nullptr, nullptr},
        {"Edit19", "007", "007", nullptr, nullptr},
        {"Edit26", "0100", "0100", nullptr, nullptr},
        {"Edit5", "", "0", "Edit16", "0"},
        {"Edit12", "900", "900", "Edit28", "562500"},
        {"Edit2", "0788", "0788", "Edit15", "859708"},
        {"Edit3", "4000000", "4000000", "Edit15", "3152000000"}, // beyond 32 bits, shown whole
    };
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        ShowActive(opt);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.field);
            auto* field = opt.findChild<QLineEdit*>(c.field);
            ASSERT_NE(field, nullptr);
            opt.PageControl1->setCurrentIndex(opt.PageControl1->indexOf(field->parentWidget()));
            field->setFocus();
            field->setText(c.typed);
            // Tab keeps focus inside the dialog, so the leave rule runs.
            QTest::keyClick(field, Qt::Key_Tab); // to the next control of the dialog
            EXPECT_FALSE(field->hasFocus());
            EXPECT_EQ(field->text(), c.after);
            if (c.areaField) {
                EXPECT_EQ(opt.findChild<QLineEdit*>(c.areaField)->text(), c.area);
            }
        }
        EXPECT_TRUE(messages.empty());
    });
}

// Focus that goes to another window runs no leave rule: the emptied Edit1 stays empty with no
// message, whereas Edit2, left for Edit1 within the dialog, became "0".
TEST_F(OptionsTest, NoLeaveRuleWhenTheFocusGoesToAnotherWindow)
{
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        ShowActive(opt);
        opt.Edit2->setFocus();
        opt.Edit2->clear();
        opt.Edit1->setFocus(); // within the dialog: Edit2 becomes "0"
        opt.Edit1->clear();
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(opt.Edit1->text(), "");
        EXPECT_EQ(opt.Edit2->text(), "0");
    });
}

TEST_F(OptionsTest, AnEmptySeriesOneNameCannotBeLeft)
{
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        ShowActive(opt);
        opt.Edit5->clear();
        opt.Edit1->setFocus();
        opt.Edit1->clear();
        // Clicking another field with the first-series name (Edit1) empty is refused: one
        // kRequired error, and focus goes back to Edit1.
        QTest::mouseClick(opt.Edit5, Qt::LeftButton);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, kRequired);
        EXPECT_EQ(messages[0].kind, pel::MsgKind::Error);
        EXPECT_TRUE(opt.Edit1->hasFocus());
        EXPECT_EQ(opt.Edit5->text(), ""); // it was never entered, so never left

        // Leaving for another page: back to the first page and the name.
        messages.clear();
        // Changing page with the name empty also raises the message and returns to page 0 with
        // focus on Edit1.
        opt.PageControl1->setCurrentIndex(3);
        QApplication::processEvents();
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(opt.PageControl1->currentIndex(), 0);
        EXPECT_TRUE(opt.Edit1->hasFocus());

        // Leaving the copy on the targets page with the name empty.
        opt.Edit1->setText("4/6");
        opt.PageControl1->setCurrentIndex(1);
        opt.Edit29->setFocus();
        opt.Edit1->clear();
        messages.clear();
        // The targets page shows the names in Edit29 to Edit32; clicking a check box there with
        // Edit1 empty is refused the same way.
        QTest::mouseClick(opt.CheckBox(6), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, kRequired);
        EXPECT_EQ(opt.PageControl1->currentIndex(), 0);
        EXPECT_TRUE(opt.Edit1->hasFocus());
    });
}

TEST_F(OptionsTest, EveryChangeOfPageCopiesTheNamesToTheTargetsPage)
{
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        // On each change of page the four names are copied to the targets page as they stand, an
        // emptied one too (Edit10 into Edit32).
        opt.Edit4->setText("B2");
        opt.Edit10->clear();
        opt.PageControl1->setCurrentIndex(1);
        EXPECT_EQ(opt.Edit29->text(), "4/6");
        EXPECT_EQ(opt.Edit30->text(), "B2");
        EXPECT_EQ(opt.Edit31->text(), "菊");
        EXPECT_EQ(opt.Edit32->text(), "");
        // Typing alone does not copy; the new name reaches Edit31 only after the page changes
        // again.
        opt.Edit7->setText("K"); // typing alone does not copy
        EXPECT_EQ(opt.Edit31->text(), "菊");
        opt.PageControl1->setCurrentIndex(5);
        opt.PageControl1->setCurrentIndex(1);
        EXPECT_EQ(opt.Edit31->text(), "K");
    });
}

// Each series has a pair of speed buttons, 2n-1 and 2n, and one of them is always down; clicking
// the one already down keeps it down, clicking the other raises its partner.
TEST_F(OptionsTest, GripperSidePairsKeepExactlyOneButtonDown)
{
    StartProgram();
    OpenOptions([&](TF_opt& opt) {
        ShowActive(opt);
        opt.PageControl1->setCurrentIndex(2);
        QTest::mouseClick(opt.SpeedButton(1), Qt::LeftButton); // already down
        EXPECT_TRUE(opt.SpeedButton(1)->isChecked());
        EXPECT_FALSE(opt.SpeedButton(2)->isChecked());
        QTest::mouseClick(opt.SpeedButton(6), Qt::LeftButton);
        EXPECT_FALSE(opt.SpeedButton(5)->isChecked());
        EXPECT_TRUE(opt.SpeedButton(6)->isChecked());
        EXPECT_TRUE(opt.SpeedButton(7)->isChecked()); // other rows untouched
        Apply(opt);
    });
    // After Apply, series 1 with its first button down is stored as 1, series 3 with its second
    // button (6) down as 0.
    EXPECT_EQ(Stored("KuwaeHen", "1"), "1");
    EXPECT_EQ(Stored("KuwaeHen", "3"), "0");
}

TEST_F(OptionsTest, DefaultButtonsRefillOnlyTheirPageAndWriteNothing)
{
    StartProgram();
    const std::string before = ReadSettings();
    OpenOptions([&](TF_opt& opt) {
        // Every field, box, gripper side and colour is first set away from its default so each
        // button's effect can be seen.
        for (QLineEdit* e : opt.findChildren<QLineEdit*>())
            if (!e->isReadOnly())
                e->setText("1");
        for (int k = 1; k <= 16; ++k)
            opt.CheckBox(k)->setChecked(k % 2 == 0);
        for (int n = 1; n <= 4; ++n)
            opt.SetGripperSide(n, false);
        opt.ColorBox1->SetSelected(0);
        opt.ColorBox2->SetSelected(0);

        opt.Button1->click();
        // The default sheets with their areas, e.g. 788 x 1091 = 859708 and 625 x 880 = 550000.
        const char* sheets[4][4] = {{"4/6", "788", "1091", "859708"},
                                    {"B", "765", "1085", "830025"},
                                    {"菊", "636", "939", "597204"},
                                    {"A", "625", "880", "550000"}};
        for (int n = 1; n <= 4; ++n) {
            EXPECT_EQ(opt.NameField(n)->text(), QString::fromUtf8(sheets[n - 1][0]));
            EXPECT_EQ(opt.ShortField(n)->text(), sheets[n - 1][1]);
            EXPECT_EQ(opt.LongField(n)->text(), sheets[n - 1][2]);
            EXPECT_EQ(opt.AreaField(n)->text(), sheets[n - 1][3]);
        }
        EXPECT_EQ(opt.Edit17->text(), "1"); // other pages untouched

        // Button8 checks every target box except 1 and 5.
        opt.Button8->click();
        for (int k = 1; k <= 16; ++k)
            EXPECT_EQ(opt.CheckBox(k)->isChecked(), k != 1 && k != 5) << k;

        // Button3 sets the gripper margins to 10, 10, 6 and 4, the tail margins to 0 and the long
        // side for every series, leaving Edit25 as typed until Button4 sets it to 3.
        opt.Button3->click();
        const char* front[4] = {"10", "10", "6", "4"};
        for (int n = 1; n <= 4; ++n) {
            EXPECT_EQ(opt.GripperField(n)->text(), front[n - 1]);
            EXPECT_EQ(opt.GripperTailField(n)->text(), "0");
            EXPECT_TRUE(opt.GripperSideLong(n));
            EXPECT_FALSE(opt.SpeedButton(2 * n)->isChecked());
        }
        EXPECT_EQ(opt.Edit25->text(), "1");

        opt.Button4->click();
        EXPECT_EQ(opt.Edit25->text(), "3");
        opt.Button5->click();
        EXPECT_EQ(opt.Edit26->text(), "3000");
        // Button2 empties both picture paths and restores the two colours.
        opt.Button2->click();
        EXPECT_EQ(opt.Edit13->text(), "");
        EXPECT_EQ(opt.Edit14->text(), "");
        EXPECT_EQ(opt.ColorBox1->Selected(), 0xFF0000);
        EXPECT_EQ(opt.ColorBox2->Selected(), 0x00FFFF);
    });
    // No Apply was pressed, so the file keeps its bytes and no message was raised.
    EXPECT_EQ(ReadSettings(), before);
    EXPECT_TRUE(messages.empty());
}

TEST_F(OptionsTest, PictureButtonsOfferBitmapsAndKeepThePathOnCancel)
{
    StartProgram();
    std::vector<QString> filters;
    QString answer = "/pictures/title.bmp";
    // The hook takes the place of the file dialog: it records the filter offered and returns
    // `answer`, an empty answer standing for a cancel.
    pel::SetOpenPictureHook([&](const QString& filter) {
        filters.push_back(filter);
        return answer;
    });
    OpenOptions([&](TF_opt& opt) {
        opt.Button6->click();
        EXPECT_EQ(opt.Edit13->text(), "/pictures/title.bmp");
        // An empty answer keeps the path already in the field.
        answer = "";
        opt.Button6->click();
        EXPECT_EQ(opt.Edit13->text(), "/pictures/title.bmp");
        answer = "/pictures/body.bmp";
        opt.Button7->click();
        EXPECT_EQ(opt.Edit14->text(), "/pictures/body.bmp");
        EXPECT_EQ(opt.Edit13->text(), "/pictures/title.bmp");
    });
    ASSERT_EQ(filters.size(), 3u);
    for (const QString& f : filters)
        EXPECT_EQ(f, "ビットマップ (*.bmp)");
}

TEST_F(OptionsTest, AChosenPictureTheFileCannotHoldIsRefused)
{
    StartProgram();
    // A path holding a character the Shift-JIS settings file cannot store is refused with a
    // message on standard error, and the field keeps what it held: the old title path, an empty
    // body path.
    QString answer = QStringLiteral("/home/u/Téléchargements/a.bmp");
    pel::SetOpenPictureHook([&](const QString&) { return answer; });
    OpenOptions([&](TF_opt& opt) {
        opt.Edit13->setText("/pictures/title.bmp");
        opt.Button6->click();
        EXPECT_EQ(opt.Edit13->text(), "/pictures/title.bmp");
        opt.Button7->click();
        EXPECT_EQ(opt.Edit14->text(), "");
        ASSERT_EQ(messages.size(), 2u);
        for (const auto& m : messages) {
            EXPECT_TRUE(m.standardError);
            EXPECT_EQ(m.text,
                      QStringLiteral("'é' (U+00E9) は設定ファイル (Shift-JIS) に保存できない文字です."));
        }
        // A Japanese path is stored as chosen.
        answer = QStringLiteral("/home/u/写真①/髙～.bmp");
        opt.Button7->click();
        EXPECT_EQ(opt.Edit14->text(), answer);
    });
}

} // namespace
