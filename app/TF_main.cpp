/*
 * Builds the main window by hand, placing every picture, label, field, radio button, series check
 * box, the grain box and the command buttons at fixed pixel positions. It then wires the commands
 * and job inputs and restores the saved preferences in FormCreate; FormDestroy writes them back
 * when the window is destroyed. The title-bar buttons and the Calculate picture act as buttons by
 * showing a pressed picture between mouse down and up. The title bar drags the window. F_main
 * points at this window and is cleared by its destructor.
 */
#include "app/TF_main.h"
#include "app/LayoutMenu.h"

#include "app/GrainJob.h"
#include "app/Skin.h"
#include "base/Errors.h"
#include "base/Paths.h"
#include "calc/job/JobPreferences.h"
#include "calc/press/ImposeSettings.h"
#include "dialogs/TF_ver.h"
#include "platform/Artwork.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/SecondaryWindow.h"
#include "settings/OptionSettings.h"
#include "settings/SettingsFile.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <memory>

// Set by the creators in Program and cleared by the destructor when it points at the window being
// destroyed.
TF_main* F_main = nullptr;

namespace {

pel::TLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int x, int y)
{
    auto* label = new pel::TLabel(text, parent, name);
    label->setFont(pel::GothicFont(12));
    label->move(x, y);
    label->adjustSize();
    return label;
}

void SetTextColour(QWidget* w, const QColor& text)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, text);
    w->setPalette(pal);
}

// A null pixmap leaves the image empty, so a skin or a drawing can fill it later.
pel::TImage* MakeImage(QWidget* parent, const QString& name, const QRect& rect, const QPixmap& pixmap)
{
    auto* image = new pel::TImage(parent, name);
    image->setGeometry(rect);
    if (!pixmap.isNull())
        image->SetPicture(pixmap);
    return image;
}

QLineEdit* MakeEdit(QWidget* parent, const QString& name, const QRect& rect, int fontPixels)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(rect);
    edit->setFont(pel::GothicFont(fontPixels));
    return edit;
}

QPushButton* MakeGlyphButton(QWidget* parent, const QString& name, const QRect& rect, char glyph,
                             const QString& hint)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setGeometry(rect);
    button->setIcon(QIcon(pel::art::Glyph(glyph)));
    button->setIconSize(QSize(27, 27));
    button->setToolTip(hint);
    return button;
}

} // namespace

// FormCreate runs last because the grain it restores emits currentIndexChanged, whose BitBtnOff
// clears the result fields and withdraws the layout. Those fields and connections must already
// exist.
TF_main::TF_main(QWidget* parent) : QWidget(parent)
{
    pel::SetUpWindow(*this, QStringLiteral("F_main"), QStringLiteral("Pelminar"), QSize(320, 315),
                     Qt::Window);
    setFont(pel::GothicFont(12)); // buttons and anything not given a font of its own
    setWindowIcon(QIcon(pel::art::AppIcon()));
    BuildControls();
    WireCommands();
    WireJobInputs();
    pel::RunGuarded([this] { FormCreate(); });
}

// The child controls are deleted by QWidget's destructor only after this body has run, so
// FormDestroy can still read their states here.
TF_main::~TF_main()
{
    pel::RunGuarded([this] { FormDestroy(); });
    if (F_main == this)
        F_main = nullptr;
}

void TF_main::paintEvent(QPaintEvent*)
{
    // The two-pixel raised edge of the panel that fills the window.
    QPainter p(this);
    // Fills the whole window with the palette's window colour before drawing the edge, since
    // nothing else paints the background behind the controls.
    p.fillRect(rect(), palette().color(QPalette::Window));
    pel::PaintRaisedEdge(p, rect());
}

void TF_main::BuildControls()
{
    // Body pictures first so everything else lies above them.
    Image1 = MakeImage(this, QStringLiteral("Image1"), QRect(4, 26, 312, 287), QPixmap());
    Image1->SetDrawing(pel::art::PaintMainBackground);
    // Image10 has exactly Image1's rectangle and is created after it, so it lies above. A skin's
    // body picture therefore shows over the drawn background, and an empty one lets it through.
    Image10 = MakeImage(this, QStringLiteral("Image10"), QRect(4, 26, 312, 287), QPixmap());

    // Title bar.
    Image5 = MakeImage(this, QStringLiteral("Image5"), QRect(2, 2, 317, 23), pel::art::MainTitleBar());
    // Image9 covers Image5 the same way, for the skin's title picture.
    Image9 = MakeImage(this, QStringLiteral("Image9"), QRect(2, 2, 317, 23), QPixmap());
    QFont mincho(QStringLiteral("IPAPMincho"));
    mincho.setPixelSize(16);
    mincho.setBold(true);
    mincho.setHintingPreference(QFont::PreferNoHinting); // as GothicFont: no auto-hinter at start-up
    // Label9 is a black copy, one pixel right and down, of the white Label8 created after it,
    // which gives the title a shadow. Label9 ignores the mouse, and Label8 on top carries the
    // drag.
    Label9 = new pel::TLabel(QStringLiteral("Pelminar"), this, QStringLiteral("Label9"));
    Label9->setFont(mincho);
    SetTextColour(Label9, Qt::black);
    Label9->setAlignment(Qt::AlignCenter);
    Label9->setGeometry(3, 3, 317, 22);
    Label9->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label8 = new pel::TLabel(QStringLiteral("Pelminar"), this, QStringLiteral("Label8"));
    Label8->setFont(mincho);
    SetTextColour(Label8, Qt::white);
    Label8->setAlignment(Qt::AlignCenter);
    Label8->setGeometry(2, 2, 317, 22);

    // One entry per title-bar button: where to store its normal and pressed pictures, their object
    // names, the x offset within the title bar, the colour and the tooltip.
    struct TitleButton {
        pel::TImage** normal;
        pel::TImage** pressed;
        const char* normalName;
        const char* pressedName;
        int x;
        QColor colour;
        const char* hint;
    };
    const TitleButton buttons[] = {
        {&Image2, &Image6, "Image2", "Image6", 8, QColor(220, 40, 40), "Exit"},
        {&Image3, &Image7, "Image3", "Image7", 24, QColor(240, 170, 20), "Version"},
        {&Image4, &Image8, "Image4", "Image8", 40, QColor(40, 180, 60), "Option"},
        {&Image11, &Image12, "Image11", "Image12", 296, QColor(150, 150, 150), "最小化"},
    };
    for (const TitleButton& b : buttons) {
        // A 13-pixel square moved in by the 2-pixel edge; for example, Exit at x 8 lands at (10,
        // 7).
        const QRect r(2 + b.x, 2 + 5, 13, 13);
        *b.pressed =
            MakeImage(this, QString::fromLatin1(b.pressedName), r, pel::art::RoundButton(b.colour, true));
        *b.normal =
            MakeImage(this, QString::fromLatin1(b.normalName), r, pel::art::RoundButton(b.colour, false));
        (*b.normal)->setToolTip(QString::fromUtf8(b.hint));
        (*b.pressed)->setToolTip(QString::fromUtf8(b.hint));
        (*b.pressed)->hide();
    }

    // Basic input.
    Label11 = MakeLabel(this, QStringLiteral("Label11"), QStringLiteral(" 基本入力 "), 12, 32);
    Label4 = MakeLabel(this, QStringLiteral("Label4"), QStringLiteral("仕上サイズ (mm)"), 20, 52);
    Edit1 = MakeEdit(this, QStringLiteral("Edit1"), QRect(20, 68, 70, 26), 16);
    Label1 = MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("×"), 95, 74);
    Edit2 = MakeEdit(this, QStringLiteral("Edit2"), QRect(110, 68, 70, 26), 16);
    Label2 = MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("印刷枚数"), 200, 52);
    Edit3 = MakeEdit(this, QStringLiteral("Edit3"), QRect(200, 68, 80, 26), 16);
    Label3 = MakeLabel(this, QStringLiteral("Label3"), QStringLiteral("枚"), 284, 74);

    // Trim mode.
    // Transparent like every label but the three skinned section captions.
    Label12 = MakeLabel(this, QStringLiteral("Label12"), QStringLiteral(" 化粧断 "), 12, 104);
    RadioButton1 = new QRadioButton(this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    // Auto-exclusivity is off so that SetRadio alone decides the pair, which lets both buttons end
    // up unchecked.
    RadioButton1->setAutoExclusive(false);
    RadioButton1->setGeometry(20, 122, 16, 16);
    Label14 = MakeLabel(this, QStringLiteral("Label14"), QStringLiteral("１度断"), 38, 123);
    RadioButton2 = new QRadioButton(this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setAutoExclusive(false);
    RadioButton2->setGeometry(96, 122, 16, 16);
    Label15 = MakeLabel(this, QStringLiteral("Label15"), QStringLiteral("２度断"), 114, 123);

    // Sheet selection: series 1 to 4 use CheckBox1, 3, 2, 4.
    Label10 = MakeLabel(this, QStringLiteral("Label10"), QStringLiteral(" 判選択 "), 12, 148);
    auto makeCheck = [this](const QString& name, int x) {
        auto* box = new QCheckBox(this);
        box->setObjectName(name);
        box->setGeometry(x, 166, 16, 16);
        return box;
    };
    // Series 1 to 4 map to CheckBox1, 3, 2, 4 in that order. Every series-indexed table in this
    // window repeats that order.
    CheckBox1 = makeCheck(QStringLiteral("CheckBox1"), 20);
    Label16 = MakeLabel(this, QStringLiteral("Label16"), QStringLiteral("4/6"), 38, 167);
    CheckBox3 = makeCheck(QStringLiteral("CheckBox3"), 76);
    Label17 = MakeLabel(this, QStringLiteral("Label17"), QStringLiteral("B"), 94, 167);
    CheckBox2 = makeCheck(QStringLiteral("CheckBox2"), 132);
    Label18 = MakeLabel(this, QStringLiteral("Label18"), QStringLiteral("菊"), 150, 167);
    CheckBox4 = makeCheck(QStringLiteral("CheckBox4"), 188);
    Label19 = MakeLabel(this, QStringLiteral("Label19"), QStringLiteral("A"), 206, 167);
    // The four series names get a fixed 36-pixel width, whatever text they receive later.
    for (QLabel* l : {Label16, Label17, Label18, Label19})
        l->setFixedWidth(36);

    // Calculate pictures on their panel; the pressed one lies under the normal one.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(204, 100, 105, 60);
    // Image13 is the pressed plate and Image14, created after it, the normal plate on top. Image13
    // stays hidden until a press.
    Image13 =
        MakeImage(Panel1, QStringLiteral("Image13"), QRect(0, 0, 105, 60), pel::art::CalculatePlate(true));
    Image14 =
        MakeImage(Panel1, QStringLiteral("Image14"), QRect(0, 0, 105, 60), pel::art::CalculatePlate(false));
    Image13->hide();

    // Recommended number-up.
    Label13 = MakeLabel(this, QStringLiteral("Label13"), QStringLiteral(" 推奨丁付 "), 12, 192);
    Edit4 = MakeEdit(this, QStringLiteral("Edit4"), QRect(20, 210, 58, 26), 16);
    Label5 = MakeLabel(this, QStringLiteral("Label5"), QStringLiteral("判"), 80, 216);
    Edit5 = MakeEdit(this, QStringLiteral("Edit5"), QRect(96, 210, 50, 26), 16);
    Edit6 = MakeEdit(this, QStringLiteral("Edit6"), QRect(154, 210, 46, 26), 16);
    Label6 = MakeLabel(this, QStringLiteral("Label6"), QStringLiteral("丁"), 202, 216);
    Edit7 = MakeEdit(this, QStringLiteral("Edit7"), QRect(220, 210, 60, 26), 16);
    Label7 = MakeLabel(this, QStringLiteral("Label7"), QStringLiteral("通し"), 282, 216);
    for (QLineEdit* e : {Edit4, Edit5, Edit6, Edit7}) {
        // Results are read-only and reachable only by clicking. Their context menu offers the
        // layout of the selected block.
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus); // Tab skips the results
        pel::KeepTextInView(e, 16);        // up to ten digits of passes or number-up
        e->setToolTip(QStringLiteral("配置図 (Alt+L)"));
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(e, &QWidget::customContextMenuRequested, this,
                [e](const QPoint& pos) { pel::RunGuarded([&] { pel::ResultFieldsMenu(*e, pos); }); });
    }

    // The section captions are opaque in the skin's item colours (design: blue on yellow).
    for (QLabel* l : {Label10, Label11, Label13}) {
        l->setAutoFillBackground(true);
        l->setFont(pel::GothicFont(12, true));
        l->adjustSize();
    }
    // The default skin settings give the section captions their colours before FormCreate applies
    // the stored ones.
    pel::ApplySkin(*this, pel::TSkinSettings{});

    GrainJobBox = pel::MakeGrainJobBox(this);

    // Buttons.
    BitBtn5 = new QPushButton(QStringLiteral("Details"), this);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn5->setGeometry(20, 266, 96, 35);
    // Access keys reach the other windows without tabbing through the job.
    BitBtn5->setToolTip(QStringLiteral("詳細 (Alt+D)"));
    BitBtn5->setShortcut(QKeySequence(Qt::ALT | Qt::Key_D));
    BitBtn5->setEnabled(false);
    // The glyph character picks the icon drawn for each button.
    BitBtn2 = MakeGlyphButton(this, QStringLiteral("BitBtn2"), QRect(196, 266, 35, 35), 'o',
                              QStringLiteral("Option"));
    BitBtn3 = MakeGlyphButton(this, QStringLiteral("BitBtn3"), QRect(236, 266, 35, 35), 'v',
                              QStringLiteral("Version"));
    BitBtn1 = MakeGlyphButton(this, QStringLiteral("BitBtn1"), QRect(276, 266, 35, 35), 'x',
                              QStringLiteral("Exit"));

    // Tab order of the inputs and commands.
    QWidget* order[] = {Edit1,     Edit2,     Edit3,   RadioButton1, RadioButton2, CheckBox1, CheckBox3,
                        CheckBox2, CheckBox4, BitBtn5, BitBtn2,      BitBtn3,      BitBtn1};
    // Chains the thirteen widgets in the order listed. The grain box is then inserted after
    // CheckBox4, so it falls between CheckBox4 and BitBtn5.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    setTabOrder(CheckBox4, GrainJobBox); // the grain follows the series boxes
}

void TF_main::WireCommands()
{
    // Calculate has no button here: it runs from the release over Image14, or from Enter in a job
    // field.
    connect(BitBtn1, &QPushButton::clicked, this, pel::Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, pel::Guarded([this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, pel::Guarded([this] { BitBtn3Click(); }));
    connect(BitBtn5, &QPushButton::clicked, this, pel::Guarded([this] { BitBtn5Click(); }));
    auto* layoutKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_L), this);
    layoutKey->setObjectName(QStringLiteral("LayoutKey"));
    connect(layoutKey, &QShortcut::activated, this, pel::Guarded([] { pel::OpenSelectedLayout(); }));

    // Title-bar buttons and the calculate picture: pressed picture while held.
    for (pel::TImage* image : {Image2, Image3, Image4, Image11, Image14}) {
        connect(image, &pel::TImage::mouseDown, this,
                [this, image](Qt::MouseButton, Qt::MouseButtons, QPoint) { Image2MouseDown(image); });
        connect(image, &pel::TImage::mouseUp, this,
                [this, image](Qt::MouseButton button, QPoint pos) { Image2MouseUp(image, button, pos); });
    }

    // Dragging the window by its title bar.
    for (QObject* control : {static_cast<QObject*>(Image5), static_cast<QObject*>(Image9)}) {
        auto* image = static_cast<pel::TImage*>(control);
        connect(
            image, &pel::TImage::mouseDown, this,
            [this](Qt::MouseButton button, Qt::MouseButtons, QPoint pos) { Image5MouseDown(button, pos); });
        connect(image, &pel::TImage::mouseMove, this,
                [this](Qt::MouseButtons buttons, QPoint pos) { Image5MouseMove(buttons, pos); });
    }
    connect(Label8, &pel::TLabel::mouseDown, this,
            [this](Qt::MouseButton button, Qt::MouseButtons, QPoint pos) { Image5MouseDown(button, pos); });
    connect(Label8, &pel::TLabel::mouseMove, this,
            [this](Qt::MouseButtons buttons, QPoint pos) { Image5MouseMove(buttons, pos); });
}

// Example: SetRadio(RadioButton1, true) with RadioButton1 unchecked checks it, clears RadioButton2
// and withdraws the result. With RadioButton1 already checked, it only clears RadioButton2 and the
// result stays.
void TF_main::SetRadio(QRadioButton* button, bool selected)
{
    // Selecting one deselects the other; deselecting changes only this one.
    if (selected && !button->isChecked()) {
        button->setChecked(true);
        (button == RadioButton1 ? RadioButton2 : RadioButton1)->setChecked(false);
        BitBtnOff();
    } else if (!selected && button->isChecked()) {
        button->setChecked(false);
    } else if (selected) {
        (button == RadioButton1 ? RadioButton2 : RadioButton1)->setChecked(false);
    }
}

void TF_main::FormCreate()
{
    const std::string path = pel::SettingsPath();
    // Prepared before it is opened, so the readers below find a file to read.
    pel::PrepareSettingsFile(path);

    pel::TSettingsFile ini(path);
    const pel::TJobPreferences job = pel::ReadJobPreferences(ini);
    QCheckBox* const seriesBoxes[4] = {CheckBox1, CheckBox3, CheckBox2, CheckBox4};
    for (int series = 1; series <= 4; ++series)
        seriesBoxes[series - 1]->setChecked(job.ticked[series - 1]);
    // These two calls restore all three choices. For One, the first call selects RadioButton1 and
    // the second leaves RadioButton2 off. For None, both calls deselect, leaving both buttons
    // unchecked.
    SetRadio(RadioButton1, job.trim == pel::TTrimChoice::One);
    SetRadio(RadioButton2, job.trim == pel::TTrimChoice::Two);
    pel::SetGrainJob(*GrainJobBox, job.grain);
    QuoteJob = pel::ReadQuoteJob(ini);
    // Copies kept for FormDestroy, which writes the quote job and back head only when they differ
    // from these.
    StoredQuoteJob = QuoteJob;
    BackHead = pel::ReadBackHead(ini);
    StoredBackHead = BackHead;

    pel::TSkinSettings skin;
    // Skin keys live in the Form section; the caption colours default to kYellow and kBlue.
    skin.titlePath = QString::fromStdString(ini.ReadText("Form", "title", ""));
    skin.bodyPath = QString::fromStdString(ini.ReadText("Form", "body", ""));
    skin.backColour = ini.ReadNumber("Form", "mojiback", pel::kYellow);
    skin.textColour = ini.ReadNumber("Form", "moji", pel::kBlue);
    pel::ApplySkin(*this, skin);

    QLabel* const seriesLabels[4] = {Label16, Label17, Label18, Label19};
    // Series names are read from the Youshi section under the keys 1 to 4, with the built-in names
    // as defaults.
    for (int series = 1; series <= 4; ++series)
        seriesLabels[series - 1]->setText(QString::fromStdString(
            ini.ReadText("Youshi", std::to_string(series), pel::DefaultSeriesName(series))));

    QSize screen(1024, 768);
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screen = primary->size();
    // With the 1024 by 768 fallback, the default top is 768 / 2 - 171 = 213 and the default left
    // is 1024 / 2 - 164 = 348.
    const int top = ini.ReadNumber("Form", "Top", screen.height() / 2 - 171);
    const int left = ini.ReadNumber("Form", "Left", screen.width() / 2 - 164);
    // A position stored on a larger or a second monitor that is gone now
    // comes back just far enough to show the title bar.
    move(pel::ReachablePosition(QRect(QPoint(left, top), size()), pel::kTitleBarHeight, pel::ScreenAreas()));
}

void TF_main::FormDestroy()
{
    pel::TSettingsFile ini(pel::SettingsPath());
    pel::TJobPreferences job;
    job.ticked = {CheckBox1->isChecked(), CheckBox3->isChecked(), CheckBox2->isChecked(),
                  CheckBox4->isChecked()};
    job.trim = RadioButton1->isChecked()   ? pel::TTrimChoice::One
               : RadioButton2->isChecked() ? pel::TTrimChoice::Two
                                           : pel::TTrimChoice::None;
    job.grain = pel::GrainJobOf(*GrainJobBox);
    pel::StoreJobPreferences(ini, job);
    // The frame's top-left corner, which FormCreate reads back as Top and Left.
    ini.WriteNumber("Form", "Top", y());
    ini.WriteNumber("Form", "Left", x());
    // A run that never touched the quote leaves the file as it found it.
    if (!pel::SameQuoteJob(QuoteJob, StoredQuoteJob))
        pel::StoreQuoteJob(ini, QuoteJob);
    if (BackHead != StoredBackHead)
        pel::StoreBackHead(ini, BackHead);
}

void TF_main::BitBtn1Click()
{
    close();
}

// Every visible top-level window is minimized, not just this one.
void TF_main::Image11Click()
{
    // Every window of the application goes down to the task-bar entry.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->showMinimized();
}

void TF_main::BitBtn3Click()
{
    // The dialog is deleted when ShowModal returns and the pointer goes out of scope.
    auto F_ver = std::make_unique<TF_ver>(this);
    pel::ShowModal(*F_ver);
}

void TF_main::Image5MouseDown(Qt::MouseButton, QPoint pos)
{
    pel::DragPress(DragX, DragY, DragReady, pos);
}

void TF_main::Image5MouseMove(Qt::MouseButtons buttons, QPoint pos)
{
    // At most one window move per press: DragReady is cleared once the move starts.
    if (!pel::DragShouldStart(DragX, DragY, DragReady, buttons.testFlag(Qt::LeftButton), pos))
        return;
    pel::StartWindowMove(this);
    DragReady = false;
}

pel::TImage* TF_main::PressedPicture(QObject* sender) const
{
    // Any other sender is the Calculate picture Image14, whose pressed picture is Image13.
    return sender == Image2    ? Image6
           : sender == Image3  ? Image7
           : sender == Image4  ? Image8
           : sender == Image11 ? Image12
                               : Image13;
}

void TF_main::Image2MouseDown(QObject* sender)
{
    pel::TImage* pressed = PressedPicture(sender);
    // The pressed picture covers the normal one; the normal one keeps the
    // mouse so its release still arrives.
    pressed->setAttribute(Qt::WA_TransparentForMouseEvents);
    pressed->raise();
    pressed->show();
}

void TF_main::Image2MouseUp(QObject* sender, Qt::MouseButton button, QPoint pos)
{
    auto* image = static_cast<pel::TImage*>(sender);
    pel::TImage* pressed = PressedPicture(sender);
    // The command runs before the normal picture returns, so a dialog it
    // opens shows the button still pressed.
    if (button == Qt::LeftButton && image->rect().contains(pos)) {
        pel::RunGuarded([this, sender] {
            if (sender == Image2)
                BitBtn1Click();
            else if (sender == Image3)
                BitBtn3Click();
            else if (sender == Image4)
                BitBtn2Click();
            else if (sender == Image11)
                Image11Click();
            else
                BitBtn4Click();
        });
    }
    // The pressed picture is hidden in every case, including when no command ran.
    pressed->hide();
}
