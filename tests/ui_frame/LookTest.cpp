// Every window at its size, in our fonts and with our pictures. With
// PEL_SHOT_DIR set, every window and every options page is also saved as a
// PNG there (scripts/screenshots).
#include "UiFixture.h"
#include "app/Program.h"
#include "dialogs/TF_ver.h"
#include "dialogs/TF_warning.h"
#include "options/TF_opt.h"
#include "platform/Artwork.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

class LookTest : public UiFixture {
protected:
    // Saves the window when screenshots are asked for.
    static void Shot(QWidget& window, const QString& name)
    {
        const QString dir = qEnvironmentVariable("PEL_SHOT_DIR");
        if (!dir.isEmpty()) {
            EXPECT_TRUE(window.grab().save(QStringLiteral("%1/%2.png").arg(dir, name))) << name.toStdString();
        }
    }

    // The controls of this window, not of the windows it owns.
    template <class T> static std::vector<T*> Own(QWidget& window)
    {
        std::vector<T*> own;
        for (T* w : window.findChildren<T*>())
            if (w->window() == &window)
                own.push_back(w);
        return own;
    }

    // Texts that are still the control's own name are placeholders.
    static void ExpectNoPlaceholder(QWidget& window)
    {
        for (QLabel* l : Own<QLabel>(window))
            if (!l->objectName().isEmpty()) {
                EXPECT_NE(l->text(), l->objectName()) << window.objectName().toStdString();
            }
        for (QAbstractButton* b : Own<QAbstractButton>(window))
            if (!b->objectName().isEmpty()) {
                EXPECT_NE(b->text(), b->objectName()) << window.objectName().toStdString();
            }
    }

    // Which face the font machinery really chose.
    static QString Face(const QWidget* w) { return QFontInfo(w->font()).family(); }

    // A secondary window's title bar: golden picture across the top, close
    // square 3 below its top and closeRight from its right end.
    static void ExpectSecondaryTitleBar(QWidget& window, int closeRight)
    {
        SCOPED_TRACE(window.objectName().toStdString());
        auto* bar = window.findChild<pel::TImage*>("Image1");
        auto* close = window.findChild<pel::TImage*>("Image2");
        auto* pressed = window.findChild<pel::TImage*>("Image3");
        ASSERT_TRUE(bar && close && pressed);
        EXPECT_EQ(bar->geometry(), QRect(2, 2, window.width() - 4, 18));
        EXPECT_FALSE(bar->IsEmpty());
        EXPECT_EQ(close->geometry(), QRect(bar->geometry().right() + 1 - closeRight - 12, 2 + 3, 12, 12));
        EXPECT_EQ(pressed->geometry(), close->geometry());
        EXPECT_EQ(close->toolTip(), QStringLiteral("閉じる"));
        EXPECT_NE(close->Picture().toImage(), pressed->Picture().toImage());
    }
};

// The program entry shows the main window alone; the details window is built
// by the first command that needs it.
TEST_F(LookTest, StartUpShowsTheMainWindowAndBuildsTheDetailsWindowWhenNeeded)
{
    pel::CreateAndShowWindows();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(F_main));
    QTest::qWait(50); // anything queued behind the first paint runs
    EXPECT_EQ(F_details, nullptr);
    F_main->BitBtn5Click(); // Details
    ASSERT_NE(F_details, nullptr);
    EXPECT_EQ(F_details->parentWidget(), F_main);
}

TEST_F(LookTest, MainWindow)
{
    StartProgram();
    F_main->show();
    EXPECT_EQ(F_main->size(), QSize(320, 315));
    EXPECT_EQ(F_main->Image5->geometry().size(), QSize(317, 23));
    EXPECT_EQ(F_main->Image9->geometry(), F_main->Image5->geometry());
    EXPECT_EQ(F_main->Image1->geometry().size(), QSize(312, 287));
    EXPECT_EQ(F_main->Image10->geometry(), F_main->Image1->geometry());
    // The background is drawn where shown, not kept: the same pixels as the
    // picture, whole or in part (a part starting inside a band of rows).
    EXPECT_TRUE(F_main->Image1->Picture().isNull());
    EXPECT_FALSE(F_main->Image1->IsEmpty());
    const QImage background = pel::art::MainBackground().toImage().convertToFormat(QImage::Format_RGB32);
    for (const QRect part : {QRect(0, 0, 312, 287), QRect(10, 50, 100, 60), QRect(200, 280, 112, 7)}) {
        EXPECT_EQ(F_main->Image1->grab(part).toImage().convertToFormat(QImage::Format_RGB32), background.copy(part))
            << part.y();
    }
    EXPECT_EQ(F_main->Image14->size(), QSize(105, 60));
    EXPECT_EQ(F_main->Image13->geometry(), F_main->Image14->geometry());

    // Round buttons 13 x 13 at x = 8, 24, 40 and 296 of the title bar, 5 below its top.
    const QPoint bar = F_main->Image5->pos();
    const std::pair<pel::TImage*, pel::TImage*> round[] = {{F_main->Image2, F_main->Image6},
                                                           {F_main->Image3, F_main->Image7},
                                                           {F_main->Image4, F_main->Image8},
                                                           {F_main->Image11, F_main->Image12}};
    const int xs[] = {8, 24, 40, 296};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(round[i].first->geometry(), QRect(bar + QPoint(xs[i], 5), QSize(13, 13)));
        EXPECT_EQ(round[i].second->geometry(), round[i].first->geometry());
        EXPECT_FALSE(round[i].second->isVisible());
        EXPECT_NE(round[i].first->Picture().toImage(), round[i].second->Picture().toImage());
    }
    for (QPushButton* b : {F_main->BitBtn1, F_main->BitBtn2, F_main->BitBtn3})
        EXPECT_EQ(b->size(), QSize(35, 35));

    // Mincho caption over its shadow one pixel lower and to the right.
    EXPECT_EQ(Face(F_main->Label8), QStringLiteral("IPAPMincho"));
    EXPECT_EQ(F_main->Label9->geometry(), F_main->Label8->geometry().translated(1, 1));
    for (QLabel* l : Own<QLabel>(*F_main)) {
        if (l == F_main->Label8 || l == F_main->Label9)
            continue;
        EXPECT_EQ(Face(l), QStringLiteral("IPAPGothic")) << l->objectName().toStdString();
        EXPECT_EQ(l->font().pixelSize(), 12) << l->objectName().toStdString();
    }
    for (QPushButton* b : Own<QPushButton>(*F_main))
        EXPECT_EQ(Face(b), QStringLiteral("IPAPGothic")) << b->objectName().toStdString();
    for (QLineEdit* e : Own<QLineEdit>(*F_main)) {
        EXPECT_EQ(Face(e), QStringLiteral("IPAPGothic"));
        EXPECT_TRUE(e->font().pixelSize() == 16 || e->font().pixelSize() == 24)
            << e->objectName().toStdString();
    }
    EXPECT_FALSE(F_main->windowIcon().isNull());
    ExpectNoPlaceholder(*F_main);
    Shot(*F_main, QStringLiteral("main"));
}

TEST_F(LookTest, DetailsWindowEmptyAndAfterACalculation)
{
    WriteSettings(
        DefaultSheetSettings() +
        "[Check2]\r\n1=1\r\n2=1\r\n3=1\r\n4=1\r\n5=1\r\n6=1\r\n7=1\r\n8=1\r\n9=1\r\n10=1\r\n11=1\r\n12=1\r\n"
        "13=1\r\n14=1\r\n15=1\r\n16=1\r\n");
    StartProgram();
    F_details->show();
    EXPECT_EQ(F_details->size(), QSize(792, 545));
    ExpectSecondaryTitleBar(*F_details, 6);
    EXPECT_EQ(Face(F_details->Label1), QStringLiteral("IPAPGothic"));
    ExpectNoPlaceholder(*F_details);
    Shot(*F_details, QStringLiteral("details_empty"));

    F_main->Edit1->setText(QStringLiteral("210"));
    F_main->Edit2->setText(QStringLiteral("297"));
    F_main->Edit3->setText(QStringLiteral("3001"));
    F_main->BitBtn4Click();
    ASSERT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_FALSE(F_main->Edit6->text().isEmpty());
    Shot(*F_details, QStringLiteral("details_filled"));
    Shot(*F_main, QStringLiteral("main_result"));
}

TEST_F(LookTest, WarningAndVersionDialogs)
{
    StartProgram();
    F_main->show();
    bool sawWarning = false;
    onModal = [&](QDialog& d) {
        auto* w = qobject_cast<TF_warning*>(&d);
        EXPECT_NE(w, nullptr);
        if (!w)
            return 0;
        sawWarning = true;
        w->show();
        EXPECT_EQ(w->size(), QSize(226, 109));
        ExpectSecondaryTitleBar(*w, 5);
        EXPECT_EQ(w->Label1->palette().color(QPalette::WindowText), QColor(Qt::red));
        EXPECT_EQ(Face(w->Label2), QStringLiteral("IPAPGothic"));
        ExpectNoPlaceholder(*w);
        Shot(*w, QStringLiteral("warning"));
        return 0;
    };
    F_main->BitBtn4Click(); // nothing entered: the faults are listed
    EXPECT_TRUE(sawWarning);

    bool sawVersion = false;
    onModal = [&](QDialog& d) {
        auto* v = qobject_cast<TF_ver*>(&d);
        EXPECT_NE(v, nullptr);
        if (!v)
            return 0;
        sawVersion = true;
        v->show();
        EXPECT_EQ(v->size(), QSize(320, 315));
        ExpectSecondaryTitleBar(*v, 6);
        EXPECT_FALSE(v->Image4->IsEmpty());
        EXPECT_FALSE(v->Image5->IsEmpty());
        EXPECT_FALSE(v->Image6->IsEmpty());
        EXPECT_EQ(v->Label5->font().bold(), true);
        EXPECT_EQ(v->Label5->text(), QStringLiteral("Version 1.00"));
        ExpectNoPlaceholder(*v);
        Shot(*v, QStringLiteral("version"));
        return 0;
    };
    F_main->BitBtn3->click();
    EXPECT_TRUE(sawVersion);
}

TEST_F(LookTest, OptionsDialogEveryPage)
{
    StartProgram();
    F_main->show();
    bool seen = false;
    onModal = [&](QDialog& d) {
        auto* opt = qobject_cast<TF_opt*>(&d);
        EXPECT_NE(opt, nullptr);
        if (!opt)
            return 0;
        seen = true;
        opt->show();
        EXPECT_EQ(opt->size(), QSize(320, 315));
        ExpectSecondaryTitleBar(*opt, 6);
        ExpectNoPlaceholder(*opt);
        for (int page = 0; page < opt->PageControl1->count(); ++page) {
            opt->PageControl1->setCurrentIndex(page);
            QTest::qWait(0);
            Shot(*opt, QStringLiteral("options_page%1").arg(page + 1));
        }
        return 0;
    };
    F_main->BitBtn2->click();
    EXPECT_TRUE(seen);
}

} // namespace
