/*
 * Provides the TCP side of the simulator: TcpTransport runs a QTcpServer and emits newLink with a
 * fresh TcpLink for each accepted socket, and each TcpLink adapts one socket to the Link
 * interface. A TcpLink passes every readable chunk on as received() and emits closed() at most
 * once, whether the peer disconnected or drop() was called; m_closed is the flag both paths share.
 * suspend() closes the server and reopens it later on the same address and port.
 */
#include "sim/TcpTransport.h"

#include <QTcpSocket>
#include <QTimer>

namespace lu::sim {

TcpLink::TcpLink(QTcpSocket *socket, QObject *parent) : Link(parent), m_socket(socket)
{
    // The link owns the socket, so deleting the link deletes the socket too.
    socket->setParent(this);
    // Turns off Nagle batching, so short answers leave at once instead of waiting to be coalesced.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // No framing happens here: one frame can arrive split over several received() signals, or
    // several frames in one.
    connect(socket, &QTcpSocket::readyRead, this, [this] { Q_EMIT received(m_socket->readAll()); });
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        if (!m_closed) {
            m_closed = true;
            Q_EMIT closed();
        }
    });
}

void TcpLink::send(const QByteArray &bytes)
{
    if (m_closed || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    m_socket->write(bytes);
    m_socket->flush();
}

void TcpLink::drop()
{
    if (m_closed)
        return;
    m_socket->flush();
    // disconnectFromHost() can emit disconnected() synchronously, and that handler sets m_closed
    // and emits closed(); the recheck below keeps closed() from firing twice.
    m_socket->disconnectFromHost();
    // If a graceful close could not finish at once, abort() forces the socket shut, so the link
    // counts as closed from here on.
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
    if (!m_closed) {
        m_closed = true;
        Q_EMIT closed();
    }
}

QString TcpLink::describe() const
{
    return QStringLiteral("tcp %1:%2").arg(m_socket->peerAddress().toString()).arg(m_socket->peerPort());
}

TcpTransport::TcpTransport(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal can cover several queued sockets, so the loop drains all of
        // them; each link is parented to the transport.
        while (QTcpSocket *s = m_server.nextPendingConnection())
            Q_EMIT newLink(new TcpLink(s, this));
    });
}

bool TcpTransport::listen(const QString &addressAndPort, QString *error)
{
    const int colon = addressAndPort.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const int port = colon < 0 ? -1 : addressAndPort.mid(colon + 1).toInt(&ok);
    QHostAddress address;
    if (colon <= 0 || !ok || port < 0 || port > 65535 || !address.setAddress(addressAndPort.left(colon))) {
        *error = QStringLiteral("--listen %1: expected ADDRESS:PORT such as 127.0.0.1:0").arg(addressAndPort);
        return false;
    }
    // Port 0 lets the system choose a free port; boundAddress() reports the port actually bound.
    if (!m_server.listen(address, static_cast<quint16>(port))) {
        *error = QStringLiteral("--listen %1: %2").arg(addressAndPort, m_server.errorString());
        return false;
    }
    return true;
}

void TcpTransport::suspend(int ms)
{
    if (!m_server.isListening())
        return;
    // Address and port are read before close(), so listening resumes on the same port, including
    // one the system chose.
    const QHostAddress address = m_server.serverAddress();
    const quint16 port = m_server.serverPort();
    m_server.close();
    QTimer::singleShot(ms, this, [this, address, port] { m_server.listen(address, port); });
}

QString TcpTransport::boundAddress() const
{
    return QStringLiteral("%1:%2").arg(m_server.serverAddress().toString()).arg(m_server.serverPort());
}

} // namespace lu::sim
