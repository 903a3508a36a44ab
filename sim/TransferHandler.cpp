/*
 * Implements the printer's block transfer, whose state lives in the printer state's transfer
 * member and is shared by every call here. announce() validates a request and, if accepted,
 * installs a fresh active TransferState; packet() checks each frame against it, appends the
 * payload and answers with a status; complete() turns the gathered bytes into a stored file. An
 * announcement must come first, since packets without an active transfer get NotAnnounced.
 * interrupt() ends a transfer early, storing a font library that already has data and otherwise
 * reporting an abort.
 */
#include "sim/TransferHandler.h"

#include "sim/Checksums.h"
#include "sim/Exchange.h"
#include "sim/Printer.h"

#include <QJsonArray>

namespace lu::sim {

namespace {

// Frame layout: a 10-byte header holding the packet number at offset 4 and the payload length at
// offset 8, a 1024-byte payload area from offset 10, and a 16-bit checksum in the last two bytes,
// so 10 + 1024 + 2 = 1036.
constexpr int kPayloadArea = 1024;
constexpr int kPacketSize = 1036;

const QStringList kEncodings = {QStringLiteral("gbk"), QStringLiteral("big5"), QStringLiteral("jis"),
                                QStringLiteral("euc"), QStringLiteral("ascii")};
const QStringList kStorageWords = {QStringLiteral("bitmaps"), QStringLiteral("labels"), QStringLiteral("autoform"),
                                   QStringLiteral("fonts")};

// Reports what fills the payload area past the payload, e.g. length 1000 checks bytes 1010 to
// 1033: all zero gives "00", all 0xFF gives "FF", anything else "mixed"; a full 1024-byte payload
// has no padding and gives "none".
QString padding(const QByteArray &packet, int length)
{
    bool zeros = true;
    bool ff = true;
    for (int i = 10 + length; i < 10 + kPayloadArea; ++i) {
        zeros = zeros && packet[i] == '\0';
        ff = ff && static_cast<quint8>(packet[i]) == 0xFF;
    }
    if (length == kPayloadArea)
        return QStringLiteral("none");
    return zeros ? QStringLiteral("00") : (ff ? QStringLiteral("FF") : QStringLiteral("mixed"));
}

} // namespace

// The answer is 12 bytes: bytes 0-7 of the packet, the status at 8 and the sum of bytes 0-9 at 10,
// the offsets packet() later sets on the exchange's answer.
QByteArray TransferHandler::acknowledgement(const QByteArray &packet, quint16 status)
{
    QByteArray ack = packet.left(8);
    appendLe16(ack, status);
    appendLe16(ack, sum16(ack, 0, 10));
    return ack;
}

void TransferHandler::announce(Exchange &ex, const QString &key, const QStringList &args)
{
    PrinterState &s = m_printer.state();
    const bool fontLibrary = key == QLatin1String("userfont_download");
    ex.classify(QStringLiteral("announce"), QStringList{key} + args.mid(0, 1));
    // Any transfer in progress ends first, so a font library with data is stored before an
    // announcement replaces it; after a rejected announcement no transfer is active.
    interrupt(ex.session, QStringLiteral("new announcement"));

    QString error;
    TransferState t;
    t.fontLibrary = fontLibrary;
    if (fontLibrary) {
        t.kind = QStringLiteral("userfonts");
        t.name = args.value(0);
        if (!kEncodings.contains(t.name))
            error = QStringLiteral("unknown encoding");
    } else {
        t.kind = args.value(0);
        t.name = args.value(1);
        // Checks run in order, and the first failure gives the reason: storage word, then a
        // storage found from the stored name, then a name longer than its two-character prefix, so
        // "R_" alone is rejected.
        if (!kStorageWords.contains(t.kind))
            error = QStringLiteral("unknown storage word");
        else if (!s.storageFor(t.name))
            error = QStringLiteral("stored name without R_ or E_");
        else if (t.name.size() <= 2)
            error = QStringLiteral("empty file name");
    }
    // Refusal is only checked for an otherwise valid request, so a malformed one reports its own
    // reason.
    if (error.isEmpty() && ex.refused())
        error = QStringLiteral("refused");
    ex.fields.insert(QStringLiteral("storage_word"), t.kind);
    ex.fields.insert(QStringLiteral("name"), t.name);
    ex.fields.insert(QStringLiteral("accepted"), error.isEmpty());
    // "OK" or "NG", exactly two bytes: the tool reads two bytes and then the packet answers.
    if (!error.isEmpty()) {
        ex.fields.insert(QStringLiteral("reason"), error);
        ex.answer.set("NG");
        return;
    }
    t.active = true;
    s.transfer = t;
    ex.answer.set("OK");
}

void TransferHandler::packet(Session *session, const QByteArray &frame)
{
    PrinterState &s = m_printer.state();
    TransferState &t = s.transfer;
    Exchange ex = m_printer.newExchange(session, frame);
    ex.classify(QStringLiteral("packet"), {t.active ? t.kind : QStringLiteral("none"), t.name});

    const quint32 number = readLe32(frame, 4);
    const int length = readLe16(frame, 8);
    const quint16 sent = readLe16(frame, kPacketSize - 2);
    ex.fields.insert(QStringLiteral("number"), static_cast<double>(number));
    ex.fields.insert(QStringLiteral("length"), length);
    ex.fields.insert(QStringLiteral("checksum"), sent);

    // The first failing check decides the status: no transfer, oversized length, checksum, packet
    // order, refusal; the storage room check runs only after all of them pass.
    quint16 status = Ok;
    if (!t.active) {
        status = NotAnnounced;
    } else if (length > kPayloadArea) {
        status = BadLength;
    } else {
        // Picture and TrueType packets sum the header and the payload; font library packets sum everything,
        // 0xFF padding included.
        const quint16 expected = t.fontLibrary ? sum16(frame, 0, kPacketSize - 2) : sum16(frame, 0, 10 + length);
        ex.fields.insert(QStringLiteral("expected_checksum"), expected);
        ex.fields.insert(QStringLiteral("padding"), padding(frame, length));
        if (sent != expected)
            status = BadChecksum;
        else if (number != t.nextPacket)
            status = OutOfOrder;
        else if (ex.refused())
            status = Refused;
    }
    // Room is checked against everything gathered so far plus this payload; when no storage
    // matches the name, no room check is made.
    FileStorage *target = t.fontLibrary ? &s.flash : s.storageFor(t.name);
    if (status == Ok && target && t.data.size() + length > target->remaining())
        status = StorageFull;
    if (status == Ok) {
        t.data.append(frame.mid(10, length));
        ++t.nextPacket;
    }
    ex.fields.insert(QStringLiteral("status"), status);
    ex.answer.set(acknowledgement(frame, status));
    ex.answer.statusOffset = 8;
    ex.answer.statusSize = 2;
    ex.answer.checksumOffset = 10;
    ex.outFields.insert(QStringLiteral("status"), status);
    // Any accepted packet shorter than 1024 ends the transfer, including an empty one, which ends
    // a payload that is an exact multiple of 1024.
    const bool last = status == Ok && length < kPayloadArea;
    // A full storage discards the whole transfer, so any further packet is answered with
    // NotAnnounced.
    if (status == StorageFull)
        t = TransferState{};
    // The file is stored before the acknowledgement goes out, so that a query right after it sees the file.
    const QJsonObject stored = last ? complete(QStringLiteral("short packet")) : QJsonObject();
    m_printer.finish(ex);
    if (last)
        m_printer.note(session, QStringLiteral("file-stored"), stored);
}

void TransferHandler::interrupt(Session *session, const QString &reason)
{
    TransferState &t = m_printer.state().transfer;
    if (!t.active)
        return;
    // A font library has no end mark, so an interruption stores what has arrived and the reason
    // becomes the note's "end" field.
    if (t.fontLibrary && !t.data.isEmpty()) {
        m_printer.note(session, QStringLiteral("file-stored"), complete(reason));
        return;
    }
    m_printer.note(session, QStringLiteral("transfer-aborted"),
                   QJsonObject{{QStringLiteral("name"), t.name},
                               {QStringLiteral("packets"), static_cast<double>(t.nextPacket)},
                               {QStringLiteral("reason"), reason}});
    // Other kinds are discarded without storing anything.
    t = TransferState{};
}

QJsonObject TransferHandler::complete(const QString &how)
{
    PrinterState &s = m_printer.state();
    // The state is copied and cleared before storing, so the transfer is over even when the store
    // fails or no storage matches.
    TransferState t = s.transfer;
    s.transfer = TransferState{};
    FileStorage *target = t.fontLibrary ? &s.flash : s.storageFor(t.name);
    // Font library files are stored under the upper-cased encoding, e.g. "gbk" becomes "GBK".
    const QString name = t.fontLibrary ? t.name.toUpper() : t.name;
    FileStorage::File file{t.kind, name, t.data, t.data.size()};
    // A name that selects no storage gives stored false rather than a failure of the call.
    const bool stored = target && target->store(file);
    QJsonObject fields{{QStringLiteral("kind"), t.kind},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("size"), static_cast<double>(t.data.size())},
                       {QStringLiteral("packets"), static_cast<double>(t.nextPacket)},
                       {QStringLiteral("stored"), stored},
                       {QStringLiteral("end"), how},
                       {QStringLiteral("crc32"), QString::number(crc32Standard(t.data), 16).toUpper()}};
    // Only a file the storage accepted is exported.
    if (stored)
        m_printer.exportFile(name, t.data);
    return fields;
}

} // namespace lu::sim
