#include "dialogs/TF_ver.h"

#include "platform/Artwork.h"
#include "platform/Dialogs.h"
#include "platform/Frame.h"
#include "platform/VersionInfo.h"

#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The product name in outlined letters with a soft shadow.
QPixmap ProductNamePicture(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("IPAPMincho"));
    f.setPixelSize(40);
    f.setBold(true);
    QPainterPath path;
    const QString name = QStringLiteral("Pelminar");
    const QFontMetrics fm(f);
    // The name is centred across the picture by its advance width. The baseline is set so that
    // ascent and descent sit evenly about the middle: for a height of 60, an ascent of 36 and a
    // descent of 8, y = (60 + 36 − 8) / 2 = 44.
    const int x = (size.width() - fm.horizontalAdvance(name)) / 2;
    const int y = (size.height() + fm.ascent() - fm.descent()) / 2;
    path.addText(x, y, f, name);
    // The shadow is filled first, 2 px down and to the right, so the letters drawn over it leave
    // only its edge showing.
    p.fillPath(path.translated(2, 2), QColor(0, 0, 0, 70));
    // The gradient runs from top to bottom over the whole picture; after the fill, a thin, partly
    // transparent white outline is drawn.
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(70, 110, 190));
    g.setColorAt(1, QColor(20, 40, 110));
    p.fillPath(path, g);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    p.drawPath(path);
    return pm;
}

QLabel* MakeLine(QWidget* parent, const QString& name, const QString& text, int y)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(pel::GothicFont(12));
    label->setAlignment(Qt::AlignCenter);
    // The label spans the parent's full width, so AlignCenter centres the text in the panel.
    label->setGeometry(0, y, parent->width(), 16);
    return label;
}

} // namespace

TF_ver::TF_ver(QWidget* owner)
    : TSecondaryWindow(owner, QStringLiteral("F_ver"), QStringLiteral("Version"), QSize(320, 315), Qt::black,
                       6, [this] { BitBtn2Click(); })
{
    Image4 = new pel::TImage(this, QStringLiteral("Image4"));
    Image4->setGeometry(2, 20, 316, 293);
    Image4->SetPicture(pel::art::MainBackground());

    Image5 = new pel::TImage(this, QStringLiteral("Image5"));
    Image5->setGeometry(30, 40, 260, 60);
    Image5->SetPicture(ProductNamePicture(Image5->size()));

    Label5 = new QLabel(QStringLiteral("Version 1.00"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setFont(pel::GothicFont(14, true));
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setGeometry(2, 108, 316, 20);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);
    Panel1->setGeometry(16, 146, 288, 150);
    Panel1->setAutoFillBackground(true);
    Panel1->setPalette(QPalette(QColor(236, 236, 236)));

    Panel2 = new QFrame(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setLineWidth(2);
    // The small panel is centred in the 288 px wide panel: (288 − 40) / 2 = 124.
    Panel2->setGeometry((288 - 40) / 2, 14, 40, 40);
    Image6 = new pel::TImage(Panel2, QStringLiteral("Image6"));
    Image6->setGeometry(4, 4, 32, 32);
    Image6->SetPicture(pel::art::AppIcon());

    Label2 = MakeLine(Panel1, QStringLiteral("Label2"),
                      QStringLiteral("Copyright (C) 2026 The Pelminar developers"), 70);
    Label3 = MakeLine(Panel1, QStringLiteral("Label3"), QStringLiteral("pelminar@example.org"), 94);
    Label4 = MakeLine(Panel1, QStringLiteral("Label4"), QStringLiteral("https://example.org/pelminar"), 118);

    if (owner)
        move(pel::CentredOver(*owner->window(), *this));
    // FormCreate runs last because it writes Label5, which must exist by then.
    pel::RunGuarded([this] { FormCreate(); });
}

void TF_ver::FormCreate()
{
    const std::string file = pel::VersionFilePath();
    uint32_t handle = 0;
    const uint32_t size = pel::GetFileVersionInfoSizeA(file, &handle);
    if (size == 0) {
        Label5->setText(QStringLiteral("Version ???"));
        return;
    }
    std::vector<unsigned char> info(size); // freed on every way out
    pel::GetFileVersionInfoA(file, handle, size, info.data());

    const void* value = nullptr;
    uint32_t length = 0;
    // The translation entry gives the language and code page under which the version strings are
    // filed.
    pel::VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", &value, &length);
    if (length < 4) // no translation; a shorter entry cannot be one
        return;

    // Language in the low half, code page in the high half; the key puts
    // the language first: 0411 with 03A4 gives "041103A4".
    const auto* t = static_cast<const unsigned char*>(value);
    // The bytes are assembled little-endian, so the language ends up in the low 16 bits.
    const uint32_t entry = uint32_t(t[0]) | uint32_t(t[1]) << 8 | uint32_t(t[2]) << 16 | uint32_t(t[3]) << 24;
    // The buffer holds eight hex digits and the terminator.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", entry);
    // The last four hex digits are the low half, so they go first in the key.
    const std::string key = std::string(hex + 4, 4) + std::string(hex, 4);

    pel::VerQueryValueA(info.data(), "\\StringFileInfo\\" + key + "\\FileVersion", &value, &length);
    // With no FileVersion, the built-in version text stays.
    if (length == 0)
        return;
    const auto* text = static_cast<const char*>(value);
    // strnlen keeps the read within the returned length, whether or not a null ends the string
    // inside it.
    Label5->setText(QStringLiteral("Version ") + QString::fromUtf8(text, int(strnlen(text, length))));
}

void TF_ver::BitBtn2Click()
{
    close();
}
