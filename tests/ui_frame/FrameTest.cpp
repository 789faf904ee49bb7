// The borderless frame driven as a user would: drags by the title bar,
// pressed pictures of the title-bar buttons, placement of the secondary
// windows. Under the offscreen platform the window follows the pointer itself.
#include "UiFixture.h"
#include "platform/Artwork.h"
#include "dialogs/TF_ver.h"
#include "dialogs/TF_warning.h"

#include <QTest>

// Readable positions in failures.
void PrintTo(const QPoint& p, std::ostream* out)
{
    *out << "(" << p.x() << ", " << p.y() << ")";
}

namespace {

// One mouse event of a sequence. offset: where the pointer is, in screen
// pixels from the first press; control: which control gets the event
// (empty: the case's drag control).
struct Step {
    enum Kind { Press, Move, Release } kind;
    Qt::MouseButton button;
    QPoint offset;
    const char* control = "";
};

struct DragCase {
    const char* name;
    const char* control; // the drag control pressed first
    std::vector<Step> steps;
    QPoint moved; // how far the window went
    bool dragReady;
};

constexpr auto L = Qt::LeftButton;
constexpr auto R = Qt::RightButton;
constexpr auto None = Qt::NoButton;

// The move starts at the first event away from the press; from there the
// window follows the pointer, as a system move does.
const DragCase kMainCases[] = {
    {"LeftPressAndMoveOnCaption",
     "Label8",
     {{Step::Press, L, {0, 0}},
      {Step::Move, None, {1, 0}},
      {Step::Move, None, {30, 20}},
      {Step::Move, None, {41, 25}},
      {Step::Release, L, {41, 25}}},
     {40, 25},
     false},
    {"LeftPressAndMoveOnSkinTitlePicture",
     "Image9",
     {{Step::Press, L, {0, 0}},
      {Step::Move, None, {0, 1}},
      {Step::Move, None, {-15, 8}},
      {Step::Release, L, {-15, 8}}},
     {-15, 7},
     false},
    {"LeftPressAndMoveOnBuiltInTitlePicture",
     "Image5",
     {{Step::Press, L, {0, 0}},
      {Step::Move, None, {2, 2}},
      {Step::Move, None, {7, 2}},
      {Step::Release, L, {7, 2}}},
     {5, 0},
     false},
    {"PressAndReleaseWithoutMove",
     "Label8",
     {{Step::Press, L, {0, 0}}, {Step::Release, L, {0, 0}}},
     {0, 0},
     true},
    {"RightButtonDoesNotMove",
     "Label8",
     {{Step::Press, R, {0, 0}},
      {Step::Move, None, {1, 0}},
      {Step::Move, None, {30, 20}},
      {Step::Release, R, {30, 20}}},
     {0, 0},
     true},
    {"MoveAtThePressPositionStartsNothing",
     "Label8",
     {{Step::Press, L, {0, 0}},
      {Step::Move, None, {0, 0}},
      {Step::Move, None, {0, 0}},
      {Step::Release, L, {0, 0}}},
     {0, 0},
     true},
    {"FirstMoveAwayFromThePressStarts",
     "Label8",
     {{Step::Press, L, {0, 0}},
      {Step::Move, None, {0, 0}},
      {Step::Move, None, {-1, 0}},
      {Step::Move, None, {11, -9}},
      {Step::Release, L, {11, -9}}},
     {12, -9},
     false},
    // Once a move has started the frame is not ready until the next press on
    // it: a left press on the body dragged over the caption moves nothing.
    {"PressElsewhereThenOverTheCaption",
     "Label8",
     {{Step::Press, L, {0, 0}},
      {Step::Move, None, {1, 0}},
      {Step::Move, None, {11, 0}},
      {Step::Release, L, {11, 0}},
      {Step::Press, L, {10, 60}, "Image1"},
      {Step::Move, None, {20, 0}},
      {Step::Move, None, {30, 5}},
      {Step::Release, L, {30, 5}, "Image1"}},
     {10, 0},
     false},
};

class FrameTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        WriteSettings("[Form]\r\nTop=200\r\nLeft=300\r\n");
        StartProgram();
        F_main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(F_main));
    }

    // Sends the sequence; each event goes to its control at the pointer's
    // position in that control, as the window stands at that moment.
    static void Play(QWidget& window, const char* first, const std::vector<Step>& steps)
    {
        QWidget* start = window.findChild<QWidget*>(first);
        ASSERT_NE(start, nullptr) << first;
        const QPoint origin = start->mapToGlobal(QPoint(20, 8));
        for (const Step& s : steps) {
            QWidget* target = *s.control ? window.findChild<QWidget*>(s.control) : start;
            ASSERT_NE(target, nullptr) << s.control;
            const QPoint at = target->mapFromGlobal(origin + s.offset);
            if (s.kind == Step::Press)
                QTest::mousePress(target, s.button, {}, at);
            else if (s.kind == Step::Move)
                QTest::mouseMove(target, at);
            else
                QTest::mouseRelease(target, s.button, {}, at);
        }
    }

    // Whether the window shows this picture at the centre of rect.
    static bool Shows(QWidget& window, const QRect& rect, const QPixmap& picture)
    {
        const QImage shown = window.grab(rect).toImage();
        const QImage drawn = picture.toImage();
        return shown.pixelColor(rect.width() / 2, rect.height() / 2) ==
               drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
    }
};

TEST_F(FrameTest, MainWindowDragSequences)
{
    for (const DragCase& c : kMainCases) {
        SCOPED_TRACE(c.name);
        F_main->move(300, 200);
        F_main->DragReady = false;
        Play(*F_main, c.control, c.steps);
        EXPECT_EQ(F_main->pos(), QPoint(300, 200) + c.moved);
        EXPECT_EQ(F_main->DragReady, c.dragReady);
    }
}

TEST_F(FrameTest, SecondaryWindowDragSequences)
{
    F_details->move(50, 60);
    F_details->show();
    for (const char* control : {"Image1", "Label1"}) {
        SCOPED_TRACE(control);
        const QPoint before = F_details->pos();
        Play(*F_details, control,
             {{Step::Press, R, {0, 0}}, {Step::Move, None, {9, 9}}, {Step::Release, R, {9, 9}}});
        EXPECT_EQ(F_details->pos(), before);
        EXPECT_TRUE(F_details->TitleBar->DragReady);
        Play(*F_details, control, {{Step::Press, L, {0, 0}}, {Step::Move, None, {0, 0}}});
        EXPECT_EQ(F_details->pos(), before);
        Play(*F_details, control,
             {{Step::Move, None, {0, 1}}, {Step::Move, None, {33, -3}}, {Step::Release, L, {33, -3}}});
        EXPECT_EQ(F_details->pos(), before + QPoint(33, -4));
        EXPECT_FALSE(F_details->TitleBar->DragReady);
    }
}

// Each dialog moves by its title bar and closes only by a click on its close
// picture.
TEST_F(FrameTest, DialogsMoveByTheirTitleBarAndCloseByTheirPicture)
{
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"F_ver", [] { F_main->BitBtn3->click(); }},
        {"F_warning", [] { F_main->BitBtn4Click(); }},
        {"F_opt", [] { F_main->BitBtn2->click(); }},
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        bool seen = false;
        onModal = [&](QDialog& d) {
            seen = d.objectName() == name;
            d.show();
            const QPoint before = d.pos();
            Play(d, "Label1",
                 {{Step::Press, L, {0, 0}},
                  {Step::Move, None, {0, 2}},
                  {Step::Move, None, {-20, 32}},
                  {Step::Release, L, {-20, 32}}});
            EXPECT_EQ(d.pos(), before + QPoint(-20, 30));
            auto* close = d.findChild<pel::TImage*>("Image2");
            auto* pressed = d.findChild<pel::TImage*>("Image3");
            QTest::mousePress(close, L, {}, QPoint(5, 5));
            EXPECT_TRUE(pressed->isVisible());
            QTest::mouseRelease(close, L, {}, QPoint(5, 30));
            EXPECT_TRUE(d.isVisible());
            EXPECT_FALSE(pressed->isVisible());
            QTest::mouseClick(close, L, {}, QPoint(5, 5));
            EXPECT_FALSE(d.isVisible());
            return 0;
        };
        command();
        EXPECT_TRUE(seen);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(FrameTest, DraggedPositionIsStoredAtTheEnd)
{
    Play(*F_main, "Label8",
         {{Step::Press, L, {0, 0}},
          {Step::Move, None, {1, 1}},
          {Step::Move, None, {-69, 32}},
          {Step::Release, L, {-69, 32}}});
    ASSERT_EQ(F_main->pos(), QPoint(230, 231));
    pel::DestroyWindows();
    EXPECT_NE(ReadSettings().find("[Form]\r\nTop=231\r\nLeft=230\r\n"), std::string::npos) << ReadSettings();
}

TEST_F(FrameTest, ReleaseOutsideRunsNothingAndRestores)
{
    // Exit picture: pressed while held, released off it.
    QTest::mousePress(F_main->Image2, L, {}, QPoint(6, 6));
    EXPECT_TRUE(F_main->Image6->isVisible());
    EXPECT_TRUE(Shows(*F_main, F_main->Image2->geometry(), pel::art::RoundButton(QColor(220, 40, 40), true)));
    QTest::mouseRelease(F_main->Image2, L, {}, QPoint(40, 30));
    EXPECT_TRUE(F_main->isVisible());
    EXPECT_FALSE(F_main->Image6->isVisible());
    EXPECT_TRUE(
        Shows(*F_main, F_main->Image2->geometry(), pel::art::RoundButton(QColor(220, 40, 40), false)));

    // A right click shows the pressed picture and runs nothing.
    QTest::mousePress(F_main->Image3, R, {}, QPoint(6, 6));
    EXPECT_TRUE(F_main->Image7->isVisible());
    QTest::mouseRelease(F_main->Image3, R, {}, QPoint(6, 6));
    EXPECT_FALSE(F_main->Image7->isVisible());
    EXPECT_TRUE(shownDialogs.empty());

    // The close picture of a secondary window.
    F_details->show();
    QTest::mousePress(F_details->Image2, L, {}, QPoint(5, 5));
    EXPECT_TRUE(F_details->Image3->isVisible());
    EXPECT_TRUE(Shows(*F_details, F_details->Image2->geometry(), pel::art::CloseSquare(true)));
    QTest::mouseRelease(F_details->Image2, L, {}, QPoint(-3, 5));
    EXPECT_TRUE(F_details->isVisible());
    EXPECT_FALSE(F_details->Image3->isVisible());
    EXPECT_TRUE(Shows(*F_details, F_details->Image2->geometry(), pel::art::CloseSquare(false)));

    // Released inside, it closes the window.
    QTest::mouseClick(F_details->Image2, L, {}, QPoint(5, 5));
    EXPECT_FALSE(F_details->isVisible());
    EXPECT_FALSE(F_details->Image3->isVisible());
    EXPECT_TRUE(messages.empty());
}

TEST_F(FrameTest, PressedPictureStaysWhileTheCommandsDialogIsOpen)
{
    struct Case {
        pel::TImage* normal;
        pel::TImage* pressed;
        QString dialog;
    } cases[] = {
        {F_main->Image3, F_main->Image7, QStringLiteral("F_ver")},
        {F_main->Image14, F_main->Image13, QStringLiteral("F_warning")}, // Calculate with nothing entered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog.toStdString());
        shownDialogs.clear();
        bool pressedWhileOpen = false;
        onModal = [&](QDialog&) {
            pressedWhileOpen = c.pressed->isVisible() &&
                               Shows(*c.pressed->parentWidget(), c.normal->geometry(), c.pressed->Picture());
            return 0;
        };
        QTest::mouseClick(c.normal, L, {}, QPoint(6, 6));
        ASSERT_EQ(shownDialogs, std::vector<QString>{c.dialog});
        EXPECT_TRUE(pressedWhileOpen);
        EXPECT_FALSE(c.pressed->isVisible());
        EXPECT_TRUE(Shows(*c.normal->parentWidget(), c.normal->geometry(), c.normal->Picture()));
    }
}

TEST_F(FrameTest, DetailsWindowCentredOnceThenWhereLeft)
{
    std::vector<QPoint> shownAt;
    onModal = [&](QDialog& d) {
        shownAt.push_back(d.pos());
        return 0;
    };
    // Centred over the main window, where a window never centred would not be.
    F_main->move(600, 400);
    const QPoint centred(600 + (F_main->width() - F_details->width()) / 2,
                         400 + (F_main->height() - F_details->height()) / 2);
    ASSERT_NE(centred, F_details->pos());
    F_details->ShowDetails();
    // Moved by its title bar, hidden, shown again over a moved main window.
    F_details->show();
    Play(*F_details, "Label1",
         {{Step::Press, L, {0, 0}},
          {Step::Move, None, {1, 0}},
          {Step::Move, None, {78, 88}},
          {Step::Release, L, {78, 88}}});
    F_details->hide();
    F_main->move(400, 300);
    F_details->ShowDetails();
    EXPECT_EQ(shownAt, (std::vector<QPoint>{centred, centred + QPoint(77, 88)}));
}

TEST_F(FrameTest, DialogsCentredOverTheMainWindowEveryTime)
{
    std::vector<std::pair<QString, QPoint>> shown;
    onModal = [&](QDialog& d) {
        shown.emplace_back(d.objectName(), d.pos());
        return 0;
    };
    F_main->move(500, 400);
    F_main->BitBtn3->click(); // version, 320 x 315
    F_main->BitBtn4Click();   // warning, 226 x 109: (320-226)/2 = 47, (315-109)/2 = 103
    F_main->move(-100, 7);
    F_main->BitBtn3->click();
    F_main->BitBtn2->click(); // options, 320 x 315
    using P = std::pair<QString, QPoint>;
    EXPECT_EQ(shown, (std::vector<P>{P{"F_ver", {500, 400}}, P{"F_warning", {547, 503}}, P{"F_ver", {0, 7}},
                                     P{"F_opt", {0, 7}}}));
}

} // namespace
