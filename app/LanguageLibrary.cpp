/*
 * Wraps the language shared library: load() opens it from the library folder and resolves each
 * entry point by name into a named field of a process-wide Library. Each wrapper calls its field
 * only when it is non-null. Strings are passed as full-length UTF-16 copies, while readIni reads
 * its answer into a 255-unit buffer. Before a successful load() and after unload() every field is
 * null, so the wrappers do nothing or return an empty text.
 */
#include "app/LanguageLibrary.h"
#include "platform/DynamicLibrary.h"
#include "platform/Paths.h"

#include <QFileInfo>

extern "C" {
typedef void (*LangFn_Void)();
typedef void (*LangFn_Text)(const char16_t *);
typedef void (*LangFn_ReadIni)(const char16_t *, const char16_t *, const char16_t *, char16_t *, int32_t);
}

namespace lu::app {

namespace {
struct EntryPoints {
    LangFn_Void init = nullptr, uninit = nullptr;
    LangFn_Text setId = nullptr, setFile = nullptr;
    void *get = nullptr; // resolved, never called
    LangFn_ReadIni readIni = nullptr;
};

// Inherits the pointers so that clearEntryPoints can reset all of them in one assignment of a
// default EntryPoints while leaving lib open.
struct Library : EntryPoints {
    platform::DynamicLibrary lib;
    void clearEntryPoints() { static_cast<EntryPoints &>(*this) = EntryPoints(); }
};

Library &lib()
{
    static Library l;
    return l;
}

QString libraryPath() { return platform::prtDllFolder() + QStringLiteral("PrtLangDll.so"); }

// Copies the whole text with no length cut; the temporary stays valid until the call that uses
// c_str() returns.
std::u16string u16(const QString &s) { return std::u16string(reinterpret_cast<const char16_t *>(s.utf16()), s.size()); }
} // namespace

bool LanguageLibrary::load()
{
    Library &l = lib();
    l.clearEntryPoints();
    l.lib.unload(); // a library kept from an earlier load (its file was gone at unload)
    // On a missing file or failed load every pointer stays null from the clear above.
    if (!QFileInfo::exists(libraryPath()) || !l.lib.load(libraryPath()))
        return false;
    l.init = l.lib.resolveAs<LangFn_Void>("LangInit");
    l.uninit = l.lib.resolveAs<LangFn_Void>("LangUnInit");
    l.setId = l.lib.resolveAs<LangFn_Text>("LangSetLanguageID");
    l.setFile = l.lib.resolveAs<LangFn_Text>("LangSetLanguageFN_FullName");
    l.get = l.lib.resolve("LangGet");
    l.readIni = l.lib.resolveAs<LangFn_ReadIni>("LangReadIni");
    return true;
}

void LanguageLibrary::unload()
{
    Library &l = lib();
    l.clearEntryPoints();
    // Pointers are cleared either way; when the file is gone the handle stays open until the next
    // load() unloads it.
    if (QFileInfo::exists(libraryPath()))
        l.lib.unload();
}

bool LanguageLibrary::isLoaded() { return lib().lib.isLoaded(); }

QStringList LanguageLibrary::resolvedEntryPoints()
{
    const Library &l = lib();
    QStringList out;
    if (l.init) out << QStringLiteral("LangInit");
    if (l.uninit) out << QStringLiteral("LangUnInit");
    if (l.setId) out << QStringLiteral("LangSetLanguageID");
    if (l.setFile) out << QStringLiteral("LangSetLanguageFN_FullName");
    if (l.get) out << QStringLiteral("LangGet");
    if (l.readIni) out << QStringLiteral("LangReadIni");
    return out;
}

void LanguageLibrary::LangInit()
{
    if (lib().init)
        lib().init();
}

void LanguageLibrary::LangUnInit()
{
    if (lib().uninit)
        lib().uninit();
}

void LanguageLibrary::setLanguageId(const QString &code)
{
    if (lib().setId)
        lib().setId(u16(code).c_str());
}

void LanguageLibrary::setLanguageFileFullName(const QString &path)
{
    if (lib().setFile)
        lib().setFile(u16(path).c_str());
}

bool LanguageLibrary::hasReadIni() { return lib().readIni != nullptr; }

QString LanguageLibrary::readIni(const QString &fileName, const QString &section, const QString &key)
{
    if (!lib().readIni)
        return QString();
    char16_t out[255] = {}; // cleared before the call
    // 255 is passed as the buffer size; the last unit is then forced to zero so that reading stops
    // inside the buffer.
    lib().readIni(u16(fileName).c_str(), u16(section).c_str(), u16(key).c_str(), out, 255);
    out[254] = 0;
    return QString::fromUtf16(out);
}

} // namespace lu::app
