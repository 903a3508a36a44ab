#pragma once
// Language strings: the language file, the choice of the language, the lookups, and the texts loaded at start.
#include <QString>

namespace lu::app {

namespace language {
// The command-line switch table: "-CN" 2052, "-EN" 1033, "-TW" 1028, "-JP" 1041, "-RU" 1049, "-PT" 1046,
// "-ES" 1034. Exact comparison; anything else gives an empty text.
QString codeForSwitch(const QString &argument);
// Spanish variants -> 1034, Portuguese (Portugal) 2070 -> 1046, Chinese (Hong Kong, Macau) -> 1028.
int mapSystemLanguageId(int id);

// The language file name for a tool type: "Label" -> UtilityForLabelLanguage.ini, else the Mobile one.
QString languageFileNameFor(const QString &toolType);
QString languageFilePath(); // files/ + the current language file name

struct Selection {
    QString code;
    QString name;
};
// The language choice: the command line's code, else the mapped system language; a code that List of
// LanguageCollect does not contain becomes DefaultLanguageID (and DefaultLanguageName).
Selection select(const QString &commandLineCode, const QString &languageFile, int systemLanguageId);

// Current language file name and code (set at start).
void setLanguageFileName(const QString &fileName);
QString languageFileName();

// Direct lookup in the section of the current language code; empty when missing.
QString text(const QString &key);
// Numbered general texts through the language library when it has LangReadIni, else directly.
QString generalText(const QString &key);

// Start step 15: message titles, common words and error texts into CommonTexts.
void loadCommonTexts();
// Start step 20: the numbered general texts (Lang_Pos_ and Lang_All_ keys) into CommonTexts.
void loadGeneralTexts();

// Removes every "1" of a text: the file writes a lone blank as "1 1", which an INI value would otherwise lose.
QString spaceText(const QString &raw);
} // namespace language

} // namespace lu::app
