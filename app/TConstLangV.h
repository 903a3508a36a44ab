#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

namespace lu::app {

// The basic texts, loaded once at start from the holder's own copy of the language file name and code.
class TConstLangV {
public:
    TConstLangV(const QString &commandLineCode, const QString &toolType, int systemLanguageId);

    QString programFolder() const { return m_programFolder; }
    QString filesFolder() const { return m_filesFolder; }
    QString languageFileName() const { return m_languageFile; }
    QString languageCode() const { return m_code; }
    // A basic text by key (empty when missing); Lang_Word_Space already has its "1"s removed.
    QString text(const QString &key) const { return m_texts.value(key); }

    // The keys of the basic texts, in the order they are read.
    static const QStringList &basicKeys();

private:
    QString m_programFolder, m_filesFolder, m_languageFile, m_code;
    QHash<QString, QString> m_texts;
};

} // namespace lu::app
