#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

namespace lu::sim {

// 16-bit byte sum (modulo 65536) of count bytes from offset; the parameter block and the block transfer use it.
quint16 sum16(const QByteArray &bytes, int offset, int count);
quint16 sum16(const QByteArray &bytes);

// The common CRC-32 (reflected polynomial 0xEDB88320, register starts at 0xFFFFFFFF, result complemented).
quint32 crc32Standard(const QByteArray &bytes);
// The CRC of the BIN update packets: the same table, but the register starts at 0; the result is complemented.
quint32 crc32UpdatePacket(const QByteArray &bytes);

// Little- and big-endian helpers for the frames.
quint16 readLe16(QByteArrayView bytes, qsizetype offset);
quint32 readLe32(QByteArrayView bytes, qsizetype offset);
void appendLe16(QByteArray &bytes, quint16 value);
void appendLe32(QByteArray &bytes, quint32 value);
void putLe16(QByteArray &bytes, int offset, quint16 value);

// "1B 1C 26": two upper-case hex digits per byte, blank separated.
QString toHex(const QByteArray &bytes);
// Parses hex digits with or without blanks ("1B1C", "1b 1c"); false on an odd count or a non-hex character.
bool fromHex(const QString &text, QByteArray *out);

} // namespace lu::sim
