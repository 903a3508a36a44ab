#pragma once
#include <QByteArray>
#include <QByteArrayView>

namespace lu::sim {

// Splits what the tool sent into frames, from the printer's side: the key/value frames (1B 1C "& V1 "), the
// fixed byte commands, the parameter block transfers, the 1036-byte packets and the text lines of print jobs.
struct Frame {
    enum class Type {
        NeedMore,       // not enough bytes yet to tell
        KeyValueText,   // 1B 1C "& V1 " body CR LF
        KeyValueNumbered, // 1B 1C "& V1 " getkey|setkey CR LF flag key(2) N [value]
        UpdatePacket,   // 1B 1C "& V1 do "ota"" CR LF offset(4) n(4) crc(4) payload
        ProtocolRequest, // 1B 1B 08
        ModuleTestEsc,  // 1B 1B 04
        FactoryResetEsc, // 1B 1B 20
        FactoryReset,   // 1B 21 52
        PrintFirst,     // 1B 53, sent before some text jobs
        BlockReadShort, // 12 62
        BlockWriteShort, // 12 63 + 256 bytes
        ModuleTest,     // 12 56
        SelfTestEsc,    // 1D 28 41 02 00 00 m
        UpdateMode,     // 1D 75 55 AA
        Packet,         // DD CC BB AA ..., 1036 bytes
        BlockWriteText, // "ZZZCW " + 256 bytes
        TextLine,       // printable text up to and including LF
        EscSequence,    // 1B or 1D with one more byte that is no known command
        Raw,            // control bytes that start no frame
    };
    Type type = Type::NeedMore;
    int length = 0;
};

class FrameReader {
public:
    static constexpr int kPacketSize = 1036;
    static constexpr int kMaxLine = 64 * 1024;
    static constexpr int kMaxUpdatePayload = 1 << 20;

    // flush: no more bytes are coming soon (the line stalled or closed), so an incomplete frame is taken as it is.
    // Reads the view in place: nothing is copied, and the work does not grow with what waits behind the frame
    // (a line end is looked for within kMaxLine bytes only).
    static Frame next(QByteArrayView buf, bool flush);
    static bool startsKeyValue(QByteArrayView buf);
    static const QByteArray &keyValuePrefix(); // 1B 1C "& V1 "
};

} // namespace lu::sim
