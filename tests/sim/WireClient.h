#pragma once
// The tool's side of the wire, reduced to raw bytes: a TCP client that writes frames and waits for exactly the
// bytes it expects (never a fixed pause).
#include <QByteArray>
#include <QTcpSocket>

namespace lu::sim::test {

QByteArray kvFrame(const QByteArray &body);              // 1B 1C "& V1 " body CR LF
QByteArray numberedFrame(bool set, quint8 flag, quint16 key, quint8 count, const QByteArray &value = {});
QByteArray blockPacket(quint32 number, const QByteArray &payload); // 1036 bytes, payload zero-padded
QByteArray fontLibraryPacket(quint32 number, const QByteArray &payload); // 0xFF padding, sum of bytes 0-1033
QByteArray updatePacket(quint32 offset, const QByteArray &payload, quint32 crc);

class WireClient {
public:
    bool connectTo(quint16 port, int timeoutMs = 3000);
    void send(const QByteArray &bytes);
    // Waits until count bytes arrived or the time is up; returns what arrived (at most count bytes).
    QByteArray read(int count, int timeoutMs = 3000);
    QByteArray ask(const QByteArray &bytes, int count, int timeoutMs = 3000);
    // The value of a getval as the printer answers it, without the end byte.
    QByteArray getval(const QByteArray &key);
    // True when the printer closed the connection within the time.
    bool waitClosed(int timeoutMs = 3000);
    void close();
    QByteArray pending() { return m_socket.readAll(); }

private:
    QTcpSocket m_socket;
};

} // namespace lu::sim::test
