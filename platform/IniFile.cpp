/*
 * Parses INI text into case-folded section and key tables that keep the original spelling and file
 * order, and serves one-shot lookups through a process-wide cache of parsed files keyed by path.
 * load clears the tables before reading, and parse walks the lines in order, so the first spelling
 * of a section and the first occurrence of a key win. read and readKeys go through cachedFile,
 * which parses a file again only when its size or modification time differs from the cached entry.
 */
#include "platform/IniFile.h"
#include "platform/TextFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

namespace lu::platform {

QString unquoteProfileValue(const QString &raw)
{
    // Example: '  "a b" ' trims to "a b" and yields a b; 'x"' keeps its quote because the first
    // character is no quote; a lone '"' is too short to strip.
    QString v = raw.trimmed();
    if (v.size() >= 2) {
        const QChar first = v.front();
        if ((first == u'"' || first == u'\'') && v.back() == first)
            v = v.mid(1, v.size() - 2);
    }
    return v;
}

IniFile::IniFile(const QString &path) { load(path); }

bool IniFile::load(const QString &path)
{
    // Clearing first means a failed open leaves an empty file that answers defaults rather than
    // the previous file's values.
    m_sections.clear();
    m_sectionOrder.clear();
    QFile f(path);
    m_exists = f.open(QIODevice::ReadOnly);
    if (!m_exists)
        return false;
    parse(f.readAll());
    return true;
}

void IniFile::parse(const QByteArray &bytes)
{
    const QString text = decodeUtf8(bytes);
    Section *current = nullptr;
    // Splitting on '\n' alone leaves a '\r' from Windows line ends, which trimmed() below removes.
    const auto lines = QStringView(text).split(u'\n');
    for (QStringView rawLine : lines) {
        const QStringView line = rawLine.trimmed();
        if (line.isEmpty() || line.front() == u';' || line.front() == u'#')
            continue;
        if (line.front() == u'[') {
            // A header without ']' takes the rest of the line as its name, so "[Lang" names Lang.
            const qsizetype close = line.indexOf(u']');
            const QString name = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed().toString();
            const QString lower = name.toLower();
            // A repeated header in any case reopens the existing section, so its keys join the
            // first one and only the first spelling enters m_sectionOrder.
            auto it = m_sections.find(lower);
            if (it == m_sections.end()) {
                it = m_sections.insert(lower, Section{name, {}, {}});
                m_sectionOrder << name;
            }
            current = &it.value();
            continue;
        }
        // Key lines before any section header are dropped.
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // eq <= 0 skips lines without '=' and lines starting with '=', which would give an empty
        // key.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toString();
        const QString lower = key.toLower();
        if (current->values.contains(lower))
            continue; // the first occurrence wins
        current->values.insert(lower, unquoteProfileValue(line.mid(eq + 1).toString()));
        current->keyOrder << key;
    }
}

bool IniFile::hasSection(const QString &section) const { return m_sections.contains(section.toLower()); }

QString IniFile::value(const QString &section, const QString &key, const QString &def) const
{
    const auto s = m_sections.constFind(section.toLower());
    if (s == m_sections.cend())
        return def;
    const auto v = s->values.constFind(key.toLower());
    return v == s->values.cend() ? def : *v;
}

QStringList IniFile::keys(const QString &section) const
{
    const auto s = m_sections.constFind(section.toLower());
    return s == m_sections.cend() ? QStringList() : s->keyOrder;
}

namespace {
struct CacheEntry {
    qint64 size = -1;
    QDateTime modified;
    IniFile file;
};
QMutex g_cacheLock;
QHash<QString, CacheEntry> g_cache;

// Returns a copy of the parsed file, refreshed when the file changed on disk.
IniFile cachedFile(const QString &path)
{
    const QFileInfo info(path);
    QMutexLocker lock(&g_cacheLock);
    // operator[] inserts a default entry (size -1, invalid date) for a path seen for the first
    // time.
    CacheEntry &e = g_cache[path];
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    // A missing file matches the default entry, so its empty IniFile stays; an existing file whose
    // earlier open failed is retried even when size and date are unchanged.
    if (e.size != size || e.modified != modified || (size >= 0 && !e.file.exists())) {
        e.size = size;
        e.modified = modified;
        e.file = IniFile();
        if (size >= 0)
            e.file.load(path);
    }
    // Returned by value, so the caller reads it after the lock is released.
    return e.file;
}
} // namespace

QString IniFile::read(const QString &path, const QString &section, const QString &key, const QString &def)
{
    return cachedFile(path).value(section, key, def);
}

QStringList IniFile::readKeys(const QString &path, const QString &section) { return cachedFile(path).keys(section); }

void IniFile::clearCache()
{
    QMutexLocker lock(&g_cacheLock);
    g_cache.clear();
}

} // namespace lu::platform
