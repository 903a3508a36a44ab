#pragma once
// The block transfer that carries pictures and fonts into the printer's storage, after an announcement answered
// "OK". Every data packet is 1036 bytes:
//
//   0  4     magic DD CC BB AA
//   4  4     packet number, little-endian, from 0
//   8  2     payload length L (0 to 1024), little-endian
//   10 1024  L bytes of the file, then padding
//   1034 2   checksum, little-endian: the 16-bit sum of bytes 0 to 9 + L (or of bytes 0 to 1033)
//
// and the printer answers each with 12 bytes: bytes 0 to 7 of the packet, a status that must be 00 00, and the
// 16-bit sum of the answer's bytes 0 to 9. After every packet the sender waits, then reads the answer with a few
// attempts; a cancel request is honoured between packets.
//
// Pictures and TrueType fonts pad with 0x00, sum the header and payload, and end a payload that is a multiple of
// 1024 with an empty packet; font libraries pad with 0xFF, sum the whole packet and send no empty packet.
#include "download/TransferState.h"

#include <QByteArray>
#include <QString>

namespace lu::download {

constexpr int kPacketSize = 1036;
constexpr int kPacketPayload = 1024;
constexpr int kAckSize = 12;

struct BlockTransferOptions {
    int ackWaitMs = 200;         // pause between a packet and the first read of its answer
    int ackTries = 5;            // read attempts for the 12 bytes
    int ackRetryMs = 150;        // pause between attempts (TrueType fonts: 300)
    char padding = 0x00;         // after the payload (font libraries: 0xFF)
    bool sumWholePacket = false; // checksum over bytes 0 to 1033 instead of 0 to 9 + L
    bool emptyLastPacket = true; // a multiple of 1024 ends with an empty packet
    int completionWaitMs = 1000; // pause after the last acknowledgement before the completion step
};

// Data packets for a payload of size bytes: size / 1024 + 1 (0 for an empty payload); without the empty last
// packet, size / 1024 rounded up.
int blockCount(qint64 size, bool emptyLastPacket = true);

// Packet number `number` of the payload.
QByteArray buildPacket(const QByteArray &payload, int number, const BlockTransferOptions &options = {});

uint16_t sum16(const char *data, int count);

// The check of one acknowledgement. lastReadOk: the last read attempt reported success (only then are the status
// and the checksum looked at, as a failed read leaves them meaningless).
enum class AckResult { Ok, IoError, ChecksumError };
AckResult checkAcknowledgement(const QByteArray &packet, const QByteArray &ack, bool lastReadOk);

// The packet loop over the TSPL port library (WriteBytes and ReadWithRetry), with the pacing of the options.
class BlockTransfer {
public:
    enum class Outcome { Completed, Cancelled, Failed };
    struct Result {
        Outcome outcome = Outcome::Completed;
        QString failureKey; // the language key of the failure: FormGDL_ErrIO (or the font's) or _Err_CheckSum
    };

    // ioErrorKey: the text key of a write or acknowledgement failure.
    explicit BlockTransfer(BlockTransferOptions options = {}, QString ioErrorKey = QStringLiteral("FormGDL_ErrIO"))
        : m_options(options), m_ioErrorKey(std::move(ioErrorKey))
    {
    }
    const BlockTransferOptions &options() const { return m_options; }

    // Sends state.payload as state.blockCount packets, counting state.blocksSent (before each acknowledgement
    // arrives, so the display moves with the wire). Checks the cancel flag before every packet; a cancel ends the
    // loop without touching the port (the caller closes it). Does not wait for the completion step.
    Result sendPackets(TransferState &state) const;

private:
    BlockTransferOptions m_options;
    QString m_ioErrorKey;
};

} // namespace lu::download
