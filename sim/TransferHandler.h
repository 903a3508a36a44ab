#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace lu::sim {

class Printer;
class Session;
struct Exchange;

// The block transfer into the printer storages. An announcement (do "download" <storage word> <stored name>,
// or do "userfont_download" <encoding> for a font library) is answered with the two bytes "OK"; then come
// 1036-byte packets, each answered with 12 bytes: bytes 0-7 of the packet, a 16-bit status, and the 16-bit sum
// of the answer's bytes 0-9.
//
// Status codes: 0 taken; 1 packet checksum wrong; 2 storage full; 3 packet out of order; 4 payload length above
// 1024; 5 no transfer announced; 6 refused.
//
// A picture or TrueType transfer ends with its first packet shorter than 1024 bytes (a payload that is a
// multiple of 1024 ends with an empty packet). A font library has no such mark: it is stored when a short packet
// arrives, when the connection closes, or when another command comes.
class TransferHandler {
public:
    enum Status : quint16 { Ok = 0, BadChecksum = 1, StorageFull = 2, OutOfOrder = 3, BadLength = 4,
                            NotAnnounced = 5, Refused = 6 };

    explicit TransferHandler(Printer &printer) : m_printer(printer) {}

    void announce(Exchange &ex, const QString &key, const QStringList &args);
    void packet(Session *session, const QByteArray &frame);
    // Another command or a closed connection interrupts a transfer.
    void interrupt(Session *session, const QString &reason);

    static QByteArray acknowledgement(const QByteArray &packet, quint16 status);

private:
    // Stores the transferred file and returns the fields of the "file-stored" note.
    QJsonObject complete(const QString &how);
    Printer &m_printer;
};

} // namespace lu::sim
