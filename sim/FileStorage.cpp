/*
 * Models one printer storage as a list of files with a byte capacity. store() enforces the
 * capacity, replaces a file of the same kind and name, and counts the replaced file's size as
 * freed. find(), names() and remove() look files up by kind and name. toJson() reports each file,
 * with a checksum, the leading bytes and, for bitmaps, the GRF header.
 */
#include "sim/FileStorage.h"

#include "sim/Checksums.h"

#include <QJsonObject>

namespace lu::sim {

FileStorage::FileStorage(QString storageName, QString prefix, qint64 capacity)
    : m_storageName(std::move(storageName)), m_prefix(std::move(prefix)), m_capacity(capacity)
{
}

qint64 FileStorage::used() const
{
    // Sums the recorded size, not data.size(), so preloaded files without data still take room.
    qint64 total = 0;
    for (const File &f : m_files)
        total += f.size;
    return total;
}

bool FileStorage::store(const File &file)
{
    qint64 freed = 0;
    int existing = -1;
    // Kind and name together identify a file. The old copy's size is freed before the room check:
    // with capacity 100 and 90 used, including a 30-byte old copy, a 40-byte replacement gives
    // 90-30+40 = 100 and fits.
    for (int i = 0; i < m_files.size(); ++i) {
        if (m_files[i].kind == file.kind && m_files[i].name == file.name) {
            existing = i;
            freed = m_files[i].size;
        }
    }
    if (used() - freed + file.size > m_capacity)
        return false;
    if (existing >= 0)
        m_files[existing] = file;
    else
        m_files.append(file);
    return true;
}

bool FileStorage::remove(const QString &kind, const QString &name)
{
    // Only the first match is removed; store() never keeps two files of the same kind and name.
    for (int i = 0; i < m_files.size(); ++i) {
        if (m_files[i].kind == kind && m_files[i].name == name) {
            m_files.removeAt(i);
            return true;
        }
    }
    return false;
}

const FileStorage::File *FileStorage::find(const QString &kind, const QString &name) const
{
    for (const File &f : m_files) {
        if (f.kind == kind && f.name == name)
            return &f;
    }
    return nullptr;
}

QStringList FileStorage::names(const QString &kind) const
{
    QStringList out;
    for (const File &f : m_files) {
        if (f.kind == kind)
            out << f.name;
    }
    return out;
}

QJsonObject FileStorage::describeGrf(const QByteArray &data)
{
    // Row length in bytes, then the height in bands of 8 rows, both 16-bit little-endian; the rows follow.
    const int rowBytes = readLe16(data, 0);
    const int bands = readLe16(data, 2);
    // For example, 10 row bytes and 3 bands give 80 dots by 24 rows, and an expected size of 4 +
    // 10*8*3 = 244 bytes.
    const qint64 expected = 4 + qint64(rowBytes) * 8 * bands;
    return QJsonObject{{QStringLiteral("row_bytes"), rowBytes},
                       {QStringLiteral("bands"), bands},
                       {QStringLiteral("width_dots"), rowBytes * 8},
                       {QStringLiteral("height_rows"), bands * 8},
                       {QStringLiteral("size_ok"), expected == data.size()}};
}

QJsonArray FileStorage::toJson() const
{
    QJsonArray arr;
    for (const File &f : m_files) {
        QJsonObject o{{QStringLiteral("kind"), f.kind},
                      {QStringLiteral("name"), f.name},
                      {QStringLiteral("size"), static_cast<double>(f.size)}};
        // Files that carry only a preloaded size have no data to checksum; an empty file still
        // gets one.
        if (!f.data.isEmpty() || f.size == 0) {
            o.insert(QStringLiteral("crc32"), QString::number(crc32Standard(f.data), 16).toUpper());
            o.insert(QStringLiteral("head_hex"), toHex(f.data.left(32)));
        }
        // The size check guards the two 16-bit header reads in describeGrf().
        if (f.kind == QLatin1String("bitmaps") && f.data.size() >= 4)
            o.insert(QStringLiteral("grf"), describeGrf(f.data));
        arr.append(o);
    }
    return arr;
}

} // namespace lu::sim
