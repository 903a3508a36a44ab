#pragma once
// The far ends of real connections for the port library tests: a TCP listener on 127.0.0.1 and a pty master.
#include <QByteArray>
#include <QString>

namespace lu::test {

class TcpPeer {
public:
    TcpPeer();  // listens on a free loopback port
    ~TcpPeer();
    int port() const { return m_port; }
    QString descriptor() const { return QStringLiteral("NET,127.0.0.1:%1").arg(m_port); }
    bool accept(int timeoutMs = 5000); // takes the next connection (the previous one is closed)
    bool send(const QByteArray &bytes);
    // Reads until `count` bytes came or timeoutMs passed without any.
    QByteArray receive(int count, int timeoutMs = 5000);
    void closeConnection();
    void closeListener();
    int connectionFd() const { return m_conn; }

private:
    int m_listen = -1;
    int m_conn = -1;
    int m_port = 0;
};

class PtyPeer {
public:
    PtyPeer(); // a pty in raw mode; slavePath() is what the port library opens
    ~PtyPeer();
    bool isOpen() const { return m_master >= 0; }
    QString slavePath() const { return m_slave; }
    int masterFd() const { return m_master; }
    bool send(const QByteArray &bytes);
    QByteArray receive(int count, int timeoutMs = 5000);
    void close();

private:
    int m_master = -1;
    QString m_slave;
};

// Reads from fd until `count` bytes came or timeoutMs passed without any.
QByteArray receiveFrom(int fd, int count, int timeoutMs);
bool sendTo(int fd, const QByteArray &bytes);

} // namespace lu::test
