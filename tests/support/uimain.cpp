// Widget tests: one QApplication for the whole program, offscreen.
#include "layout/PrintModule.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Keeps QT_QPA_PLATFORM if it is set and otherwise uses offscreen, before QApplication reads
    // it.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pelminar");
    pel::SetPrintModuleFolder(QStringLiteral(PEL_PRINT_MODULE_DIR));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
