#pragma once
// The BIN update packets: do "ota" in key/value framing, offset, payload length and CRC (all 32-bit
// little-endian), then the payload. The printer answers each with 8 bytes.
#include <QByteArray>
#include <QList>

namespace lu::download {

constexpr int kBinPacketHeadSize = 29; // the 17-byte command, offset, length, CRC
constexpr int kBinAnswerSize = 8;

// CRC-32 of the reflected polynomial 0xEDB88320 with the register starting at 0 (not 0xFFFFFFFF) and the result
// complemented: "abc" gives 0x359A672F.
quint32 binPacketCrc(const QByteArray &payload);
QByteArray buildBinPacket(quint32 offset, const QByteArray &payload);
// 8 bytes, starting 1B 1C 26, byte 7 zero.
bool binAnswerValid(const QByteArray &answer);

// How an image of size bytes goes out in packets of packetLength bytes.
struct BinPacketPlan {
    qint64 offset = 0;
    int length = 0;
    qint64 kilobytesSent = 0; // after this packet: the sum of length / 1024 rounded up
};
// The largest packet length the download accepts: 2^31 - 1 (a larger one reads as negative on the printer).
constexpr quint32 kMaxBinPacketLength = 0x7FFFFFFFu;
// Empty for a packet length of 0 or above kMaxBinPacketLength.
QList<BinPacketPlan> planBinPackets(qint64 size, quint32 packetLength);
qint64 binKilobytes(qint64 size);

} // namespace lu::download
