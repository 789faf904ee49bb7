/*
 * Finds the print module in fixed folders beside the program and keeps its entry point for the
 * run. PrintModuleEntry looks the file up through FindPrintModule, opens it with dlopen, resolves
 * kPrintEntryName and caches the pointer, so later calls return it without loading again.
 * SetPrintModuleFolder puts a test folder first and clears the cache, so the next call searches
 * again.
 */
#include "layout/PrintModule.h"

#include "base/Errors.h"
#include "base/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <string>

#include <dlfcn.h>

namespace pel {

namespace {

QString& TestFolder()
{
    static QString folder;
    return folder;
}

PrintEntry& LoadedEntry()
{
    // Null means not loaded yet; a failed dlsym leaves it null, so the next call retries the whole
    // lookup.
    static PrintEntry entry = nullptr;
    return entry;
}

// Only these fixed places relative to the program are tried, never a
// search path: what prints is what was installed with the program.
QStringList ModuleFolders()
{
    const QString exeDir = QString::fromStdString(ExecutableDir());
    QStringList folders;
    if (!TestFolder().isEmpty())
        folders << TestFolder();
    folders << exeDir;
#ifdef PEL_PRINT_MODULE_RELDIR
    folders << exeDir + QStringLiteral("/" PEL_PRINT_MODULE_RELDIR);
#endif
    return folders;
}

} // namespace

QString FindPrintModule()
{
    for (const QString& folder : ModuleFolders()) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(kPrintModuleFile);
        // The first folder holding a regular file wins, and the path comes back with symbolic
        // links resolved.
        if (QFileInfo(path).isFile())
            return QFileInfo(path).canonicalFilePath();
    }
    return QString();
}

PrintEntry PrintModuleEntry()
{
    PrintEntry& entry = LoadedEntry();
    if (entry)
        return entry;
    const QString path = FindPrintModule();
    if (path.isEmpty())
        throw Error("印刷の部品を読み込めません: " + std::string(kPrintModuleFile) + " が見つかりません");
    // Kept loaded for the rest of the run.
    void* module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        throw Error("印刷の部品を読み込めません: " + std::string(dlerror()));
    entry = reinterpret_cast<PrintEntry>(dlsym(module, kPrintEntryName));
    if (!entry)
        throw Error("印刷の部品を読み込めません: " + path.toStdString() + " に " + kPrintEntryName +
                    " がありません");
    return entry;
}

void SetPrintModuleFolder(const QString& folder)
{
    TestFolder() = folder;
    LoadedEntry() = nullptr;
}

} // namespace pel
