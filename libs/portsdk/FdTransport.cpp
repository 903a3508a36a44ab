#include "libs/portsdk/FdTransport.h"
#include "libs/portsdk/PortSdkCodes.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace lu::portsdk {

namespace {
void sleepBriefly(int ms)
{
    timespec ts{0, static_cast<long>(ms) * 1000000L};
    nanosleep(&ts, nullptr);
}
} // namespace

int32_t ioErrnoToCode(int err)
{
    switch (err) {
    case EPIPE:
    case ECONNRESET:
    case ECONNABORTED:
    case ENOTCONN:
    case ESHUTDOWN:
    case EIO: // a pty whose other side closed, an unplugged USB serial adapter
    case ENODEV:
    case ENXIO:
        return kDisconnected;
    case ETIMEDOUT:
        return kTimeout;
    case EHOSTUNREACH:
    case ENETUNREACH:
        return kUnreachable;
    default:
        return kIoError;
    }
}

int32_t openErrnoToCode(int err)
{
    switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case EIO: // a serial node without a UART behind it, a parallel printer that is off line
    case ENOTDIR:
        return kNoSuchDevice;
    case EACCES:
    case EPERM:
    case EROFS:
        return kPermissionDenied;
    case EBUSY:
    case EWOULDBLOCK:
        return kBusy;
    default:
        return kIoError;
    }
}

FdTransport::FdTransport(int fd, Kind kind, int baud) : m_fd(fd), m_kind(kind), m_baud(baud) {}

FdTransport::~FdTransport() { close(); }

int32_t FdTransport::writeAll(const uint8_t *data, size_t count)
{
    if (m_fd < 0)
        return kNotOpen;
    size_t done = 0;
    while (done < count) {
        const ssize_t n = m_kind == Kind::Socket ? ::send(m_fd, data + done, count - done, MSG_NOSIGNAL)
                                                 : ::write(m_fd, data + done, count - done);
        const bool partial = n > 0;
        if (partial) {
            done += static_cast<size_t>(n);
            if (done == count)
                break;
        } else if (n < 0 && errno == EINTR) {
            continue;
        }
        // The device's queue is full (a short write says so too: no need to ask again for an EAGAIN). Wait for
        // room, but not forever.
        if (partial || n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd p{m_fd, POLLOUT, 0};
            const int r = ::poll(&p, 1, kWriteStallMs);
            if (r == 0)
                return kTimeout;
            if (r < 0 && errno != EINTR)
                return kIoError;
            if (r > 0 && (p.revents & POLLNVAL))
                return kIoError;
            continue; // POLLERR/POLLHUP: the next write reports the reason
        }
        return ioErrnoToCode(errno);
    }
    return kOk;
}

int32_t FdTransport::readSome(uint8_t *buffer, size_t max, int timeoutMs, size_t *got)
{
    *got = 0;
    if (m_fd < 0)
        return kNotOpen;
    if (max == 0)
        return kOk;
    const auto deadline = deadlineIn(timeoutMs);
    bool readyWithoutData = false;
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, max);
        if (n > 0) {
            *got = static_cast<size_t>(n);
            return kOk;
        }
        if (n == 0) {
            // End of stream: the peer closed the socket or the tty hung up. Other devices (usblp) may
            // return an empty transfer; keep waiting for them.
            if (m_kind != Kind::Other)
                return kDisconnected;
        } else if (errno == EINTR) {
            continue;
        } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
            return ioErrnoToCode(errno);
        }
        const int left = msUntil(deadline);
        if (left <= 0)
            return kTimeout;
        if (readyWithoutData) {
            // Some drivers (the parallel port) report readiness without data: do not spin on them.
            sleepBriefly(std::min(left, 5));
            readyWithoutData = false;
            continue;
        }
        pollfd p{m_fd, POLLIN, 0};
        const int r = ::poll(&p, 1, left);
        if (r == 0)
            return kTimeout;
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return kIoError;
        }
        if (p.revents & POLLNVAL)
            return kIoError;
        readyWithoutData = true;
    }
}

void FdTransport::drainOutput()
{
    if (m_kind == Kind::Tty) {
        // Let what is queued go out at the baud rate before the descriptor goes: a close must not cut off the
        // end of a job, and must not hang on a printer that stopped taking bytes.
        int queued = 0;
        if (::ioctl(m_fd, TIOCOUTQ, &queued) == 0 && queued > 0) {
            const long byteTimeMs = m_baud > 0 ? static_cast<long>(queued) * 10L * 1000L / m_baud : 0;
            const int bound = static_cast<int>(std::min<long>(byteTimeMs + kCloseDrainSlackMs, kCloseDrainMaxMs));
            const auto deadline = deadlineIn(bound);
            while (::ioctl(m_fd, TIOCOUTQ, &queued) == 0 && queued > 0 && msUntil(deadline) > 0)
                sleepBriefly(5);
        }
        ::tcflush(m_fd, TCOFLUSH);
    } else if (m_kind == Kind::Socket) {
        // Unread input makes close() reset the connection, and a reset can make the printer drop the end of
        // the job it has not read yet: take that input first and end our direction with a FIN.
        uint8_t scratch[4096];
        while (::recv(m_fd, scratch, sizeof scratch, MSG_DONTWAIT) > 0) {
        }
        ::shutdown(m_fd, SHUT_WR);
    }
}

void FdTransport::close()
{
    if (m_fd < 0)
        return;
    drainOutput();
    ::close(m_fd);
    m_fd = -1;
}

} // namespace lu::portsdk
