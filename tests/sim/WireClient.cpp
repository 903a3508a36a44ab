/*
 * Builds the raw frames and packets the tests put on the wire, and drives one blocking TCP socket
 * to the simulator on the loopback address. Each read waits for an exact byte count against a
 * deadline and takes no more than that, so any later answer stays queued for the next call.
 */
#include "WireClient.h"

#include "sim/Checksums.h"

#include <QDeadlineTimer>

namespace lu::sim::test {

QByteArray kvFrame(const QByteArray &body) { return QByteArray("\x1B\x1C& V1 ") + body + "\r\n"; }

QByteArray numberedFrame(bool set, quint8 flag, quint16 key, quint8 count, const QByteArray &value)
{
    QByteArray f = QByteArray("\x1B\x1C& V1 ") + (set ? "setkey" : "getkey") + "\r\n";
    f.append(static_cast<char>(flag));
    appendLe16(f, key);
    f.append(static_cast<char>(count));
    f.append(value);
    return f;
}

// Mark, number (LE32), length (LE16), payload, zero padding to 1034, then an LE16 sum of only the
// first 10 + payload bytes: 1036 bytes in all, and a 100-byte payload is summed over bytes 0-109.
QByteArray blockPacket(quint32 number, const QByteArray &payload)
{
    QByteArray p = QByteArray::fromHex("DDCCBBAA");
    appendLe32(p, number);
    appendLe16(p, static_cast<quint16>(payload.size()));
    p.append(payload);
    p.append(QByteArray(1034 - p.size(), '\0'));
    appendLe16(p, sum16(p, 0, 10 + static_cast<int>(payload.size())));
    return p;
}

QByteArray fontLibraryPacket(quint32 number, const QByteArray &payload)
{
    QByteArray p = QByteArray::fromHex("DDCCBBAA");
    appendLe32(p, number);
    appendLe16(p, static_cast<quint16>(payload.size()));
    p.append(payload);
    // Here the padding is 0xFF and it counts in the sum.
    p.append(QByteArray(1034 - p.size(), '\xFF'));
    appendLe16(p, sum16(p, 0, 1034));
    return p;
}

QByteArray updatePacket(quint32 offset, const QByteArray &payload, quint32 crc)
{
    // The 17-byte prefix puts offset, size and CRC at bytes 17, 21 and 25, and the payload at 29.
    QByteArray p = kvFrame("do \"ota\"");
    appendLe32(p, offset);
    appendLe32(p, static_cast<quint32>(payload.size()));
    appendLe32(p, crc);
    p.append(payload);
    return p;
}

bool WireClient::connectTo(quint16 port, int timeoutMs)
{
    m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return m_socket.waitForConnected(timeoutMs);
}

void WireClient::send(const QByteArray &bytes)
{
    m_socket.write(bytes);
    m_socket.waitForBytesWritten(3000);
}

QByteArray WireClient::read(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_socket.bytesAvailable() < count && !deadline.hasExpired()) {
        // Clamped to 1 ms because remainingTime gives 0 when spent or -1 for forever, and -1 would
        // make the wait endless.
        if (!m_socket.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))))
            break;
    }
    return m_socket.read(count);
}

QByteArray WireClient::ask(const QByteArray &bytes, int count, int timeoutMs)
{
    send(bytes);
    return read(count, timeoutMs);
}

QByteArray WireClient::getval(const QByteArray &key)
{
    send(kvFrame("getval \"" + key + "\""));
    // One byte per read leaves whatever follows this answer's NUL in the socket; all the reads
    // share one 3-second deadline.
    QByteArray got;
    QDeadlineTimer deadline(3000);
    while (!got.endsWith('\0') && !deadline.hasExpired()) {
        const QByteArray b = read(1, static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
        if (b.isEmpty())
            break;
        got += b;
    }
    got.chop(got.endsWith('\0') ? 1 : 0);
    return got;
}

bool WireClient::waitClosed(int timeoutMs)
{
    if (m_socket.state() == QAbstractSocket::UnconnectedState)
        return true;
    QDeadlineTimer deadline(timeoutMs);
    while (m_socket.state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired()) {
        if (!m_socket.waitForDisconnected(static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))))
            break;
    }
    return m_socket.state() == QAbstractSocket::UnconnectedState;
}

void WireClient::close()
{
    m_socket.disconnectFromHost();
    // Waits only when disconnectFromHost did not finish at once.
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        m_socket.waitForDisconnected(1000);
}

} // namespace lu::sim::test
