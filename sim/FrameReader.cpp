/*
 * Cuts the next frame from the start of a byte buffer and reports its type and length, without
 * consuming anything itself. It decides by the first byte or two: key/value frames with their
 * getkey/setkey and update-packet forms, escape sequences, 0x12 commands, binary packets, block
 * writes, text lines, and otherwise a raw run. Whenever more bytes could still change the result,
 * it answers NeedMore. With flush, it decides from what is there, mostly by returning the rest as
 * Raw, so every call with flush and a non-empty buffer consumes at least one byte.
 */
#include "sim/FrameReader.h"

#include "sim/Checksums.h"

namespace lu::sim {

namespace {

using T = Frame::Type;

Frame make(T type, int length) { return Frame{type, length}; }

// Bytes that may start a text line: printable ASCII, tab, CR, LF and every byte from 0x80 (code-page text).
bool isTextStart(quint8 b) { return b == 0x09 || b == 0x0A || b == 0x0D || (b >= 0x20 && b != 0x7F); }

// Compares the available part of buf with a fixed sequence: 1 full match, 0 could still match, -1 no match.
int matchFixed(QByteArrayView buf, QByteArrayView fixed)
{
    // For example, "\x1B\x1C& " against the 7-byte prefix gives 0, and "\x1B\x1CX" gives -1.
    const qsizetype n = qMin(buf.size(), fixed.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (buf[i] != fixed[i])
            return -1;
    }
    return buf.size() >= fixed.size() ? 1 : 0;
}

int rawRun(QByteArrayView buf)
{
    // The first byte is always taken, so the run has length 1 or more. It stops before a byte that
    // may start text or another frame, or at kMaxLine.
    qsizetype i = 1;
    while (i < buf.size() && i < FrameReader::kMaxLine) {
        const auto b = static_cast<quint8>(buf[i]);
        if (isTextStart(b) || b == 0x1B || b == 0x12 || b == 0x1D || b == 0xDD)
            break;
        ++i;
    }
    return static_cast<int>(i);
}

// Where a byte (or CR LF) is within the first `limit` bytes from `from`; -1 when not there.
qsizetype findWithin(QByteArrayView buf, QByteArrayView what, qsizetype from, qsizetype limit)
{
    // The window is [from, from+limit), clipped to the buffer.
    const qsizetype end = qMin(buf.size(), from + limit);
    if (from >= end)
        return -1;
    return buf.first(end).indexOf(what, from);
}

} // namespace

const QByteArray &FrameReader::keyValuePrefix()
{
    static const QByteArray p = QByteArray("\x1B\x1C") + "& V1 ";
    return p;
}

bool FrameReader::startsKeyValue(QByteArrayView buf) { return matchFixed(buf, keyValuePrefix()) == 1; }

Frame FrameReader::next(QByteArrayView buf, bool flush)
{
    if (buf.isEmpty())
        return make(T::NeedMore, 0);
    const auto b0 = static_cast<quint8>(buf[0]);
    // Frames are bounded (kMaxLine, a packet, an update packet of at most kMaxUpdatePayload): what lies further
    // behind them never changes the answer, so the size taken into account is capped and fits an int.
    const int size = static_cast<int>(qMin<qsizetype>(buf.size(), kMaxUpdatePayload + 4096));
    const Frame needMore = make(T::NeedMore, 0);

    if (b0 == 0x1B) {
        // A lone ESC at flush is taken as one raw byte.
        if (size < 2)
            return flush ? make(T::Raw, 1) : needMore;
        const auto b1 = static_cast<quint8>(buf[1]);
        if (b1 == 0x1C) {
            const int m = matchFixed(buf, keyValuePrefix());
            // ESC 0x1C followed by anything but the prefix is a plain two-byte escape.
            if (m < 0)
                return make(T::EscSequence, 2);
            if (m == 0)
                return flush ? make(T::Raw, size) : needMore;
            const QByteArrayView rest = buf.sliced(keyValuePrefix().size());
            const int pre = static_cast<int>(keyValuePrefix().size());
            // The prefix is 7 bytes and "getkey\r\n" 8, so byte 18 is the length byte. setkey with
            // n=5 takes 19+5 = 24 bytes, and getkey always takes 19.
            const bool numbered = rest.startsWith("getkey\r\n") || rest.startsWith("setkey\r\n");
            if (numbered) {
                if (size < 19)
                    return flush ? make(T::Raw, size) : needMore;
                const int n = static_cast<quint8>(buf[18]);
                const int total = rest.startsWith("setkey") ? 19 + n : 19;
                if (size < total)
                    return flush ? make(T::Raw, size) : needMore;
                return make(T::KeyValueNumbered, total);
            }
            static const QByteArray ota("do \"ota\"\r\n");
            const int om = matchFixed(rest, ota);
            if (om == 1) {
                // head is 7 + 10 = 17, the same head FirmwareHandler reads. The length sits 4
                // bytes past it, so 100 payload bytes make 129 in all.
                const int head = pre + static_cast<int>(ota.size());
                if (size < head + 12)
                    return flush ? make(T::Raw, size) : needMore;
                const quint32 n = readLe32(buf, head + 4);
                // An oversized length gives up the 29-byte head as Raw, and its payload is then
                // read as further frames.
                if (n > static_cast<quint32>(kMaxUpdatePayload))
                    return make(T::Raw, head + 12);
                const int total = head + 12 + static_cast<int>(n);
                if (size < total)
                    return flush ? make(T::Raw, size) : needMore;
                return make(T::UpdatePacket, total);
            }
            // Bytes that could still turn into do "ota" wait rather than end as a text line.
            if (om == 0 && !flush)
                return needMore;
            const int crlf = static_cast<int>(findWithin(buf, "\r\n", pre, kMaxLine + 1));
            if (crlf >= 0)
                return make(T::KeyValueText, crlf + 2);
            // No CR LF within kMaxLine+1 bytes after the prefix: everything so far goes as Raw.
            if (size > kMaxLine || flush)
                return make(T::Raw, size);
            return needMore;
        }
        if (b1 == 0x1B) {
            if (size < 3)
                return flush ? make(T::Raw, size) : needMore;
            const auto b2 = static_cast<quint8>(buf[2]);
            if (b2 == 0x08)
                return make(T::ProtocolRequest, 3);
            if (b2 == 0x04)
                return make(T::ModuleTestEsc, 3);
            if (b2 == 0x20)
                return make(T::FactoryResetEsc, 3);
            return make(T::EscSequence, 2);
        }
        if (b1 == 0x21) {
            if (size < 3)
                return flush ? make(T::EscSequence, 2) : needMore;
            // ESC '!' 'R' is a factory reset; ESC '!' followed by any other byte is a two-byte
            // escape.
            return static_cast<quint8>(buf[2]) == 0x52 ? make(T::FactoryReset, 3) : make(T::EscSequence, 2);
        }
        if (b1 == 0x53)
            return make(T::PrintFirst, 2);
        return make(T::EscSequence, 2);
    }
    if (b0 == 0x12) {
        if (size < 2)
            return flush ? make(T::Raw, 1) : needMore;
        const auto b1 = static_cast<quint8>(buf[1]);
        if (b1 == 0x62)
            return make(T::BlockReadShort, 2);
        if (b1 == 0x56)
            return make(T::ModuleTest, 2);
        if (b1 == 0x63) {
            // 2 command bytes + 256 data bytes.
            if (size < 258)
                return flush ? make(T::Raw, size) : needMore;
            return make(T::BlockWriteShort, 258);
        }
        return make(T::Raw, 1);
    }
    if (b0 == 0x1D) {
        static const QByteArray selfTest = QByteArray::fromHex("1D28410200");
        static const QByteArray updateMode = QByteArray::fromHex("1D7555AA");
        const int s = matchFixed(buf, selfTest);
        // Five fixed bytes, byte 5 zero, seven bytes in all.
        if (s == 1 && size >= 7 && buf[5] == 0)
            return make(T::SelfTestEsc, 7);
        const int u = matchFixed(buf, updateMode);
        if (u == 1)
            return make(T::UpdateMode, 4);
        // Waits while either fixed sequence could still match and fewer than 7 bytes are there.
        if ((s >= 0 || u == 0) && !flush && size < 7)
            return needMore;
        return make(T::EscSequence, qMin(2, size));
    }
    if (b0 == 0xDD) {
        static const QByteArray magic = QByteArray::fromHex("DDCCBBAA");
        const int m = matchFixed(buf, magic);
        if (m == 1) {
            if (size < kPacketSize)
                return flush ? make(T::Raw, size) : needMore;
            return make(T::Packet, kPacketSize);
        }
        // 0xDD is also a text byte, so a non-packet falls through to the text branch.
        if (m == 0 && !flush)
            return needMore;
        // Not a packet: an ordinary text byte from 0x80 on.
    }
    if (isTextStart(b0)) {
        static const QByteArray cw("ZZZCW ");
        const int m = matchFixed(buf, cw);
        if (m == 1) {
            // "ZZZCW " is 6 bytes, followed by a 256-byte block.
            if (size < 6 + 256)
                return flush ? make(T::Raw, size) : needMore;
            return make(T::BlockWriteText, 6 + 256);
        }
        if (m == 0 && !flush)
            return needMore;
        const int lf = static_cast<int>(findWithin(buf, "\n", 0, kMaxLine));
        // A line ends at its LF; one with no LF in kMaxLine bytes is cut at kMaxLine.
        if (lf >= 0 && lf < kMaxLine)
            return make(T::TextLine, lf + 1);
        if (size >= kMaxLine)
            return make(T::TextLine, kMaxLine);
        return flush ? make(T::TextLine, size) : needMore;
    }
    // Control bytes that start no known frame go out as one raw run.
    return make(T::Raw, rawRun(buf));
}

} // namespace lu::sim
