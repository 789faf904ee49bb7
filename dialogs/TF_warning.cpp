#include "dialogs/TF_warning.h"

#include "platform/Dialogs.h"
#include "platform/Frame.h"

#include <QKeyEvent>
#include <QPainter>
#include <memory>

TF_warning::TF_warning(QWidget* owner)
    : TSecondaryWindow(owner, QStringLiteral("F_warning"), QStringLiteral("Warning"), QSize(226, 109),
                       Qt::red, 5, [this] { Image2Click(); })
{

    // Lines as the caller breaks them, a long one wrapped at the label's
    // width; ShowWarning makes room for every line.
    Label2 = new QLabel(QStringLiteral("Label2"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(20, 28, 185, 73);
    Label2->setWordWrap(true);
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

// The box has no button to be the default: Enter closes it as Escape does,
// so the keyboard goes straight back to the job.
void TF_warning::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        pel::RunGuarded([this] { Image2Click(); });
        return;
    }
    TSecondaryWindow::keyPressEvent(event);
}

void ShowWarning(QWidget* owner, const QString& text)
{
    const auto F_warning = std::make_unique<TF_warning>(owner);
    F_warning->Label2->setText(pel::DisplayText(text));
    // The dialog grows downwards where the text needs more lines than fit.
    const int extra =
        F_warning->Label2->heightForWidth(F_warning->Label2->width()) - F_warning->Label2->height();
    if (extra > 0) {
        F_warning->Label2->resize(F_warning->Label2->width(), F_warning->Label2->height() + extra);
        F_warning->setFixedSize(F_warning->width(), F_warning->height() + extra);
        if (owner)
            F_warning->move(pel::CentredOver(*owner->window(), *F_warning));
    }
    pel::ShowModal(*F_warning);
}
