#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace lu::sim {

class Printer;
class Session;
struct Exchange;

// Firmware into the printer, two ways.
//
// Package (after do "dfu"): sections of a 76-byte header (data size D at offset 4, type at 8, name at 12,
// version at 44) followed by D data bytes. Each header is answered with one status byte (0 accepted, 1 wrong
// type, 2 wrong header, 3 CRC error, 4 storage error, 5 storage check error, 6 name error); data gets no answer.
// The package has no end mark: when no new header starts within --dfu-final-ms after a section's data, the
// printer answers the final status byte. A key/value frame where a header would start ends the package. The
// package belongs to the connection that sends its first header byte; it ends when that connection closes in the
// middle of a section, and other connections are read as usual meanwhile.
//
// BIN update: 1D 75 55 AA or do "enter_ota" puts the printer in update mode; getval "pack_length" answers the
// packet length as 4 bytes little-endian; each packet is do "ota" in key/value framing followed by offset (4),
// length n (4), CRC (4) and n payload bytes, all little-endian. The answer is 8 bytes: 1B 1C 26, the bytes
// received so far (4, little-endian) and a status byte: 0 taken, 1 CRC wrong, 2 offset not the next expected,
// 3 not in update mode, 4 longer than the packet length, 5 refused.
class FirmwareHandler : public QObject {
    Q_OBJECT
public:
    explicit FirmwareHandler(Printer &printer);

    void startPackage(Exchange &ex);
    // Whether a running package takes this connection's bytes: the first header byte after do "dfu" comes from
    // whatever connection (the tool reopens the port), and from then on the package is that connection's alone.
    bool takesPackageFrom(const Session *session) const;
    // Takes package bytes while a package runs; returns the count taken, 0 to wait for more, -1 when the bytes
    // are no package (the package ended) and must be read as ordinary frames.
    int consumePackage(Session *session, QByteArrayView buf, bool flush);
    // The connection that sends the package closed in the middle of a section (header or data): the package ends.
    // Between sections the quiet time still ends it with the final status.
    void sessionClosed(const Session *session);
    void enterUpdateMode(const QString &how);
    void updatePacket(Session *session, const QByteArray &frame);

    static QJsonObject describeHeader(const QByteArray &header);
    static QString headerText(const QByteArray &field);

private:
    void finishPackage();
    void endPackage(Session *session, const QString &reason);
    Printer &m_printer;
    QTimer m_final;
    QPointer<Session> m_lastSession;
    int m_owner = 0; // id of the connection that sends the package; 0 before its first byte
};

} // namespace lu::sim
