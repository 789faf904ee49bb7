#include "dialogs/TF_warning.h"

#include "platform/Dialogs.h"
#include "platform/Frame.h"

#include <QPainter>
#include <memory>

TF_warning::TF_warning(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("F_warning"));
    setWindowTitle(QStringLiteral("Warning"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(226, 109);

    TitleBar = new pel::TTitleBar(this, QStringLiteral("Warning"), Qt::red, 5, [this] { Image2Click(); });
    Image1 = TitleBar->Image1;
    Label1 = TitleBar->Label1;
    Image2 = TitleBar->Image2;
    Image3 = TitleBar->Image3;

    // Lines as the caller breaks them; what does not fit is cut off.
    Label2 = new QLabel(QStringLiteral("Label2"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(20, 28, 185, 73);
    Label2->setWordWrap(false);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setFont(pel::GothicFont(12));
    QPalette pal = Label2->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    Label2->setPalette(pal);

    if (owner)
        move(pel::CentredOver(*owner->window(), *this));
}

void TF_warning::Image2Click()
{
    close();
}

void TF_warning::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    pel::PaintRaisedEdge(p, rect());
}

void ShowWarning(QWidget* owner, const QString& text)
{
    const auto F_warning = std::make_unique<TF_warning>(owner);
    F_warning->Label2->setText(pel::DisplayText(text));
    pel::ShowModal(*F_warning);
}
