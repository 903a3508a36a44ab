/*
 * Serves the simulated printer over a pseudo terminal. open creates the master, records the slave
 * path for the tool, holds a slave descriptor of its own and puts both sides in raw mode. A socket
 * notifier on the non-blocking master calls readMaster, which drains everything available and
 * emits it as one received chunk. send writes to the master and retries while its buffer is full.
 * send and drop act on the master descriptor that open sets up.
 */
#include "sim/PtyTransport.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace lu::sim {

PtyTransport::PtyTransport(QObject *parent) : Link(parent) {}

PtyTransport::~PtyTransport()
{
    if (m_master >= 0)
        ::close(m_master);
    if (m_slaveKeeper >= 0)
        ::close(m_slaveKeeper);
}

bool PtyTransport::open(QString *error)
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        *error = QStringLiteral("--pty: cannot create a pseudo terminal: %1")
                     .arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    const char *name = ::ptsname(m_master);
    if (!name) {
        *error = QStringLiteral("--pty: no slave name");
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    // Failing to open the slave here does not fail open: the keeper stays -1, its raw setting is
    // skipped and the destructor leaves it alone.
    m_slaveKeeper = ::open(name, O_RDWR | O_NOCTTY);
    if (m_slaveKeeper >= 0) {
        termios t{};
        if (::tcgetattr(m_slaveKeeper, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(m_slaveKeeper, TCSANOW, &t);
        }
    }
    // The master also goes raw, so bytes pass unchanged in both directions, without line editing,
    // echo or translation.
    termios mt{};
    if (::tcgetattr(m_master, &mt) == 0) {
        ::cfmakeraw(&mt);
        ::tcsetattr(m_master, TCSANOW, &mt);
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // The master is non-blocking, so readMaster can loop until the kernel has nothing left instead
    // of stalling the event loop.
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readMaster(); });
    return true;
}

void PtyTransport::readMaster()
{
    char buf[4096];
    QByteArray got;
    // Everything readable is gathered into one chunk, so a burst arrives as one received signal
    // rather than as 4096-byte pieces.
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0) {
            got.append(buf, static_cast<int>(n));
            continue;
        }
        break; // EAGAIN, or EIO while nobody holds the slave: nothing to read now
    }
    if (!got.isEmpty())
        Q_EMIT received(got);
}

void PtyTransport::send(const QByteArray &bytes)
{
    qsizetype done = 0;
    int spins = 0;
    // A non-blocking write may be partial or refused while the buffer is full. Each refusal waits
    // 1 ms, and after 1000 such waits (about a second) the remaining bytes are not sent.
    while (done < bytes.size() && spins < 1000) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        // Any other error ends the send at once. EAGAIN, EINTR and a zero-length write count as a
        // wait and retry.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            break;
        ++spins;
        ::usleep(1000);
    }
}

void PtyTransport::drop()
{
    // A serial line cannot be hung up from the printer's side; throw away what the tool has written and not yet
    // been read, as a printer that restarts would.
    ::tcflush(m_master, TCIFLUSH);
}

QString PtyTransport::describe() const { return QStringLiteral("pty %1").arg(m_slavePath); }

} // namespace lu::sim
