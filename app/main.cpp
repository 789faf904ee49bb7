#include "app/Program.h"
#include "app/TF_main.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelminar"));
    QApplication::setApplicationDisplayName(QStringLiteral("Pelminar"));
    pel::CreateAndShowWindows();
    QApplication::exec();
    pel::DestroyWindows();
    return 0;
}
