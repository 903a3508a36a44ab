#pragma once
#include <QByteArray>
#include <QString>

namespace lu::platform {

// Windows language identifiers worked out from the POSIX locale (LC_ALL, then LC_MESSAGES, then LANG):
// zh_CN 2052, zh_TW 1028, zh_HK 3076, zh_MO 5124, en_US 1033, ja 1041, ru 1049, pt_BR 1046, pt_PT 2070,
// es_ES 3082, es_MX 2058 and the other Spanish variants, and so on. "C", "POSIX" and unknown names give 1033.
int languageIdFromLocaleName(const QString &localeName);
int systemLanguageId();
// The system's name for a language identifier, e.g. "English (United States)".
QString languageName(int languageId);

// The "ANSI code page" of a language identifier: 936, 950, 932, 1251, 949 or 1252.
int ansiCodePage(int languageId);
int systemAnsiCodePage();

// Text bound for a printer, converted to a Windows code page through iconv: 874, 932, 936, 949, 950, 1250 to
// 1258, 437, 850, 852, 866 and 65001 (UTF-8). Each character the code page cannot hold becomes one '?', as the
// Windows conversion writes its default character. An unknown code page falls back to Latin-1 (1252 semantics
// for the ASCII range).
bool isKnownCodePage(int codePage);
QByteArray toCodePage(const QString &text, int codePage);
QString fromCodePage(const QByteArray &bytes, int codePage);

} // namespace lu::platform
