/*
 * Parses a firmware package into sections. scan walks header and data pairs from offset 0 to the
 * end, using readLe32 and headerFieldText for the header fields. load reads a whole file and hands
 * it to scan.
 */
#include "download/FirmwarePackage.h"
#include "download/FirmwareTexts.h"

#include <QFile>

namespace lu::download {

quint32 readLe32(const QByteArray &bytes, qint64 offset)
{
    quint32 v = 0;
    // Builds the value from byte 3 down to byte 0, so 01 02 03 04 gives 0x04030201. The caller
    // must make sure all four bytes exist.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<quint8>(bytes.at(offset + i));
    return v;
}

QString headerFieldText(const QByteArray &field)
{
    QString out;
    for (char c : field) {
        // Stops at spaces and control bytes, so a zero-padded field ends at its first 0.
        if (static_cast<quint8>(c) <= 0x20)
            break;
        out += QChar::fromLatin1(c);
    }
    return out;
}

FirmwarePackage FirmwarePackage::scan(const QByteArray &bytes)
{
    FirmwarePackage p;
    p.data = bytes;
    const qint64 size = bytes.size();
    qint64 pos = 0;
    // No pauses here: the list is filled once, whatever the number of sections.
    while (pos < size) {
        // This check guarantees the 76 header bytes read below exist. An empty file skips the loop
        // and is refused further down for having no section.
        if (size - pos < kPackageHeaderSize) {
            p.problem = firmwareText(QStringLiteral("FormGDL_ErrPackage"));
            return p;
        }
        FirmwareSection s;
        s.offset = pos;
        s.size = readLe32(bytes, pos + 4);
        s.type = readLe32(bytes, pos + 8);
        // The name at 12 and the version at 44, 32 bytes each, fill the header up to 76. Bytes 0
        // to 3 are not read.
        s.name = headerFieldText(bytes.mid(pos + 12, 32));
        s.version = headerFieldText(bytes.mid(pos + 44, 32));
        // Computed in 64 bits, so a size near 0xFFFFFFFF cannot wrap. For example, a 176-byte file
        // with D = 100 ends exactly at 176, giving one section of 2 packets.
        const qint64 dataEnd = pos + kPackageHeaderSize + qint64(s.size);
        if (dataEnd > size) {
            // The data would be read past the end of the file.
            p.problem = firmwareText(QStringLiteral("FormGDL_ErrPackage"));
            return p;
        }
        p.sections.append(s);
        p.packetTotal += s.packets();
        pos = dataEnd;
    }
    if (p.sections.isEmpty())
        p.problem = firmwareText(QStringLiteral("FormGDL_ErrPackage"));
    return p;
}

FirmwarePackage FirmwarePackage::load(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        FirmwarePackage p;
        p.problem = firmwareText(QStringLiteral("_Err_FileNotExist"));
        return p;
    }
    // An empty file reads as an empty array and gets the package error, not the missing-file text.
    return scan(f.readAll());
}

} // namespace lu::download
