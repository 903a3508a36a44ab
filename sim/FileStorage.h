#pragma once
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace lu::sim {

// One storage of the printer (flash "E_" or RAM "R_"): a capacity and the files kept in it. Stored names carry
// the storage prefix, as the printer reports them.
class FileStorage {
public:
    struct File {
        QString kind; // bitmaps, labels, autoform, fonts, userfonts
        QString name; // with its prefix, e.g. E_logo.GRF
        QByteArray data;
        qint64 size = 0; // data.size(), or the preloaded size when no data is kept
    };

    FileStorage(QString storageName, QString prefix, qint64 capacity);

    QString storageName() const { return m_storageName; }
    QString prefix() const { return m_prefix; }
    qint64 capacity() const { return m_capacity; }
    qint64 used() const;
    qint64 remaining() const { return qMax<qint64>(0, m_capacity - used()); }

    // Stores or replaces a file; false when the storage has no room (the old file stays then).
    bool store(const File &file);
    bool remove(const QString &kind, const QString &name);
    const File *find(const QString &kind, const QString &name) const;
    QStringList names(const QString &kind) const;
    const QList<File> &files() const { return m_files; }

    QJsonArray toJson() const;
    // The header of a GRF picture and whether the file's size matches it.
    static QJsonObject describeGrf(const QByteArray &data);

private:
    QString m_storageName;
    QString m_prefix;
    qint64 m_capacity;
    QList<File> m_files;
};

} // namespace lu::sim
