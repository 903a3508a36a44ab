#pragma once
#include "sim/Link.h"

#include <QHostAddress>
#include <QTcpServer>

class QTcpSocket;

namespace lu::sim {

class TcpLink : public Link {
    Q_OBJECT
public:
    TcpLink(QTcpSocket *socket, QObject *parent);
    void send(const QByteArray &bytes) override;
    void drop() override;
    QString describe() const override;

private:
    QTcpSocket *m_socket;
    bool m_closed = false;
};

// Listens on one address and port; every accepted connection becomes a Link of the same printer.
class TcpTransport : public QObject {
    Q_OBJECT
public:
    explicit TcpTransport(QObject *parent = nullptr);
    // addressAndPort: "127.0.0.1:PORT", PORT 0 picks a free port.
    bool listen(const QString &addressAndPort, QString *error);
    QString boundAddress() const; // "127.0.0.1:40123"
    // Stops listening for ms milliseconds (connection attempts are refused), then listens on the same port.
    void suspend(int ms);

Q_SIGNALS:
    void newLink(lu::sim::Link *link);

private:
    QTcpServer m_server;
};

} // namespace lu::sim
