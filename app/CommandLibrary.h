#pragma once
// The command library PrtDll/PrtCommandsDll.so: loaded at start, every entry point optional. A wrapper whose
// entry point did not resolve does nothing and gives its neutral result (false, 0 or an empty text).
#include <QString>
#include <QStringList>
#include <cstdint>

namespace lu::app {

class CommandLibrary {
public:
    // Loads <program>/PrtDll/PrtCommandsDll.so when the file exists and resolves every entry point by name.
    static bool load();
    // Unloads only when the file still exists.
    static void unload();
    static bool isLoaded();
    // Names of the entry points that resolved (diagnostics and tests).
    static QStringList resolvedEntryPoints();

    static void CmdsInit();
    static void CmdsUnInit();
    static void setIsDebug(bool on);
    static void setBaseDbgPath(const QString &path);
    static void setLogFile(const QString &path);
    static void setToolType(const QString &toolType);
    static void setOemCo(const QString &oemCo);
    static void trySetAppToReady();
    static bool getAppIsReady();
    // Listed name -> base model name; *changed is the library's flag. Empty output without the library.
    static QString transformPrtName(const QString &name, bool *changed = nullptr);
    static QString transformPrtMapModel(const QString &model, bool *flag = nullptr);
    static void setPrinterDefName(const QString &name);
    static void setPrinterBasName(const QString &name);
    static int32_t getPermissionByNo(const QString &number);
    static bool showForm(const QString &formName);
};

} // namespace lu::app
