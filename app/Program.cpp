/*
 * Creates and destroys the two global windows F_main and F_details, and loads Qt's own
 * translations. F_details is parented to F_main and tied to its Windows host and its Job.
 */
#include "app/Program.h"

#include "app/TF_main.h"
#include "details/TF_details.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace pel {

void CreateDetails()
{
    // Does nothing once F_details exists or while F_main does not, so commands may call it every
    // time.
    if (!F_details && F_main) {
        F_details = new TF_details(F_main);
        F_details->SetHost(&F_main->Windows);
        F_details->SetJob(&F_main->Job);
    }
}

QTranslator* LoadQtTranslations(const QLocale& locale)
{
    auto* translator = new QTranslator(qApp);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        // A translator that fails to load or install is deleted, and nullptr is returned.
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
    F_main->show();
}

void DestroyWindows()
{
    // F_details is a child of F_main. It is deleted and nulled first, so deleting F_main
    // afterwards cannot leave the global pointing at a freed window.
    delete F_details;
    F_details = nullptr;
    delete F_main;
    F_main = nullptr;
}

} // namespace pel
