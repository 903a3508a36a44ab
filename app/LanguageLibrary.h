#pragma once
// The language library PrtDll/PrtLangDll.so: loaded at start, every entry point optional.
#include <QString>
#include <QStringList>

namespace lu::app {

class LanguageLibrary {
public:
    static bool load();
    static void unload(); // only when the file still exists
    static bool isLoaded();
    static QStringList resolvedEntryPoints();

    static void LangInit();
    static void LangUnInit();
    static void setLanguageId(const QString &code);
    static void setLanguageFileFullName(const QString &path);
    static bool hasReadIni();
    // The text of a key; empty when the entry point is missing or the key is not there.
    static QString readIni(const QString &fileName, const QString &section, const QString &key);
};

} // namespace lu::app
