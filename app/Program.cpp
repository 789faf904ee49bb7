#include "app/Program.h"

#include "app/TF_main.h"
#include "details/TF_details.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace pel {

namespace {

// The main window's side of the details window: its result fields, its
// job fields, its series names and its place on the screen.
TDetailsHost MainHost(TF_main& main)
{
    const auto text = [](const QLineEdit* field) { return field->text().toStdString(); };
    TDetailsHost host;
    host.result = [&main, text] {
        return TJobResult{text(main.Edit4), text(main.Edit5), text(main.Edit6), text(main.Edit7)};
    };
    host.showResult = [&main](const TJobResult& result) {
        main.Edit4->setText(QString::fromStdString(result.sheetName));
        main.Edit5->setText(QString::fromStdString(result.cutName));
        main.Edit6->setText(QString::fromStdString(result.numberUp));
        main.Edit7->setText(QString::fromStdString(result.passes));
    };
    host.quantity = [&main, text] { return text(main.Edit3); };
    host.pieceWidth = [&main, text] { return text(main.Edit1); };
    host.pieceHeight = [&main, text] { return text(main.Edit2); };
    host.seriesName = [&main](int series) {
        const QLabel* names[4] = {main.Label16, main.Label17, main.Label18, main.Label19};
        return names[series - 1]->text();
    };
    host.window = [&main]() -> QWidget* { return &main; };
    host.mustClear = [&main] {
        const auto global = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
        return QList<QRect>{global(main.Edit4).united(global(main.Label7)),
                            global(main.Edit1).united(global(main.Label3)), global(main.Panel1)};
    };
    host.keepClear = [&main] { return QList<TKeepClear>{{main.frameGeometry(), 1}}; };
    host.quoteJob = [&main] { return main.QuoteJob; };
    host.setQuoteJob = [&main](const TQuoteJob& job) { main.QuoteJob = job; };
    host.backHead = [&main] { return main.BackHead; };
    host.setBackHead = [&main](TBackHead head) { main.BackHead = head; };
    return host;
}

} // namespace

void CreateDetails()
{
    if (!F_details && F_main) {
        F_details = new TF_details(F_main);
        F_details->SetHost(MainHost(*F_main));
        F_details->SetJob(&F_main->Job);
    }
}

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
