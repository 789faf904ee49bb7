// Window places on two screens (screens.json): a 1600 x 1200 primary and a
// 1280 x 1024 second screen to its right.
#include "UiFixture.h"

#include "layout/TF_layout.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>

namespace {

class ScreensTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "run with screens.json";
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1600, 1200));
    }

    static QRect Global(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }
    static QRect ResultFields() { return Global(F_main->Edit4).united(Global(F_main->Edit7)); }
    TF_layout* Layout() const { return F_details->findChild<TF_layout*>("F_layout"); }

    // Calculates 210 x 297 x 3001 and opens the layout window of 菊 half from
    // the details window, as a double-click there does.
    void OpenLayoutFromDetails()
    {
        F_main->show();
        TypeJobAndPressAction(QStringLiteral("210"), QStringLiteral("297"), QStringLiteral("3001"));
        onModal = [](QDialog& d) {
            d.show();
            F_details->OpenLayout(10);
            return int(QDialog::Rejected);
        };
        F_main->BitBtn5->click();
        onModal = nullptr;
        F_details->hide(); // closed, as the modal loop's end does
        ASSERT_NE(Layout(), nullptr);
        ASSERT_TRUE(Layout()->isVisible());
    }
};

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

struct StoredCase {
    const char* name;
    QPoint stored;
    QPoint shown;
};

// The main window's stored position: applied as it is where at least half
// of it shows and its corner or a grip of its title bar lies on a screen;
// else it comes back wholly onto the screen holding most of it (the nearest
// where none does).
TEST_F(ScreensTest, MainWindowStoredPositionIsReachable)
{
    const StoredCase cases[] = {
        {"on the primary", {400, 300}, {400, 300}},
        {"on the second", {2000, 100}, {2000, 100}},
        {"across both screens", {1500, 100}, {1500, 100}},
        {"a third off the left edge", {-100, 100}, {-100, 100}},
        {"corner on the primary, little shown", {1590, 1190}, {1600 - 320, 1200 - 315}},
        {"dragged to 5 % shown", {1450, 1174}, {1600 - 320, 1200 - 315}},
        {"grip left of the primary, most off", {-200, 100}, {0, 100}},
        {"far off to the right and below", {3500, 2000}, {2880 - 320, 1024 - 315}},
        {"far off to the left", {-2000, 50}, {0, 50}},
        {"title bar above the screens", {100, -10}, {100, 0}},
        {"below the second screen", {2000, 1100}, {2000, 1024 - 315}},
    };
    for (const StoredCase& c : cases) {
        WriteSettings(DefaultSheetSettings() + "[Form]\r\nTop=" + std::to_string(c.stored.y()) +
                      "\r\nLeft=" + std::to_string(c.stored.x()) + "\r\n");
        StartProgram();
        EXPECT_EQ(F_main->pos(), c.shown) << c.name;
        pel::DestroyWindows();
    }
}

// Opened from the details window, the layout window lies beside it, not
// over it, and clear of the main window's result fields; a Calculate
// leaves it where it is.
TEST_F(ScreensTest, LayoutWindowOpensBesideTheDetailsWindow)
{
    WriteSettings(DefaultSheetSettings());
    StartProgram();
    OpenLayoutFromDetails();
    const QRect layout = Layout()->frameGeometry();
    const QRect details = F_details->frameGeometry();
    const QRect screen(0, 0, 1600, 1200);
    EXPECT_FALSE(layout.intersects(details))
        << "layout " << layout.x() << "," << layout.y() << " details " << details.x() << "," << details.y();
    EXPECT_TRUE(screen.contains(layout));
    EXPECT_TRUE(screen.contains(details));
    EXPECT_FALSE(layout.intersects(ResultFields()));
    if (const QString shots = qEnvironmentVariable("PEL_SHOT_DIR"); !shots.isEmpty()) {
        QImage desk(1600, 1200, QImage::Format_RGB32);
        desk.fill(QColor(60, 90, 120));
        QPainter p(&desk);
        for (QWidget* w : {static_cast<QWidget*>(F_main), static_cast<QWidget*>(F_details),
                           static_cast<QWidget*>(Layout())})
            p.drawPixmap(w->pos(), w->grab());
        p.end();
        desk.save(shots + QStringLiteral("/screen_1600x1200.png"));
    }

    const QPoint before = Layout()->pos();
    RaiseCounter raises(Layout());
    TypeJobAndPressAction(QStringLiteral("210"), QStringLiteral("297"), QStringLiteral("6001"));
    EXPECT_EQ(Layout()->pos(), before);
    EXPECT_FALSE(Layout()->Withdrawn());
    EXPECT_FALSE(Layout()->frameGeometry().intersects(ResultFields()));
    EXPECT_EQ(raises.count, 0) << "a Calculate does not bring it to the front";
    F_details->OpenLayout(10);
    EXPECT_GT(raises.count, 0) << "asking for it does";
}

// Opened from the main window's result fields with the details window
// closed, it keeps clear of those fields.
TEST_F(ScreensTest, LayoutWindowFromTheResultFieldsKeepsThemClear)
{
    WriteSettings(DefaultSheetSettings());
    StartProgram();
    F_main->show();
    TypeJobAndPressAction(QStringLiteral("210"), QStringLiteral("297"), QStringLiteral("3001"));
    F_details->OpenLayout(F_details->SelectedBlock());
    ASSERT_NE(Layout(), nullptr);
    EXPECT_FALSE(Layout()->frameGeometry().intersects(ResultFields()))
        << Layout()->x() << "," << Layout()->y();
    EXPECT_TRUE(QRect(0, 0, 1600, 1200).contains(Layout()->frameGeometry()));
}

// Where the user moved it is kept in its own section and used at the next
// start; a place on no screen any more comes back onto the nearest one.
TEST_F(ScreensTest, LayoutWindowRemembersWhereTheUserLeftIt)
{
    WriteSettings(DefaultSheetSettings());
    StartProgram();
    OpenLayoutFromDetails();
    const std::string untouched = ReadSettings();
    Layout()->LayoutClose->click();
    EXPECT_EQ(ReadSettings(), untouched) << "not moved: nothing stored";

    F_details->OpenLayout(10);
    Layout()->move(1700, 120); // on the second screen
    Layout()->LayoutClose->click();
    EXPECT_NE(ReadSettings().find("[Haichizu]\r\nLeft=1700\r\nTop=120\r\n"), std::string::npos)
        << ReadSettings();

    pel::DestroyWindows();
    StartProgram();
    OpenLayoutFromDetails();
    EXPECT_EQ(Layout()->pos(), QPoint(1700, 120));
    // Moved and still open at the end of the run: kept too.
    Layout()->move(5000, 3000);
    pel::DestroyWindows();
    EXPECT_NE(ReadSettings().find("Left=5000\r\nTop=3000\r\n"), std::string::npos);

    StartProgram();
    OpenLayoutFromDetails();
    EXPECT_EQ(Layout()->pos(), QPoint(2880 - 720, 1024 - 560)) << "wholly on the nearest screen";
}

} // namespace
