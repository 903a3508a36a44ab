/*
 * Keeps a process-wide key-to-text table behind one mutex, so get, set and clear may be called
 * from any thread; a missing key reads as an empty text.
 */
#include "app/CommonTexts.h"

#include <QMutex>

namespace lu::app {

namespace {
QMutex g_lock;
QHash<QString, QString> &table()
{
    static QHash<QString, QString> t;
    return t;
}
} // namespace

QString CommonTexts::get(const QString &key)
{
    QMutexLocker l(&g_lock);
    return table().value(key);
}

void CommonTexts::set(const QString &key, const QString &value)
{
    QMutexLocker l(&g_lock);
    table().insert(key, value);
}

void CommonTexts::clear()
{
    QMutexLocker l(&g_lock);
    table().clear();
}

// Only the first occurrence changes: "{0} of {0}" with "3" gives "3 of {0}".
QString replaceFirstPlaceholder(const QString &text, const QString &value)
{
    const qsizetype at = text.indexOf(QStringLiteral("{0}"));
    if (at < 0)
        return text;
    QString out = text;
    out.replace(at, 3, value);
    return out;
}

} // namespace lu::app
