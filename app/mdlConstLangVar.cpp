/*
 * Chooses the language code and the language file, and reads texts from the file section named by
 * state().languageCode. Command-line switches map to codes through codeForSwitch(). Without a
 * switch, select() maps the system language id, and it falls back to the file's defaults when the
 * code is not listed. text() reads the file directly, and generalText() goes through the language
 * library when that offers its reader. The two load functions copy chosen keys into CommonTexts.
 */
#include "app/mdlConstLangVar.h"
#include "app/CommonTexts.h"
#include "app/LanguageLibrary.h"
#include "app/mdlGlobal.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/SystemLanguage.h"

namespace lu::app::language {

namespace {
// The label file is the default. setLanguageFileName() replaces it, and languageFilePath() builds
// the path from it on every call.
QString g_fileName = QStringLiteral("UtilityForLabelLanguage.ini");
}

QString codeForSwitch(const QString &argument)
{
    static const struct {
        const char *sw;
        const char *code;
    } kSwitches[] = {{"-CN", "2052"}, {"-EN", "1033"}, {"-TW", "1028"}, {"-JP", "1041"},
                     {"-RU", "1049"}, {"-PT", "1046"}, {"-ES", "1034"}};
    for (const auto &s : kSwitches)
        if (argument == QLatin1String(s.sw))
            return QString::fromLatin1(s.code);
    return QString();
}

int mapSystemLanguageId(int id)
{
    // All twenty Spanish locale ids collapse to 1034. For example, 3082 gives 1034, while 1033
    // passes through unchanged.
    static const int kSpanish[] = {1034, 2058, 3082, 4106, 5130, 6154, 7178, 8202, 9226, 10250,
                                   11274, 12298, 13322, 14346, 15370, 16394, 17418, 18442, 19466, 20490};
    for (int s : kSpanish)
        if (id == s)
            return 1034;
    if (id == 2070)
        return 1046;
    if (id == 3076 || id == 5124)
        return 1028;
    return id;
}

QString languageFileNameFor(const QString &toolType)
{
    // Only the exact text "Label" picks the label file; any other tool type, including an empty
    // one, gets the mobile file.
    return toolType == u"Label" ? QStringLiteral("UtilityForLabelLanguage.ini")
                                : QStringLiteral("UtilityForMobileLanguage.ini");
}

Selection select(const QString &commandLineCode, const QString &languageFile, int systemLanguageId)
{
    Selection s;
    s.code = commandLineCode;
    const int mapped = mapSystemLanguageId(systemLanguageId);
    if (s.code.isEmpty()) {
        s.code = QString::number(mapped);
        s.name = platform::languageName(mapped);
    } else {
        s.name = platform::languageName(s.code.toInt());
    }
    const QString list = platform::IniFile::read(languageFile, QStringLiteral("LanguageCollect"), QStringLiteral("List"));
    // This is a plain substring search of List: code 1033 is accepted when List holds 1033
    // anywhere in its text. When it fails, the code and the name both come from the file defaults,
    // replacing the name found above.
    if (!list.contains(s.code)) {
        s.code = platform::IniFile::read(languageFile, QStringLiteral("LanguageCollect"),
                                         QStringLiteral("DefaultLanguageID"));
        s.name = platform::IniFile::read(languageFile, QStringLiteral("LanguageCollect"),
                                         QStringLiteral("DefaultLanguageName"));
    }
    return s;
}

void setLanguageFileName(const QString &fileName) { g_fileName = fileName; }
QString languageFileName() { return g_fileName; }
QString languageFilePath() { return platform::filesFolder() + g_fileName; }

QString text(const QString &key)
{
    return platform::IniFile::read(languageFilePath(), state().languageCode, key);
}

QString generalText(const QString &key)
{
    // Without the library's reader, the lookup falls back to text(), which reads the same section
    // of the current language file.
    if (LanguageLibrary::hasReadIni())
        return LanguageLibrary::readIni(g_fileName, state().languageCode, key);
    return text(key);
}

void loadCommonTexts()
{
    // Every key of the common families starts with "_"; SendOkTip is the one without it.
    const QStringList keys = platform::IniFile::readKeys(languageFilePath(), state().languageCode);
    for (const QString &key : keys)
        if (key.startsWith(u'_'))
            CommonTexts::set(key, text(key));
    CommonTexts::set(QStringLiteral("SendOkTip"), text(QStringLiteral("SendOkTip")));
    // The three titles are always present in the table, empty when missing.
    for (const char *k : {"_MSG_Title_Message", "_MSG_Title_Error", "_MSG_Title_Warn"})
        CommonTexts::set(QString::fromLatin1(k), text(QString::fromLatin1(k)));
}

void loadGeneralTexts()
{
    const QStringList keys = platform::IniFile::readKeys(languageFilePath(), state().languageCode);
    for (const QString &key : keys)
        if (key.startsWith(QLatin1String("Lang_Pos_")) || key.startsWith(QLatin1String("Lang_All_")))
            CommonTexts::set(key, generalText(key));
}

QString spaceText(const QString &raw)
{
    QString s = raw;
    // Example: "1 1" becomes " ".
    s.remove(u'1');
    return s;
}

} // namespace lu::app::language
