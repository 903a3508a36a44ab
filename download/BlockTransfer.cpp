/*
 * Builds and sends the block transfer's packets and checks the printer's answers. blockCount fixes
 * how many packets a payload needs, and buildPacket lays out packet n of the payload with a sum16
 * checksum. checkAcknowledgement compares each 12-byte answer with the packet it answers.
 * sendPackets joins them on the TSPL port, one packet and one answer at a time, with
 * state.blocksSent as both the shared progress counter and the next packet number.
 */
#include "download/BlockTransfer.h"

#include "comm/mdlPrinterLib.h"
#include "platform/Sleep.h"

#include <QtEndian>
#include <cstring>

namespace lu::download {

using comm::PortSet;
using comm::PrinterLib;

int blockCount(qint64 size, bool emptyLastPacket)
{
    // An empty or negative size sends nothing, not even the empty packet.
    if (size <= 0)
        return 0;
    // 2048 bytes give 2048 / 1024 + 1 = 3 packets, the last one empty; 1500 bytes give 2 packets
    // either way.
    if (emptyLastPacket)
        return static_cast<int>(size / kPacketPayload + 1);
    return static_cast<int>((size + kPacketPayload - 1) / kPacketPayload);
}

uint16_t sum16(const char *data, int count)
{
    // The sum is kept in 32 bits and cut to 16, so it wraps: three FF bytes give 0x02FD.
    uint32_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum += static_cast<uint8_t>(data[i]);
    return static_cast<uint16_t>(sum & 0xFFFF);
}

QByteArray buildPacket(const QByteArray &payload, int number, const BlockTransferOptions &options)
{
    QByteArray p(kPacketSize, options.padding);
    const qint64 offset = qint64(number) * kPacketPayload;
    // These are the bytes left after the offset, clamped to 0..1024: packet 2 of a 2048-byte
    // payload gets 0 and goes out as the empty packet.
    const int length = static_cast<int>(qBound<qint64>(0, qint64(payload.size()) - offset, qint64(kPacketPayload)));
    char *d = p.data();
    d[0] = char(0xDD);
    d[1] = char(0xCC);
    d[2] = char(0xBB);
    d[3] = char(0xAA);
    qToLittleEndian<quint32>(static_cast<quint32>(number), d + 4);
    qToLittleEndian<quint16>(static_cast<quint16>(length), d + 8);
    if (length > 0)
        std::memcpy(d + 10, payload.constData() + offset, size_t(length));
    d[kPacketSize - 2] = d[kPacketSize - 1] = 0;
    const uint16_t sum = sum16(d, options.sumWholePacket ? kPacketSize - 2 : 10 + length);
    qToLittleEndian<quint16>(sum, d + kPacketSize - 2);
    return p;
}

AckResult checkAcknowledgement(const QByteArray &packet, const QByteArray &ack, bool lastReadOk)
{
    // A short answer, or one whose first 8 bytes (magic and number) differ from the packet, is an
    // I/O error.
    if (ack.size() < kAckSize || ack.left(8) != packet.left(8))
        return AckResult::IoError;
    if (!lastReadOk)
        return AckResult::Ok;
    if (ack[8] != 0 || ack[9] != 0)
        return AckResult::IoError;
    if (qFromLittleEndian<quint16>(ack.constData() + 10) != sum16(ack.constData(), 10))
        return AckResult::ChecksumError;
    return AckResult::Ok;
}

BlockTransfer::Result BlockTransfer::sendPackets(TransferState &state) const
{
    PrinterLib &ports = PrinterLib::instance();
    const int count = state.blockCount.load();
    QByteArray ack(kAckSize, '\0');
    while (state.blocksSent.load() < count) {
        if (state.cancelled())
            return {Outcome::Cancelled, {}};
        const int number = state.blocksSent.load();
        const QByteArray packet = buildPacket(state.payload, number, m_options);
        if (ports.WriteBytes(PortSet::TSPL, packet) != comm::kPortOk)
            return {Outcome::Failed, m_ioErrorKey};
        // Counted before the answer is read, so an answer failure still leaves this packet
        // counted.
        state.blocksSent.store(number + 1);

        platform::sleepMs(m_options.ackWaitMs);
        // Cleared so that bytes of the previous answer never count; only the bytes received this
        // time are checked.
        ack.fill('\0');
        int32_t received = 0;
        const int32_t r = ports.ReadWithRetry(PortSet::TSPL, reinterpret_cast<uint8_t *>(ack.data()), kAckSize,
                                              &received, m_options.ackTries, m_options.ackRetryMs);
        switch (checkAcknowledgement(packet, ack.left(received), r == comm::kPortOk)) {
        case AckResult::Ok: break;
        case AckResult::IoError: return {Outcome::Failed, m_ioErrorKey};
        case AckResult::ChecksumError: return {Outcome::Failed, QStringLiteral("_Err_CheckSum")};
        }
    }
    return {Outcome::Completed, {}};
}

} // namespace lu::download
