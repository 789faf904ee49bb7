// Text pasted through the context menu into every numeric field of the main
// window and of the options dialog: letters, signs, "$FF", eleven digits and
// an empty text. The key filter never sees a paste, so the leave rules, the
// Calculate command and Apply meet the text; each case ends in the message
// its rule gives and changes nothing but its own field (and, for a sheet
// side, the area column).
#include "UiFixture.h"
#include "options/TF_opt.h"
#include "settings/Cp932.h"
#include "settings/IniEngine.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

// Select everything and paste, as the context menu's two entries do.
void Paste(QLineEdit* edit, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    edit->setFocus();
    edit->selectAll();
    edit->paste();
}

void TabAway(QLineEdit* edit)
{
    ASSERT_TRUE(edit->hasFocus()) << edit->objectName().toStdString();
    QTest::keyClick(edit, Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_FALSE(edit->hasFocus()) << edit->objectName().toStdString();
}

QString TooLarge(const char* text)
{
    return QStringLiteral("'%1' は大きすぎます (最大 2147483647)").arg(QString::fromUtf8(text));
}

QString NotAnInteger(const char* text)
{
    return QStringLiteral("'%1' は整数ではありません.").arg(QString::fromUtf8(text));
}

QStringList Texts(const QList<QLineEdit*>& edits)
{
    QStringList texts;
    for (const QLineEdit* e : edits)
        texts << e->text();
    return texts;
}

class BadInput : public UiFixture {
protected:
    void ShowActive(QWidget* w)
    {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // Every message is this standard error, and there is at least one.
    void ExpectStandardErrors(const QString& text)
    {
        EXPECT_FALSE(messages.empty());
        for (const pel::MessageRecord& m : messages) {
            EXPECT_TRUE(m.standardError);
            EXPECT_EQ(m.text, text);
        }
    }

    void ExpectOnlyStandardError(const QString& text)
    {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].standardError);
        EXPECT_EQ(messages[0].text, text);
    }
};

struct MainCase {
    const char* pasted;
    const char* afterLeave;
    bool conversionError;  // the leave rule and Calculate report the text
    bool tooLarge = false; // reported as too large, naming the largest
};

const MainCase kMainCases[] = {
    {"1a2", "1a2", true},
    {"-12", "-12", false},
    {"+12", "12", false},
    {"$FF", "255", false},
    {"12345678901", "12345678901", true, true},
    {"", "", false}, // Calculate then lists the missing field
};

TEST_F(BadInput, PastedIntoTheMainWindowsFields)
{
    WriteSettings(DefaultSheetSettings());
    const std::string storedBefore = ReadSettings();
    StartProgram();
    ShowActive(F_main);
    const QList<QLineEdit*> fields{F_main->Edit1, F_main->Edit2, F_main->Edit3};
    const QStringList job{"210", "297", "3000"};
    const char* const missingLine[] = {"・仕上げサイズが未入力です", "・仕上げサイズが未入力です",
                                       "・印刷枚数が未入力です"};

    for (int f = 0; f < 3; ++f) {
        for (const MainCase& c : kMainCases) {
            SCOPED_TRACE(fields[f]->objectName().toStdString() + " <- '" + c.pasted + "'");
            for (int i = 0; i < 3; ++i)
                fields[i]->setText(job[i]);
            messages.clear();
            shownDialogs.clear();

            Paste(fields[f], QString::fromUtf8(c.pasted));
            TabAway(fields[f]);
            EXPECT_EQ(fields[f]->text(), QString::fromUtf8(c.afterLeave));
            const QString fault = c.tooLarge ? TooLarge(c.pasted) : NotAnInteger(c.pasted);
            if (c.conversionError)
                ExpectOnlyStandardError(fault);
            else
                EXPECT_TRUE(messages.empty());
            QStringList others = job;
            others[f] = fields[f]->text();
            EXPECT_EQ(Texts(fields), others) << "another field changed";

            if (!c.conversionError && *c.pasted)
                continue; // a number: the calculation goes on as for any other
            messages.clear();
            QString warning;
            onModal = [&](QDialog& d) {
                if (auto* label = d.findChild<QLabel*>("Label2"))
                    warning = label->text();
                return int(QDialog::Rejected);
            };
            QTest::mouseClick(F_main->findChild<pel::TImage*>("Image14"), Qt::LeftButton, Qt::NoModifier,
                              QPoint(50, 30));
            onModal = nullptr;
            if (c.conversionError) {
                ExpectOnlyStandardError(fault);
            } else {
                EXPECT_TRUE(messages.empty());
                ASSERT_EQ(shownDialogs.size(), 1u);
                EXPECT_EQ(shownDialogs[0], QStringLiteral("F_warning"));
                EXPECT_TRUE(warning.contains(QString::fromUtf8(missingLine[f]))) << warning.toStdString();
            }
            EXPECT_FALSE(F_main->BitBtn5->isEnabled());
            EXPECT_TRUE(F_main->Edit4->text().isEmpty());
        }
    }
    EXPECT_EQ(ReadSettings(), storedBefore) << "bad input reached the settings file";
}

enum class Group { Side, Margin, Ceiling };

struct OptionField {
    const char* name;
    int page;
    Group group;
    const char* section;
    const char* key;
};

const OptionField kOptionFields[] = {
    {"Edit2", 0, Group::Side, "Ssize", "1"},        {"Edit3", 0, Group::Side, "Lsize", "1"},
    {"Edit5", 0, Group::Side, "Ssize", "2"},        {"Edit6", 0, Group::Side, "Lsize", "2"},
    {"Edit8", 0, Group::Side, "Ssize", "3"},        {"Edit9", 0, Group::Side, "Lsize", "3"},
    {"Edit11", 0, Group::Side, "Ssize", "4"},       {"Edit12", 0, Group::Side, "Lsize", "4"},
    {"Edit17", 2, Group::Margin, "KuwaeF", "1"},    {"Edit18", 2, Group::Margin, "KuwaeF", "2"},
    {"Edit19", 2, Group::Margin, "KuwaeF", "3"},    {"Edit20", 2, Group::Margin, "KuwaeF", "4"},
    {"Edit24", 2, Group::Margin, "KuwaeB", "1"},    {"Edit23", 2, Group::Margin, "KuwaeB", "2"},
    {"Edit22", 2, Group::Margin, "KuwaeB", "3"},    {"Edit21", 2, Group::Margin, "KuwaeB", "4"},
    {"Edit25", 3, Group::Margin, "Other", "tonbo"}, {"Edit26", 4, Group::Ceiling, "Other", "tooshi"},
};

const char* const kPasted[] = {"1a2", "-5", "+5", "$FF", "12345678901", ""};

bool IsInteger(const char* text)
{
    return std::string(text) != "1a2" && std::string(text) != "12345678901" && *text;
}

// The area a side field gives its row: its own value times the other side.
QString AreaWith(const char* pasted, const QString& otherSide)
{
    const qint64 side = std::string(pasted) == "$FF" ? 255 : QString::fromUtf8(pasted).toLongLong();
    return QString::number(side * otherSide.toLongLong());
}

class BadOptionInput : public BadInput {
protected:
    // Every case in one opening of the dialog, which is put back after each.
    void RunCases(TF_opt& opt)
    {
        ShowActive(&opt);
        const QPointer<TF_opt> alive(&opt);
        QTest::mouseClick(opt.BitBtn1, Qt::LeftButton); // every key stored once
        EXPECT_TRUE(messages.empty());
        const std::string baseline = ReadSettings();
        // Every change of page copies the names to the targets page; do it
        // once so that it changes nothing later.
        for (int page = opt.PageControl1->count() - 1; page >= 0; --page)
            opt.PageControl1->setCurrentIndex(page);
        const QList<QLineEdit*> all = opt.findChildren<QLineEdit*>();
        const QStringList before = Texts(all);

        for (const OptionField& field : kOptionFields) {
            QLineEdit* edit = opt.findChild<QLineEdit*>(field.name);
            ASSERT_NE(edit, nullptr) << field.name;
            const QString original = edit->text();
            int row = 0;
            QLineEdit* otherSide = nullptr;
            for (int n = 1; n <= 4; ++n) {
                if (edit == opt.ShortField(n) || edit == opt.LongField(n)) {
                    row = n;
                    otherSide = edit == opt.ShortField(n) ? opt.LongField(n) : opt.ShortField(n);
                }
            }
            for (const char* pasted : kPasted) {
                SCOPED_TRACE(std::string(field.name) + " <- '" + pasted + "'");
                ASSERT_TRUE(alive) << "the dialog went away";
                opt.PageControl1->setCurrentIndex(field.page);
                messages.clear();

                Paste(edit, QString::fromUtf8(pasted));
                TabAway(edit);
                const bool empty = !*pasted;
                const QString expectedText = !empty                          ? QString::fromUtf8(pasted)
                                             : field.group == Group::Ceiling ? QStringLiteral("2000")
                                                                             : QStringLiteral("0");
                EXPECT_EQ(edit->text(), expectedText) << "no tidying beyond the empty rule";
                const bool badSide = field.group == Group::Side && !empty && !IsInteger(pasted);
                if (badSide)
                    ExpectOnlyStandardError(NotAnInteger(pasted));
                else
                    EXPECT_TRUE(messages.empty());

                // Nothing else changed, but the area of the side's row.
                QStringList expected = before;
                expected[all.indexOf(edit)] = edit->text();
                if (row && !badSide)
                    expected[all.indexOf(opt.AreaField(row))] =
                        empty ? "0" : AreaWith(pasted, otherSide->text());
                EXPECT_EQ(Texts(all), expected);

                // Apply stores the text as it stands, or stops at the area.
                messages.clear();
                QTest::mouseClick(opt.BitBtn1, Qt::LeftButton);
                EXPECT_TRUE(opt.isVisible());
                if (badSide) {
                    // Apply's area step fails; so does the leave rule of a side
                    // field that had the focus.
                    ExpectStandardErrors(NotAnInteger(pasted));
                    EXPECT_EQ(ReadSettings(), baseline) << "Apply wrote before its area step";
                } else {
                    EXPECT_TRUE(messages.empty());
                    EXPECT_EQ(ReadSettings(),
                              pel::ini::WriteValue(baseline, field.section, field.key,
                                                   pel::Utf8ToCp932(expectedText.toStdString())))
                        << "Apply changed more than the field's key";
                }

                // Back to the start for the next case.
                edit->setText(original);
                opt.Edit2Exit(opt.BitBtn1);
                WriteSettings(baseline);
                ASSERT_EQ(Texts(all), before);
            }
        }
    }
};

TEST_F(BadOptionInput, PastedIntoTheOptionsDialogsNumericFields)
{
    WriteSettings(DefaultSheetSettings());
    StartProgram();
    onModal = [&](QDialog& d) {
        auto* opt = qobject_cast<TF_opt*>(&d);
        EXPECT_NE(opt, nullptr);
        if (opt)
            RunCases(*opt);
        return int(QDialog::Rejected);
    };
    F_main->BitBtn2->click();
    onModal = nullptr;
    EXPECT_EQ(shownDialogs.size(), 1u);
}

} // namespace
