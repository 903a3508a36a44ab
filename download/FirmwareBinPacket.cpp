/*
 * Builds and checks BIN update packets. buildBinPacket appends the offset, payload length and
 * binPacketCrc to the ota frame, and binAnswerValid checks the printer's reply. planBinPackets
 * splits an image into packets with a running kilobyte count for the progress label.
 */
#include "download/FirmwareBinPacket.h"
#include "comm/KeyValueFrames.h"

#include <array>

namespace lu::download {

namespace {
const std::array<quint32, 256> &crcTable()
{
    // The table is computed once, on first use, by eight shift-and-xor steps per byte value.
    // Function-local static initialisation is thread-safe in C++11.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

// Writes the least significant byte first, so 1024 appends 00 04 00 00.
void appendLe32(QByteArray &out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}
} // namespace

quint32 binPacketCrc(const QByteArray &payload)
{
    const auto &table = crcTable();
    quint32 reg = 0;
    // Each byte indexes the table with the low 8 bits of the register xored with it.
    for (char c : payload)
        reg = table[(reg ^ static_cast<quint8>(c)) & 0xFF] ^ (reg >> 8);
    return reg ^ 0xFFFFFFFFu;
}

QByteArray buildBinPacket(quint32 offset, const QByteArray &payload)
{
    QByteArray packet = comm::BuildDoKey(QStringLiteral("ota"));
    packet.reserve(kBinPacketHeadSize + payload.size());
    appendLe32(packet, offset);
    appendLe32(packet, static_cast<quint32>(payload.size()));
    appendLe32(packet, binPacketCrc(payload));
    packet.append(payload);
    return packet;
}

bool binAnswerValid(const QByteArray &answer)
{
    // Longer answers pass too, since only the first three bytes and byte 7 are checked.
    return answer.size() >= kBinAnswerSize && answer.startsWith(QByteArrayLiteral("\x1B\x1C\x26")) &&
           answer.at(7) == 0;
}

// Rounds up: 1 and 1024 bytes give 1, and 1025 bytes give 2.
qint64 binKilobytes(qint64 size) { return (size + 1023) / 1024; }

QList<BinPacketPlan> planBinPackets(qint64 size, quint32 packetLength)
{
    QList<BinPacketPlan> plan;
    if (packetLength == 0 || packetLength > kMaxBinPacketLength)
        return plan;
    qint64 kilobytes = 0;
    for (qint64 offset = 0; offset < size; offset += packetLength) {
        // Every packet but the last is full, and the last takes only the remainder. A size of 0
        // gives an empty plan.
        const int length = static_cast<int>(qMin<qint64>(packetLength, size - offset));
        // Each packet is rounded up on its own, so two 500-byte packets count 2 while
        // binKilobytes(1000) is 1.
        kilobytes += binKilobytes(length);
        plan.append({offset, length, kilobytes});
    }
    return plan;
}

} // namespace lu::download
