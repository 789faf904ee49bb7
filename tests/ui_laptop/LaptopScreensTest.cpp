// The layout window's first place on four screen sizes (screens.json: 1600 x
// 1200, 1920 x 1080, 1366 x 768 and 1280 x 1024 side by side), with the main
// window where a first start puts it on each: it never covers the main
// window's job fields, result fields or Action picture, nor the details
// window with its picked block; it opens smaller where the screen needs it.
#include "UiFixture.h"

#include "layout/TF_layout.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>

namespace {

QRect Global(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// What of the main window the layout window must leave in view.
QList<std::pair<const char*, QRect>> MainWindowParts()
{
    return {{"job fields", Global(F_main->Edit1).united(Global(F_main->Label3))},
            {"result fields", Global(F_main->Edit4).united(Global(F_main->Label7))},
            {"Action picture", Global(F_main->Panel1)}};
}

// Counts the window's moves in the stack (raise() sends one).
struct RaiseCounter : QObject {
    explicit RaiseCounter(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        count += e->type() == QEvent::ZOrderChange;
        return false;
    }
    int count = 0;
};

class LaptopScreens : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        ASSERT_EQ(QGuiApplication::screens().size(), 4) << "run with screens.json";
    }

    // The program started with the main window where a first start puts it
    // on screen, and 210 x 297 x 3001 calculated.
    void StartOn(const QRect& screen)
    {
        const QPoint at = screen.topLeft() + QPoint(screen.width() / 2 - 164, screen.height() / 2 - 171);
        WriteSettings(DefaultSheetSettings() + "[Form]\r\nTop=" + std::to_string(at.y()) +
                      "\r\nLeft=" + std::to_string(at.x()) + "\r\n");
        StartProgram();
        F_main->show();
        ASSERT_EQ(F_main->pos(), at);
        TypeJobAndPressAction(QStringLiteral("210"), QStringLiteral("297"), QStringLiteral("3001"));
        ASSERT_TRUE(F_main->BitBtn5->isEnabled());
    }

    static TF_layout* Layout() { return F_details->findChild<TF_layout*>("F_layout"); }

    static void Shot(const QRect& screen, const QString& name, const QList<QWidget*>& windows)
    {
        const QString shots = qEnvironmentVariable("PEL_SHOT_DIR");
        if (shots.isEmpty())
            return;
        QImage desk(screen.size(), QImage::Format_RGB32);
        desk.fill(QColor(60, 90, 120));
        QPainter p(&desk);
        for (QWidget* w : windows)
            p.drawPixmap(w->pos() - screen.topLeft(), w->grab());
        p.end();
        desk.save(shots + QStringLiteral("/%1_%2x%3.png").arg(name).arg(screen.width()).arg(screen.height()));
    }
};

TEST_F(LaptopScreens, LayoutWindowOpensClearOfTheMainWindowAndThePickedBlock)
{
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect screen = s->geometry();
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        StartOn(screen);

        // From the details window, as a double-click on a block does.
        QRect layout, details, picked;
        onModal = [&](QDialog& d) {
            d.show();
            F_details->OpenLayout(10);
            layout = Layout()->frameGeometry();
            details = F_details->frameGeometry();
            picked = Global(F_details->SpeedButton[9]);
            Shot(screen, QStringLiteral("from_details"), {F_main, F_details, Layout()});
            return int(QDialog::Rejected);
        };
        F_main->BitBtn5->click();
        onModal = nullptr;
        F_details->hide();
        EXPECT_TRUE(screen.contains(layout)) << layout.x() << "," << layout.y();
        EXPECT_TRUE(screen.contains(details));
        EXPECT_FALSE(layout.intersects(details));
        EXPECT_FALSE(layout.intersects(picked));
        for (const auto& [part, area] : MainWindowParts())
            EXPECT_FALSE(layout.intersects(area)) << part;
        EXPECT_GE(layout.width(), TF_layout::kSmallestSize.width());
        if (screen.width() >= 1920)
            EXPECT_EQ(layout.size(), TF_layout::kOpenSize) << "room for it whole";

        // A later Enter in the main window brings it to the front.
        RaiseCounter raises(F_main);
        QLineEdit* quantity = F_main->findChild<QLineEdit*>("Edit3");
        quantity->setFocus();
        QTest::keyClick(quantity, Qt::Key_Return);
        EXPECT_GT(raises.count, 0);
        pel::DestroyWindows();

        // From the result fields, the details window closed.
        StartOn(screen);
        F_details->OpenLayout(F_details->SelectedBlock());
        ASSERT_NE(Layout(), nullptr);
        layout = Layout()->frameGeometry();
        EXPECT_TRUE(screen.contains(layout)) << layout.x() << "," << layout.y();
        for (const auto& [part, area] : MainWindowParts())
            EXPECT_FALSE(layout.intersects(area)) << part << " from the result fields";
        Shot(screen, QStringLiteral("from_results"), {F_main, Layout()});
        pel::DestroyWindows();
    }
}

// Opened smaller, the picture and the bottom bar follow the window's size.
TEST_F(LaptopScreens, SmallerLayoutWindowScalesItsPicture)
{
    StartOn(QGuiApplication::screens()[2]->geometry());
    F_details->OpenLayout(F_details->SelectedBlock());
    TF_layout* window = Layout();
    ASSERT_NE(window, nullptr);
    for (QSize size : {TF_layout::kSmallestSize, QSize(600, 450), TF_layout::kOpenSize}) {
        window->resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(window->LayoutView->width(), size.width() - 16);
        EXPECT_EQ(window->LayoutClose->geometry().right(), size.width() - 15);
        EXPECT_LT(window->LayoutBest->geometry().right(), window->LayoutSave->x()) << "buttons side by side";
        EXPECT_EQ(window->LayoutClose->y(), size.height() - 33);
    }
}

} // namespace
