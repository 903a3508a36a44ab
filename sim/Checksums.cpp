/*
 * Computes the checksums and byte-order helpers that the simulated frames use. These are a 16-bit
 * byte sum, two CRC-32 variants that share one table and differ only in the starting register,
 * little-endian reads and writes, and hex text in both directions. Reads out of range return 0 and
 * writes out of range do nothing, so callers must check lengths when 0 is a valid value.
 */
#include "sim/Checksums.h"

#include <QString>
#include <array>

namespace lu::sim {

namespace {

const std::array<quint32, 256> &crcTable()
{
    // Built once on first use; the function-local static ensures that first build happens only
    // once, even across threads.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

quint32 crcRun(quint32 reg, const QByteArray &bytes)
{
    const auto &t = crcTable();
    for (char ch : bytes)
        reg = t[(reg ^ static_cast<quint8>(ch)) & 0xFFu] ^ (reg >> 8);
    return reg;
}

} // namespace

quint16 sum16(const QByteArray &bytes, int offset, int count)
{
    quint32 s = 0;
    // The range is clipped to the array: a negative offset starts at 0, a count past the end stops
    // at the end, and an empty range sums to 0.
    const int end = qMin(bytes.size(), offset + count);
    for (int i = qMax(0, offset); i < end; ++i)
        s += static_cast<quint8>(bytes[i]);
    // Wraps modulo 65536: 258 bytes of 0xFF sum to 65790, which is kept as 0x00FE.
    return static_cast<quint16>(s & 0xFFFFu);
}

quint16 sum16(const QByteArray &bytes) { return sum16(bytes, 0, static_cast<int>(bytes.size())); }

// The check value over "123456789" is 0xCBF43926; an empty array gives 0.
quint32 crc32Standard(const QByteArray &bytes) { return crcRun(0xFFFFFFFFu, bytes) ^ 0xFFFFFFFFu; }

// An empty array gives 0xFFFFFFFF here, because the register stays 0 until the complement.
quint32 crc32UpdatePacket(const QByteArray &bytes) { return crcRun(0u, bytes) ^ 0xFFFFFFFFu; }

quint16 readLe16(QByteArrayView b, qsizetype o)
{
    if (o < 0 || o + 2 > b.size())
        return 0;
    // Low byte first: the bytes 34 12 read as 0x1234.
    return static_cast<quint16>(static_cast<quint8>(b[o]) | (static_cast<quint8>(b[o + 1]) << 8));
}

quint32 readLe32(QByteArrayView b, qsizetype o)
{
    if (o < 0 || o + 4 > b.size())
        return 0;
    return static_cast<quint32>(static_cast<quint8>(b[o])) | (static_cast<quint32>(static_cast<quint8>(b[o + 1])) << 8)
           | (static_cast<quint32>(static_cast<quint8>(b[o + 2])) << 16)
           | (static_cast<quint32>(static_cast<quint8>(b[o + 3])) << 24);
}

void appendLe16(QByteArray &b, quint16 v)
{
    b.append(static_cast<char>(v & 0xFF));
    // The value 0x1234 appends 34 and then 12.
    b.append(static_cast<char>(v >> 8));
}

void appendLe32(QByteArray &b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putLe16(QByteArray &b, int o, quint16 v)
{
    // Overwrites in place and never grows the array.
    if (o < 0 || o + 2 > b.size())
        return;
    b[o] = static_cast<char>(v & 0xFF);
    b[o + 1] = static_cast<char>(v >> 8);
}

QString toHex(const QByteArray &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(bytes.size() * 3);
    for (int i = 0; i < bytes.size(); ++i) {
        if (i)
            out += QLatin1Char(' ');
        const auto v = static_cast<quint8>(bytes[i]);
        out += QLatin1Char(digits[v >> 4]);
        out += QLatin1Char(digits[v & 0xF]);
    }
    return out;
}

bool fromHex(const QString &text, QByteArray *out)
{
    QByteArray digits;
    for (QChar c : text) {
        // Blanks are dropped before the digits are paired, so "1 B" is the single byte 0x1B.
        if (c.isSpace())
            continue;
        // Letters past F pass this test but fail the parse below.
        if (!c.isLetterOrNumber() || c.unicode() > 0x7F)
            return false;
        digits.append(static_cast<char>(c.unicode()));
    }
    if (digits.size() % 2)
        return false;
    // The result is built aside so that a failure leaves *out untouched; empty or all-blank text
    // succeeds with an empty array.
    QByteArray result;
    for (int i = 0; i < digits.size(); i += 2) {
        bool ok = false;
        const int v = digits.mid(i, 2).toInt(&ok, 16);
        if (!ok)
            return false;
        result.append(static_cast<char>(v));
    }
    *out = result;
    return true;
}

} // namespace lu::sim
