/*
 * Gives tests the far end of a real connection: a loopback TCP listener that holds one accepted
 * connection at a time, and a pseudo-terminal master whose slave path the code under test opens.
 * Both peers read and write through receiveFrom and sendTo, which work on any file descriptor. A
 * descriptor of -1 marks a closed or failed end, and send and receive check it first, returning
 * false or an empty array.
 */
#include "tests/ports/PortPeers.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lu::test {

// Stops early when poll sees nothing within timeoutMs or read returns 0 or an error, so the result
// can be shorter than count; each read asks only for the bytes still missing.
QByteArray receiveFrom(int fd, int count, int timeoutMs)
{
    QByteArray out;
    char buf[65536];
    while (out.size() < count) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            break;
        const ssize_t n = ::read(fd, buf, std::min<size_t>(sizeof buf, size_t(count - out.size())));
        if (n <= 0)
            break;
        out.append(buf, int(n));
    }
    return out;
}

bool sendTo(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    // Loops because write may take part of the buffer; an interrupted write is retried, while 0 or
    // another error ends with false.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

TcpPeer::TcpPeer()
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // Port 0 in the zeroed address lets the kernel pick a free port, read back by getsockname; if
    // any step fails, m_port stays 0.
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && ::listen(m_listen, 4) == 0 &&
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len) == 0)
        m_port = ntohs(a.sin_port);
}

TcpPeer::~TcpPeer()
{
    closeConnection();
    closeListener();
}

bool TcpPeer::accept(int timeoutMs)
{
    closeConnection();
    pollfd p{m_listen, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return false;
    m_conn = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    return m_conn >= 0;
}

bool TcpPeer::send(const QByteArray &bytes) { return m_conn >= 0 && sendTo(m_conn, bytes); }

QByteArray TcpPeer::receive(int count, int timeoutMs) { return m_conn >= 0 ? receiveFrom(m_conn, count, timeoutMs) : QByteArray(); }

void TcpPeer::closeConnection()
{
    if (m_conn >= 0)
        ::close(m_conn);
    m_conn = -1;
}

void TcpPeer::closeListener()
{
    if (m_listen >= 0)
        ::close(m_listen);
    m_listen = -1;
}

PtyPeer::PtyPeer()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0)
        return;
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        close();
        return;
    }
    m_slave = QString::fromLocal8Bit(::ptsname(m_master));
}

PtyPeer::~PtyPeer() { close(); }

bool PtyPeer::send(const QByteArray &bytes) { return m_master >= 0 && sendTo(m_master, bytes); }

QByteArray PtyPeer::receive(int count, int timeoutMs) { return m_master >= 0 ? receiveFrom(m_master, count, timeoutMs) : QByteArray(); }

void PtyPeer::close()
{
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

} // namespace lu::test
