/*
 * Builds and runs the options window: nine tab pages, six laid out here and three (紙目, 見積, 見積条件)
 * built by their own page classes. The constructor builds the pages and the bottom bar first, then
 * calls WireRules, because wiring needs every field to exist. Keys typed or pasted into the number
 * fields pass through EditKeyPress, which hands each field to the page that owns it. Leaving a
 * field runs its leave rule through FocusChanged. Load fills every page from the settings file,
 * and Apply (BitBtn1Click) checks all pages, writes them, then passes names and skin on through
 * the applied_ callbacks.
 */
#include "options/TF_opt.h"

#include "calc/costing/OptionRules.h"

#include "base/Paths.h"
#include "calc/grid/Selection.h"
#include "options/ColorBox.h"
#include "options/Colours.h"
#include "options/GrainPage.h"
#include "options/OrderPage.h"
#include "options/QuotePage.h"
#include "platform/Artwork.h"
#include "platform/ChooseDialogs.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/KeyFilter.h"
#include "settings/Cp932.h"
#include "settings/SettingsFile.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabBar>
#include <QTimer>
#include <functional>

namespace {

// A drawing of our own on a page.
class Sketch : public QWidget {
public:
    // rect is in the parent page's coordinates. The sketch lets mouse events through, so a drawing
    // laid over or beside fields never takes their clicks.
    Sketch(QWidget* parent, const QRect& rect, std::function<void(QPainter&)> draw)
        : QWidget(parent), draw_(std::move(draw))
    {
        setGeometry(rect);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // Every sketch draws with the same Gothic font at size 10. The draw function works in the
    // sketch's own coordinates, with the top left of rect at (0,0).
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(pel::GothicFont(10));
        draw_(p);
    }

private:
    std::function<void(QPainter&)> draw_;
};

// Only a position is given, so adjustSize sizes the label to its text.
QLabel* MakeText(QWidget* parent, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

// The coloured strip with a page's column header or title.
QLabel* MakeHeader(QWidget* page, const QString& text)
{
    auto* label = new QLabel(text, page);
    // The strip is fixed at (4,4), 296 wide, and the pages place their first row at y 28, just
    // below it.
    label->setGeometry(4, 4, 296, 18);
    label->setStyleSheet(QStringLiteral("color: white; background: #2a4a8a;"));
    return label;
}

// The x of the middle of a word of a header, so a column sits under it.
int ColumnCentre(const QLabel* header, const QString& word)
{
    // Returns the header's x, plus the width of the text before the word, plus half the word's
    // width. A header at x 4, with 100 px before a 24 px word, gives 4 + 100 + 12 = 116.
    const QFontMetrics fm(header->font());
    const QString text = header->text();
    return header->x() + fm.horizontalAdvance(text.left(text.indexOf(word))) + fm.horizontalAdvance(word) / 2;
}

QLineEdit* MakeField(QWidget* parent, const char* name, const QRect& rect)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(rect);
    return edit;
}

// A read-only grey field the user only looks at.
QLineEdit* MakeShownField(QWidget* parent, const char* name, const QRect& rect)
{
    QLineEdit* edit = MakeField(parent, name, rect);
    edit->setReadOnly(true);
    edit->setStyleSheet(QStringLiteral("background: #d4d0c8;"));
    return edit;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& rect)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(rect);
    return button;
}

QPushButton* MakeDefaultButton(QWidget* page, const char* name)
{
    // Every page's default button sits at the same place, bottom right of the page.
    return MakeButton(page, name, QStringLiteral("デフォルト"), QRect(232, 196, 70, 24));
}

// An arrow with heads at both ends, for the size marks of the drawings.
void DimensionLine(QPainter& p, QPointF a, QPointF b)
{
    // For each end in turn, a 4 px stroke at 30° on each side of the direction toward the other
    // end forms that end's arrowhead.
    p.drawLine(a, b);
    const QLineF line(a, b);
    for (const auto& [tip, towards] : {std::pair{a, b}, std::pair{b, a}}) {
        QLineF head(tip, towards);
        head.setLength(4);
        const QLineF left = QLineF::fromPolar(4, head.angle() + 30).translated(tip);
        const QLineF right = QLineF::fromPolar(4, head.angle() - 30).translated(tip);
        p.drawLine(left);
        p.drawLine(right);
    }
}

} // namespace

// The base also gets Image2Click, the same action that WireRules gives the close button BitBtn2.
TF_opt::TF_opt(QWidget* owner)
    : TSecondaryWindow(owner, QStringLiteral("F_opt"), QStringLiteral("Option"), QSize(320, 315), Qt::black,
                       6, [this] { Image2Click(); })
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(4, 23, 312, 254);
    // Narrow tabs a pixel smaller than the pages' text, so all nine captions
    // show at once without scroll arrows.
    PageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 1px; }"));
    // A pixel size is fixed for the tab captions, so their width does not follow the system font's
    // point size.
    QFont tabFont = PageControl1->tabBar()->font();
    tabFont.setPixelSize(11);
    PageControl1->tabBar()->setFont(tabFont);
    PageControl1->addTab(BuildSheetsPage(), QStringLiteral("用紙"));
    PageControl1->addTab(BuildTargetsPage(), QStringLiteral("計算対象"));
    PageControl1->addTab(BuildGripperPage(), QStringLiteral("クワエ"));
    PageControl1->addTab(BuildTrimMarkPage(), QStringLiteral("トンボ"));
    PageControl1->addTab(BuildCeilingPage(), QStringLiteral("推奨条件"));
    // The grain and order pages read the current text of name field n (1..4) whenever they call
    // this, so they see names typed before Apply.
    const auto nameOf = [this](int n) { return NameField(n)->text(); };
    GrainPage = new TGrainPage(nameOf);
    PageControl1->addTab(GrainPage, QStringLiteral("紙目"));
    // The one key filter of the windows; a text arriving whole passes when
    // each of its characters would.
    keyFilter_ = new pel::TKeyFilter(
        this, [this](QLineEdit* field, QChar key) { return EditKeyPress(field, key); },
        [this](QLineEdit* field, const QString& text) -> std::optional<QString> {
            // A pasted or dropped text is tried one character at a time through EditKeyPress. At
            // the first character refused, no text is returned: "12a" stops at 'a', after that
            // key's error message.
            for (QChar key : text)
                if (!EditKeyPress(field, key))
                    return std::nullopt;
            return text;
        });
    // keyFilter_ has to exist before the order and quote pages, since both take it to filter their
    // own number fields.
    OrderPage = new TOrderPage(nameOf, keyFilter_);
    PageControl1->addTab(OrderPage, QStringLiteral("見積"));
    QuotePage = new TQuotePage(keyFilter_);
    PageControl1->addTab(QuotePage, QStringLiteral("見積条件"));
    PageControl1->addTab(BuildSkinPage(), QStringLiteral("スキン"));
    // currentChanged is not connected until WireRules, so choosing the first page here does not
    // run PageControl1Changing.
    PageControl1->setCurrentIndex(0);
    BuildBottomBar();
    WireRules();

    // With no owner, the window keeps the position it was given.
    if (owner)
        move(pel::CentredOver(*owner, *this));
}

TF_opt::~TF_opt()
{
    // The widgets go before QObject's own clean-up would cut this link, and
    // their going moves the focus.
    disconnect(focusLink_);
}

// Four rows of name, short side, long side and area, at y 28, 52, 76 and 100. The names table and
// the fields table run in parallel, so row r, column c gets its object name and the member it
// fills from the same place in each.
QWidget* TF_opt::BuildSheetsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    MakeHeader(page, QStringLiteral("        判名         短辺ｻｲｽﾞ　長辺ｻｲｽﾞ 　 面積        "));
    const char* names[4][4] = {{"Edit1", "Edit2", "Edit3", "Edit15"},
                               {"Edit4", "Edit5", "Edit6", "Edit16"},
                               {"Edit7", "Edit8", "Edit9", "Edit27"},
                               {"Edit10", "Edit11", "Edit12", "Edit28"}};
    // The fields table holds the members' addresses, so the loop assigns the members themselves.
    QLineEdit** fields[4][4] = {{&Edit1, &Edit2, &Edit3, &Edit15},
                                {&Edit4, &Edit5, &Edit6, &Edit16},
                                {&Edit7, &Edit8, &Edit9, &Edit27},
                                {&Edit10, &Edit11, &Edit12, &Edit28}};
    for (int row = 0; row < 4; ++row) {
        const int y = 28 + row * 24;
        MakeText(page, QString::number(row + 1), 10, y + 3);
        *fields[row][0] = MakeField(page, names[row][0], QRect(24, y, 70, 20));
        *fields[row][1] = MakeField(page, names[row][1], QRect(104, y, 56, 20));
        *fields[row][2] = MakeField(page, names[row][2], QRect(168, y, 56, 20));
        *fields[row][3] = MakeShownField(page, names[row][3], QRect(234, y, 64, 20));
        (*fields[row][3])->setFocusPolicy(Qt::ClickFocus); // Tab skips the areas
    }
    MakeText(page, QStringLiteral("サイズの単位はｍｍです"), 10, 126);

    // The long side is marked across the top of the sheet and the short side down its right.
    new Sketch(page, QRect(6, 146, 124, 74), [](QPainter& p) {
        const QRect sheet(6, 20, 78, 50);
        p.fillRect(sheet, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(sheet);
        p.setPen(QColor(40, 40, 160));
        DimensionLine(p, QPointF(6, 13), QPointF(84, 13));
        DimensionLine(p, QPointF(92, 20), QPointF(92, 70));
        p.setPen(Qt::black);
        p.drawText(QRect(6, 0, 78, 11), Qt::AlignCenter, QStringLiteral("長辺ｻｲｽﾞ"));
        p.drawText(QRect(96, 30, 28, 12), Qt::AlignLeft, QStringLiteral("短辺"));
        p.drawText(QRect(96, 44, 28, 12), Qt::AlignLeft, QStringLiteral("ｻｲｽﾞ"));
    });
    auto* order =
        new QLabel(QStringLiteral(" 面積の大きい順に\n 1番から記述しないと\n 推奨結果が狂います"), page);
    order->setGeometry(134, 148, 124, 44);
    order->setStyleSheet(QStringLiteral("color: red; background: #ffffcc; border: 1px solid #e0c060;"));

    Button1 = MakeDefaultButton(page, "Button1");
    return page;
}

// A grid of 16 check boxes: series n by cut c, numbered k = (n-1)*4 + c. Series 2, cut 3 gives k =
// 7, CheckBox7, stored in CheckBoxes[6].
QWidget* TF_opt::BuildTargetsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    QString headerText = QStringLiteral("        判名        ");
    for (int c = 1; c <= 4; ++c)
        headerText += QString::fromUtf8(pel::CutName(c)) + QStringLiteral("　　");
    QLabel* header = MakeHeader(page, headerText + QStringLiteral("　"));
    QLineEdit** names[4] = {&Edit29, &Edit30, &Edit31, &Edit32};
    const char* nameIds[4] = {"Edit29", "Edit30", "Edit31", "Edit32"};
    for (int n = 1; n <= 4; ++n) {
        const int y = 28 + (n - 1) * 24;
        MakeText(page, QString::number(n), 10, y + 3);
        *names[n - 1] = MakeShownField(page, nameIds[n - 1], QRect(24, y, 60, 20));
        for (int c = 1; c <= 4; ++c) {
            const int k = (n - 1) * 4 + c;
            auto* box = new QCheckBox(page);
            box->setObjectName(QStringLiteral("CheckBox%1").arg(k));
            const int centre = ColumnCentre(header, QString::fromUtf8(pel::CutName(c)));
            box->setGeometry(centre - 6, y + 2, 16, 16);
            CheckBoxes[k - 1] = box;
        }
    }
    MakeText(page, QStringLiteral("上記チェックをした物のみ計算対象となります"), 10, 130);
    Button8 = MakeDefaultButton(page, "Button8");
    return page;
}

// Each row holds a gripper field, a tail field and a pair of checkable buttons. The tail fields
// run Edit24 down to Edit21 as the rows go down.
QWidget* TF_opt::BuildGripperPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet3"));
    MakeHeader(page, QStringLiteral("サイズ    クワエ　クワエ尻    クワエ辺   "));
    QLineEdit** front[4] = {&Edit17, &Edit18, &Edit19, &Edit20};
    QLineEdit** tail[4] = {&Edit24, &Edit23, &Edit22, &Edit21};
    const char* frontIds[4] = {"Edit17", "Edit18", "Edit19", "Edit20"};
    const char* tailIds[4] = {"Edit24", "Edit23", "Edit22", "Edit21"};
    for (int n = 1; n <= 4; ++n) {
        const int y = 28 + (n - 1) * 24;
        MakeText(page, QString::number(n), 6, y + 3);
        MakeText(page, QString::fromUtf8(pel::CutName(n)), 18, y + 3);
        *front[n - 1] = MakeField(page, frontIds[n - 1], QRect(62, y, 40, 20));
        *tail[n - 1] = MakeField(page, tailIds[n - 1], QRect(118, y, 40, 20));
        for (int side = 0; side < 2; ++side) {
            // Row n gets button 2n-1 (長辺) and button 2n (短辺). Row 3 gives 5 and 6, the pair
            // SetGripperSide sets.
            const int i = (n - 1) * 2 + side + 1;
            auto* button = new QToolButton(page);
            button->setObjectName(QStringLiteral("SpeedButton%1").arg(i));
            button->setText(side == 0 ? QStringLiteral("長辺") : QStringLiteral("短辺"));
            button->setCheckable(true);
            button->setGeometry(164 + side * 40, y, 40, 20);
            SpeedButtons[i - 1] = button;
        }
    }
    // Tab order: the gripper, then the tail, row by row.
    for (int n = 0; n < 3; ++n) {
        setTabOrder(*front[n], *tail[n]);
        setTabOrder(*tail[n], *front[n + 1]);
    }
    MakeText(page, QStringLiteral("サイズの単位はｍｍです"), 10, 126);

    new Sketch(page, QRect(10, 146, 78, 74), [](QPainter& p) {
        const QRect sheet(4, 4, 70, 66);
        p.fillRect(sheet, Qt::white);
        // The gripper and its tail along the long sides: no print there.
        QBrush hatch(QColor(220, 30, 30), Qt::BDiagPattern);
        // Both bands get a pale fill under a red diagonal hatch.
        for (const QRect& band : {QRect(5, 5, 69, 11), QRect(5, 59, 69, 10)}) {
            p.fillRect(band, QColor(255, 220, 220));
            p.fillRect(band, hatch);
        }
        p.setPen(Qt::black);
        p.drawRect(sheet);
        p.setPen(QColor(220, 30, 30));
        p.drawLine(5, 16, 73, 16);
        p.drawLine(5, 58, 73, 58);
    });
    MakeText(page, QStringLiteral("（例　長辺クワエ）"), 94, 150);
    MakeText(page, QStringLiteral("クワエは印刷できない"), 94, 168);
    MakeText(page, QStringLiteral("領域です"), 94, 184);

    Button3 = MakeDefaultButton(page, "Button3");
    return page;
}

QWidget* TF_opt::BuildTrimMarkPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet4"));
    MakeHeader(page, QStringLiteral("トンボの幅を指定してください"));
    MakeText(page, QStringLiteral("トンボ幅"), 20, 39);
    Edit25 = MakeField(page, "Edit25", QRect(76, 36, 50, 20));
    MakeText(page, QStringLiteral("mm"), 132, 39);

    new Sketch(page, QRect(20, 66, 200, 130), [](QPainter& p) {
        // A corner of the piece: the bleed (grey) and the finished piece
        // (blue), each edge marked outside the paper by one of a double line.
        const int bleed = 70, finish = 82;
        // Bleed at 70 and finish at 82 leave a 12 px gap. The arrow at y 26 spans it, and its
        // leader runs on to x 106.
        p.fillRect(QRect(bleed, bleed, 200 - bleed, 130 - bleed), QColor(228, 228, 228));
        p.fillRect(QRect(finish, finish, 200 - finish, 130 - finish), QColor(196, 212, 240));
        p.setPen(Qt::black);
        for (int at : {bleed, finish}) {
            p.drawLine(at, 0, at, bleed - 10);
            p.drawLine(0, at, bleed - 10, at);
        }
        p.setPen(QColor(220, 30, 30));
        DimensionLine(p, QPointF(bleed, 26), QPointF(finish, 26));
        p.drawLine(QPointF(finish, 26), QPointF(finish + 24, 26));
    });
    // The sketch starts at page (20,66). The leader ends at page x 126 and y 92, so the caption
    // starts at x 130, 8 px above the line.
    MakeText(page, QStringLiteral("ここの広さ"), 20 + 82 + 28, 66 + 26 - 8);

    Button4 = MakeDefaultButton(page, "Button4");
    return page;
}

QWidget* TF_opt::BuildCeilingPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet5"));
    MakeHeader(page, QStringLiteral("推奨条件とは下記数値で最適化します"));
    for (const auto& [text, y] : {std::pair{"下記の入力値の数値以内で入力値に", 36},
                                  std::pair{"近くなる様に推奨値を最適化します", 52}}) {
        QLabel* line = MakeText(page, QString::fromUtf8(text), 20, y);
        line->setStyleSheet(QStringLiteral("color: gray;"));
    }
    Edit26 = MakeField(page, "Edit26", QRect(20, 84, 70, 20));
    MakeText(page, QStringLiteral("通し"), 96, 87);
    Button5 = MakeDefaultButton(page, "Button5");
    return page;
}

// The colour boxes start at kBlue and kYellow, the same defaults as TSkinSettings, until Load or
// the default button sets them.
QWidget* TF_opt::BuildSkinPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet6"));
    MakeHeader(page, QStringLiteral("自由に背景画像や色をカスタマイズできます"));

    // A small picture of the main window: its title bar over its body.
    new Sketch(page, QRect(8, 28, 56, 56), [](QPainter& p) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(QRect(0, 4, 56, 52), pel::art::MainBackground());
        p.drawPixmap(QRect(0, 0, 56, 5), pel::art::MainTitleBar());
        p.setPen(QColor(90, 90, 90));
        p.drawRect(0, 0, 55, 55);
    });

    Button6 =
        MakeButton(page, "Button6", QStringLiteral("タイトルバー 23×317Pixels"), QRect(72, 26, 180, 22));
    Button6->setToolTip(QStringLiteral("タイトルバーの画像を変更します"));
    Edit13 = MakeField(page, "Edit13", QRect(72, 50, 228, 20));
    Button7 = MakeButton(page, "Button7", QStringLiteral("背景画像 278×312Pixels"), QRect(72, 76, 180, 22));
    Button7->setToolTip(QStringLiteral("背景画像を変更します"));
    Edit14 = MakeField(page, "Edit14", QRect(72, 100, 228, 20));

    MakeText(page, QStringLiteral("項目文字色"), 8, 128);
    ColorBox1 = new pel::TColorBox(page, QStringLiteral("ColorBox1"));
    ColorBox1->setGeometry(8, 144, 140, 22);
    MakeText(page, QStringLiteral("項目背景色"), 158, 128);
    ColorBox2 = new pel::TColorBox(page, QStringLiteral("ColorBox2"));
    ColorBox2->setGeometry(158, 144, 140, 22);
    ColorBox1->SetSelected(pel::kBlue);
    ColorBox2->SetSelected(pel::kYellow);

    Memo1 = new QPlainTextEdit(page);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setPlainText(QStringLiteral("タイトルバー23×317/背景画像278×312\n"
                                       "で画像は綺麗に表示されますが他のサイズ\n"
                                       "では上記サイズに調整されます"));
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setFont(pel::GothicFont(10));
    Memo1->setStyleSheet(QStringLiteral("background: #d4d0c8;"));
    Memo1->setGeometry(8, 172, 218, 48);

    Button2 = MakeDefaultButton(page, "Button2");
    return page;
}

void TF_opt::BuildBottomBar()
{
    auto* note = new QLabel(QStringLiteral("適用ボタンを押さないと無効です"), this);
    note->setStyleSheet(QStringLiteral("color: red;"));
    note->move(10, 288);
    note->adjustSize();
    BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("適用"), QRect(188, 282, 60, 26));
    BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("閉じる"), QRect(252, 282, 60, 26));
    // Makes Apply the dialog's default button, the one Enter presses.
    BitBtn1->setDefault(true);
}

// Each row accessor maps series n, which must be 1..4, to that row's field.
QLineEdit* TF_opt::NameField(int n) const
{
    return std::array{Edit1, Edit4, Edit7, Edit10}[n - 1];
}
QLineEdit* TF_opt::ShortField(int n) const
{
    return std::array{Edit2, Edit5, Edit8, Edit11}[n - 1];
}
QLineEdit* TF_opt::LongField(int n) const
{
    return std::array{Edit3, Edit6, Edit9, Edit12}[n - 1];
}
QLineEdit* TF_opt::AreaField(int n) const
{
    return std::array{Edit15, Edit16, Edit27, Edit28}[n - 1];
}
QLineEdit* TF_opt::GripperField(int n) const
{
    return std::array{Edit17, Edit18, Edit19, Edit20}[n - 1];
}
QLineEdit* TF_opt::GripperTailField(int n) const
{
    // The tail column is reversed: series 1 is Edit24 and series 4 is Edit21.
    return std::array{Edit24, Edit23, Edit22, Edit21}[n - 1];
}

// Sets the pair as opposites, so exactly one of a row's two buttons is down afterwards.
void TF_opt::SetGripperSide(int n, bool longSide)
{
    SpeedButton(2 * n - 1)->setChecked(longSide);
    SpeedButton(2 * n)->setChecked(!longSide);
}

// Reads only the long-side button, since SetGripperSide keeps its partner the opposite.
bool TF_opt::GripperSideLong(int n) const
{
    return SpeedButton(2 * n - 1)->isChecked();
}

void TF_opt::WireRules()
{
    // Eighteen fields: the eight side sizes, the eight gripper and tail fields, the trim width and
    // the passes ceiling. The name fields take any key.
    numericFields_ = {Edit2,  Edit3,  Edit5,  Edit6,  Edit8,  Edit9,  Edit11, Edit12, Edit17,
                      Edit18, Edit19, Edit20, Edit21, Edit22, Edit23, Edit24, Edit25, Edit26};
    for (QLineEdit* field : numericFields_) {
        field->installEventFilter(keyFilter_);
        field->setAttribute(Qt::WA_InputMethodEnabled, false); // plain characters only
        field->setAcceptDrops(false);                          // what arrives must pass the key filter
    }

    // The connection is kept so the destructor can cut it.
    focusLink_ = connect(qApp, &QApplication::focusChanged, this, &TF_opt::FocusChanged);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Changing(); });

    // Button i belongs to row (i+1)/2, and an odd i is the long side: i = 4 is row 2, 短辺. The
    // click has already toggled the button, and SetGripperSide then sets the pair from which
    // button was clicked.
    for (int i = 1; i <= 8; ++i) {
        connect(SpeedButton(i), &QToolButton::clicked, this, [this, i] {
            // One of the pair is always down: a click on the down one keeps it.
            SetGripperSide((i + 1) / 2, i % 2 == 1);
        });
    }

    // Maps each button to its handler. BitBtn2, 閉じる, closes through Image2Click.
    const std::pair<QPushButton*, void (TF_opt::*)()> buttons[] = {
        {Button1, &TF_opt::Button1Click}, {Button8, &TF_opt::Button8Click}, {Button3, &TF_opt::Button3Click},
        {Button4, &TF_opt::Button4Click}, {Button5, &TF_opt::Button5Click}, {Button2, &TF_opt::Button2Click},
        {Button6, &TF_opt::Button6Click}, {Button7, &TF_opt::Button7Click}, {BitBtn1, &TF_opt::BitBtn1Click},
        {BitBtn2, &TF_opt::Image2Click},
    };
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this,
                pel::Guarded([this, handler = handler] { (this->*handler)(); }));
}

// Fields of the order and quote pages follow those pages' own rules. For this dialog's fields,
// backspace (8), escape (27) and Enter (13) always pass. Any other key passes only when
// OptionKeyRefusal gives no reason; otherwise its reason is shown and the key is refused.
bool TF_opt::EditKeyPress(QLineEdit* sender, QChar key)
{
    if (OrderPage->Owns(sender))
        return OrderPage->EditKeyPress(sender, key);
    if (QuotePage->Owns(sender))
        return QuotePage->EditKeyPress(sender, key);
    if (key == QChar(8) || key == QChar(27) || key == QChar(13))
        return true;
    const std::string why = pel::OptionKeyRefusal(pel::TOptionField::Number, "", QString(key).toStdString());
    if (why.empty())
        return true;
    pel::MessageBox(pel::MsgKind::Error, QStringLiteral("\r") + QString::fromStdString(why));
    return false;
}

void TF_opt::FocusChanged(QWidget* old, QWidget* now)
{
    // A leave rule runs only when the focus moves to another control of this
    // dialog, and not while a rule itself puts the focus back.
    if (!old || !now || old->window() != this || now->window() != this || refocusing_)
        return;
    // The field being left picks the rule. Edit1 or Edit29 gets the name rule, which checks
    // Edit1's text whichever of the two it was. Side sizes get Edit2Exit, which also redoes the
    // areas. Grippers, tails and trim width get EditExit, and Edit26 gets its own rule. Edit4,
    // Edit7, Edit10 and the pages' fields have no leave rule here.
    pel::RunGuarded([this, old] {
        if (old == Edit1 || old == Edit29)
            Edit1Exit(old);
        else if (old == Edit2 || old == Edit3 || old == Edit5 || old == Edit6 || old == Edit8 ||
                 old == Edit9 || old == Edit11 || old == Edit12)
            Edit2Exit(old);
        else if (old == Edit17 || old == Edit18 || old == Edit19 || old == Edit20 || old == Edit21 ||
                 old == Edit22 || old == Edit23 || old == Edit24 || old == Edit25)
            EditExit(old);
        else if (old == Edit26)
            Edit26Exit(old);
    });
}

// Only Edit1's text is checked against the required-name rule. A fault shows its message and sends
// the focus back to Edit1.
void TF_opt::Edit1Exit(QObject*)
{
    const std::string why =
        pel::OptionLeaveFault(pel::TOptionField::RequiredName, Edit1->text().toStdString());
    if (why.empty())
        return;
    pel::MessageBox(pel::MsgKind::Error, QStringLiteral("\r") + QString::fromStdString(why));
    RefocusName();
}

// refocusing_ is set around setFocus, so the focus change this causes is ignored by FocusChanged
// and does not run the leave rules again.
void TF_opt::RefocusName()
{
    if (PageControl1->currentIndex() == 0) {
        refocusing_ = true;
        Edit1->setFocus(Qt::OtherFocusReason);
        refocusing_ = false;
        return;
    }
    // The focus left while the page control was changing page: go back to
    // the first page once that change is complete.
    QTimer::singleShot(0, this, [this] {
        refocusing_ = true;
        PageControl1->setCurrentIndex(0);
        Edit1->setFocus(Qt::OtherFocusReason);
        refocusing_ = false;
    });
}

// Replaces the text with the form OptionLeaveText gives for a number. A sender that is not a line
// edit leaves all text as it is.
void TF_opt::EditExit(QObject* sender)
{
    if (auto* field = qobject_cast<QLineEdit*>(sender))
        field->setText(QString::fromStdString(
            pel::OptionLeaveText(pel::TOptionField::Number, field->text().toStdString())));
}

void TF_opt::Edit2Exit(QObject* sender)
{
    EditExit(sender);
    // All four areas are recomputed, not only the edited row's. A row for which SheetAreaText
    // gives nothing keeps its previous area text.
    for (int n = 1; n <= 4; ++n)
        if (const std::optional<std::string> area = pel::SheetAreaText(Sheet(n)))
            AreaField(n)->setText(QString::fromStdString(*area));
}

pel::TOptionValues::Sheet TF_opt::Sheet(int n) const
{
    return {NameField(n)->text().toStdString(), ShortField(n)->text().toStdString(),
            LongField(n)->text().toStdString()};
}

void TF_opt::Edit26Exit(QObject* sender)
{
    if (auto* field = qobject_cast<QLineEdit*>(sender))
        field->setText(QString::fromStdString(
            pel::OptionLeaveText(pel::TOptionField::PassesCeiling, field->text().toStdString())));
}

// Runs on currentChanged, after each change of page, so the read-only name copies on the targets
// page match the names typed on the first page.
void TF_opt::PageControl1Changing()
{
    Edit29->setText(Edit1->text());
    Edit30->setText(Edit4->text());
    Edit31->setText(Edit7->text());
    Edit32->setText(Edit10->text());
}

// Restores the four rows from kSheetDefaults. The button passed to Edit2Exit is not a line edit,
// so no text is rewritten and only the areas are recomputed.
void TF_opt::Button1Click()
{
    for (int n = 1; n <= 4; ++n) {
        NameField(n)->setText(QString::fromUtf8(kSheetDefaults[n - 1].name));
        ShortField(n)->setText(QString::fromLatin1(kSheetDefaults[n - 1].shortSide));
        LongField(n)->setText(QString::fromLatin1(kSheetDefaults[n - 1].longSide));
    }
    Edit2Exit(Button1);
}

// Each default button resets only its own page's fields from DefaultOptions.
void TF_opt::Button8Click()
{
    const pel::TOptionValues defaults = pel::DefaultOptions();
    for (int k = 1; k <= 16; ++k)
        CheckBox(k)->setChecked(defaults.targets[k - 1]);
}

void TF_opt::Button3Click()
{
    const pel::TOptionValues defaults = pel::DefaultOptions();
    for (int n = 1; n <= 4; ++n) {
        const auto& row = defaults.grippers[n - 1];
        GripperField(n)->setText(QString::fromStdString(row.front));
        GripperTailField(n)->setText(QString::fromStdString(row.tail));
        SetGripperSide(n, row.longSide);
    }
}

void TF_opt::Button4Click()
{
    Edit25->setText(QString::fromStdString(pel::DefaultOptions().trimWidth));
}

void TF_opt::Button5Click()
{
    Edit26->setText(QString::fromStdString(pel::DefaultOptions().passesCeiling));
}

void TF_opt::Button2Click()
{
    const pel::TOptionValues defaults = pel::DefaultOptions();
    Edit13->setText(QString::fromStdString(defaults.titlePath));
    Edit14->setText(QString::fromStdString(defaults.bodyPath));
    ColorBox1->SetSelected(defaults.textColour);
    ColorBox2->SetSelected(defaults.backColour);
}

// A cancelled dialog gives an empty path, and the field is left as it was.
void TF_opt::Button6Click()
{
    const QString path = pel::OpenPictureDialog(this, QStringLiteral("ビットマップ (*.bmp)"));
    if (path.isEmpty())
        return;
    // A path the settings file cannot hold would come back changed.
    pel::RequireCp932(path.toStdString());
    Edit13->setText(path);
}

void TF_opt::Button7Click()
{
    const QString path = pel::OpenPictureDialog(this, QStringLiteral("ビットマップ (*.bmp)"));
    if (path.isEmpty())
        return;
    // The same path check as the title bar's picture, for the background picture in Edit14.
    pel::RequireCp932(path.toStdString());
    Edit14->setText(path);
}

// The dialog's own values are shown first, then each page reads its own part of the same file.
void TF_opt::Load(pel::TSettingsFile& ini)
{
    ShowValues(pel::ReadOptionValues(ini));
    GrainPage->Load(ini);
    OrderPage->Load(ini);
    QuotePage->Load(ini);
}

void TF_opt::ShowValues(const pel::TOptionValues& v)
{
    const auto show = [](QLineEdit* field, const std::string& text) {
        field->setText(QString::fromStdString(text));
    };
    for (int n = 1; n <= 4; ++n) {
        show(NameField(n), v.sheets[n - 1].name);
        show(ShortField(n), v.sheets[n - 1].shortSide);
        show(LongField(n), v.sheets[n - 1].longSide);
    }
    // Areas come from OpeningAreaText on the loaded rows, not from the leave rule.
    for (int n = 1; n <= 4; ++n)
        show(AreaField(n), pel::OpeningAreaText(v.sheets[n - 1]));
    for (int k = 1; k <= 16; ++k)
        CheckBox(k)->setChecked(v.targets[k - 1]);
    for (int n = 1; n <= 4; ++n)
        show(GripperField(n), v.grippers[n - 1].front);
    for (int n = 1; n <= 4; ++n)
        show(GripperTailField(n), v.grippers[n - 1].tail);
    for (int n = 1; n <= 4; ++n)
        SetGripperSide(n, v.grippers[n - 1].longSide);
    show(Edit25, v.trimWidth);
    show(Edit26, v.passesCeiling);
    show(Edit13, v.titlePath);
    show(Edit14, v.bodyPath);
    ColorBox1->SetSelected(v.textColour);
    ColorBox2->SetSelected(v.backColour);
}

// A null field only shows the message. Otherwise its page is brought forward and its text
// selected, so typing replaces it.
void TF_opt::Refuse(QWidget* page, QLineEdit* field, const QString& message)
{
    if (field) {
        PageControl1->setCurrentWidget(page);
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    }
    pel::MessageBox(pel::MsgKind::Error, message);
}

void TF_opt::BitBtn1Click()
{
    // The fields had their leave rules as the focus left them; the rules of
    // Apply itself come from the core. A refusal writes nothing.
    pel::TOptionValues values = Values();
    // PrepareOptionApply gets values as it stands and may change it. The sizes written back to
    // unnamed series below come from this result.
    const pel::TOptionRefusal refusal =
        pel::PrepareOptionApply(values, OrderPage->Texts(), pel::TApplyLeave::None);
    if (!refusal.message.empty()) {
        Refuse(OrderPage, OrderPage->Field(refusal.field),
               QStringLiteral("\r") + QString::fromStdString(refusal.message));
        return;
    }
    // The order page is checked first, then the quote page. Only the first refusal found is shown.
    if (QLineEdit* refused = QuotePage->FirstRefusedField()) {
        Refuse(QuotePage, refused, QuotePage->RefusalText(refused));
        return;
    }

    // A text the settings file cannot hold stops Apply before anything
    // changes, rather than being stored changed. Every field the user can
    // edit is stored.
    for (const QLineEdit* field : findChildren<QLineEdit*>())
        if (!field->isReadOnly())
            pel::RequireCp932(field->text().toStdString());

    // A series without a name shows the sizes Apply gave it, and the main
    // window offers only the named ones.
    const std::array<bool, 4> named = pel::NamedSeries(values);
    // Series 1 is not in this loop, so seriesNamed is only ever told about series 2 to 4.
    for (int n = 2; n <= 4; ++n) {
        if (!named[n - 1]) {
            ShortField(n)->setText(QString::fromStdString(values.sheets[n - 1].shortSide));
            LongField(n)->setText(QString::fromStdString(values.sheets[n - 1].longSide));
        }
        if (applied_.seriesNamed)
            applied_.seriesNamed(n, named[n - 1]);
    }
    // Recomputes the areas from any sizes just written back. BitBtn1 is not a line edit, so the
    // field texts stay as they are.
    Edit2Exit(BitBtn1);

    // Writes in order: the sheets, then the names to the main window, then the other options, then
    // each page's own settings. Each applied_ callback is called only when it is set.
    pel::TSettingsFile ini(pel::SettingsPath());
    pel::WriteSheetOptions(ini, values);
    if (applied_.seriesNames) {
        std::array<QString, 4> names;
        for (int n = 1; n <= 4; ++n)
            names[n - 1] = QString::fromStdString(values.sheets[n - 1].name);
        applied_.seriesNames(names);
    }
    pel::WriteOtherOptions(ini, values);
    GrainPage->Save(ini);
    OrderPage->Save(ini);
    QuotePage->Save(ini);

    if (applied_.skin)
        applied_.skin(pel::TSkinSettings{QString::fromStdString(values.titlePath),
                                         QString::fromStdString(values.bodyPath), values.textColour,
                                         values.backColour});
}

// Collects only this dialog's own fields. The three pages save themselves in BitBtn1Click.
pel::TOptionValues TF_opt::Values() const
{
    auto text = [](const QLineEdit* field) { return field->text().toStdString(); };
    pel::TOptionValues v;
    for (int n = 1; n <= 4; ++n) {
        v.sheets[n - 1] = Sheet(n);
        v.grippers[n - 1] = {text(GripperField(n)), text(GripperTailField(n)), GripperSideLong(n)};
    }
    for (int k = 1; k <= 16; ++k)
        v.targets[k - 1] = CheckBox(k)->isChecked();
    v.trimWidth = text(Edit25);
    v.passesCeiling = text(Edit26);
    v.titlePath = text(Edit13);
    v.bodyPath = text(Edit14);
    v.textColour = ColorBox1->Selected();
    v.backColour = ColorBox2->Selected();
    return v;
}

// Closes without applying. Nothing typed since the last Apply is written.
void TF_opt::Image2Click()
{
    reject();
}
