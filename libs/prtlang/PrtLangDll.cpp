// Our language library: the tool asks it for the numbered general texts. It reads the same INI file as the
// tool, with the same profile-string rules, from the folder of the file named by LangSetLanguageFN_FullName
// (else the program folder's files/ folder, found from this library's own location).
#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <dlfcn.h>
#include <mutex>

namespace {
std::mutex g_lock;
QString g_languageId;
QString g_fullName;

QString fromU16(const char16_t *s) { return s ? QString::fromUtf16(s) : QString(); }

QString defaultFilesFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&defaultFilesFolder), &info) && info.dli_fname) {
        // <program>/PrtDll/PrtLangDll.so -> <program>/files/
        QDir dir = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();
        dir.cdUp();
        return dir.absolutePath() + QStringLiteral("/files/");
    }
    return QStringLiteral("files/");
}

void copyOut(const QString &text, char16_t *out, int size)
{
    if (!out || size <= 0)
        return;
    const int n = std::min<int>(static_cast<int>(text.size()), size - 1);
    for (int i = 0; i < n; ++i)
        out[i] = text.at(i).unicode();
    out[n] = 0;
}
} // namespace

extern "C" {

__attribute__((visibility("default"))) void LangInit() {}

__attribute__((visibility("default"))) void LangUnInit()
{
    std::lock_guard<std::mutex> l(g_lock);
    g_languageId.clear();
    g_fullName.clear();
}

__attribute__((visibility("default"))) void LangSetLanguageID(const char16_t *languageId)
{
    std::lock_guard<std::mutex> l(g_lock);
    g_languageId = fromU16(languageId);
}

__attribute__((visibility("default"))) void LangSetLanguageFN_FullName(const char16_t *fullName)
{
    std::lock_guard<std::mutex> l(g_lock);
    g_fullName = fromU16(fullName);
}

// Looks up a key: file name without folder, section, key; the text goes into out (at most size-1 characters and a
// terminating zero), or an empty text.
__attribute__((visibility("default"))) void LangReadIni(const char16_t *fileName, const char16_t *section,
                                                        const char16_t *key, char16_t *out, int32_t size)
{
    QString folder;
    {
        std::lock_guard<std::mutex> l(g_lock);
        folder = g_fullName.isEmpty() ? defaultFilesFolder()
                                      : QFileInfo(g_fullName).absolutePath() + QStringLiteral("/");
    }
    const QString text = lu::platform::IniFile::read(folder + fromU16(fileName), fromU16(section), fromU16(key));
    copyOut(text, out, size);
}

// Looks up a key in the language set with LangSetLanguageID, in the file set with LangSetLanguageFN_FullName.
__attribute__((visibility("default"))) void LangGet(const char16_t *key, char16_t *out, int32_t size)
{
    QString file, section;
    {
        std::lock_guard<std::mutex> l(g_lock);
        file = g_fullName;
        section = g_languageId;
    }
    copyOut(file.isEmpty() ? QString() : lu::platform::IniFile::read(file, section, fromU16(key)), out, size);
}

} // extern "C"
