#pragma once
#include <QString>
#include <QStringList>
#include <QHash>

namespace lu::platform {

// INI file read with the semantics of Windows profile strings: section and key names compared without case,
// values trimmed and freed of one pair of surrounding quotes, the empty text (or the caller's default) for
// anything missing, UTF-8 with or without BOM, and the first occurrence of a key winning over later ones.
// Lines starting with ';' or '#' are comments. Invalid UTF-8 bytes become U+FFFD; they never stop the reading.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString &path);

    bool load(const QString &path);
    void parse(const QByteArray &bytes);

    bool exists() const { return m_exists; }
    bool hasSection(const QString &section) const;
    QString value(const QString &section, const QString &key, const QString &def = QString()) const;
    // Keys of a section in file order (first occurrence of each), with their original spelling.
    QStringList keys(const QString &section) const;
    QStringList sections() const { return m_sectionOrder; }

    // One lookup, the way GetPrivateProfileString answers it. Parsed files are cached and re-read when the file
    // on disk changes (size or modification time), so repeated lookups cost a hash lookup.
    static QString read(const QString &path, const QString &section, const QString &key,
                        const QString &def = QString());
    static QStringList readKeys(const QString &path, const QString &section);
    static void clearCache();

private:
    struct Section {
        QString name;
        QStringList keyOrder;
        QHash<QString, QString> values; // lower-case key -> value
    };
    bool m_exists = false;
    QStringList m_sectionOrder;
    QHash<QString, Section> m_sections; // lower-case section -> section
};

// Removes one pair of matching surrounding quotes ("..." or '...') after trimming.
QString unquoteProfileValue(const QString &raw);

} // namespace lu::platform
