#pragma once
// Firmware files for the tests: package sections and BIN images with recognisable bytes.
#include <QByteArray>
#include <QString>

namespace lu::test {

// One package section: lead "GDL1", data size, type, name and version (zero-padded), then size data bytes
// (their values follow the position, so a shifted or lost chunk shows).
inline QByteArray packageSection(quint32 size, quint32 type = 1, const QByteArray &name = "MAIN",
                                 const QByteArray &version = "1.2.3", char seed = 0)
{
    QByteArray s("GDL1");
    for (quint32 v : {size, type})
        for (int i = 0; i < 4; ++i)
            s.append(char((v >> (8 * i)) & 0xFF));
    s.append(name.leftJustified(32, '\0', true));
    s.append(version.leftJustified(32, '\0', true));
    for (quint32 i = 0; i < size; ++i)
        s.append(char((i * 7 + quint8(seed)) & 0xFF));
    return s;
}

inline QByteArray binImage(int size)
{
    QByteArray image(size, '\0');
    for (int i = 0; i < size; ++i)
        image[i] = char((i * 31 + i / 256) & 0xFF);
    return image;
}

inline quint32 le32(const QByteArray &b, int at)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(b.at(at + i));
    return v;
}

} // namespace lu::test
