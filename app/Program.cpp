#include "app/Program.h"

#include "app/TF_main.h"
#include "details/TF_details.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace pel {

void CreateDetails()
{
    if (!F_details && F_main)
        F_details = new TF_details(F_main);
}

namespace {

// Creates the details window right after the main window's first paint.
class AfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(qApp, &CreateDetails, Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }
};
} // namespace

QTranslator* LoadQtTranslations(const QLocale& locale)
{
    auto* translator = new QTranslator(qApp);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

void CreateWindows()
{
    F_main = new TF_main();
    CreateDetails();
}

void CreateAndShowWindows()
{
    F_main = new TF_main();
    F_main->installEventFilter(new AfterFirstPaint(F_main));
    F_main->show();
}

void DestroyWindows()
{
    delete F_details;
    F_details = nullptr;
    delete F_main;
    F_main = nullptr;
}

} // namespace pel
