#pragma once
// A transport over a file descriptor: a TCP socket, a tty (serial port or pty), a parallel port or a usblp node.
// The descriptor is non-blocking; every wait goes through poll() with a bound.
#include "libs/portsdk/Transport.h"

namespace lu::portsdk {

class FdTransport : public Transport {
public:
    enum class Kind { Socket, Tty, Other };
    // Takes ownership of fd. baud: the tty's rate (bounds the drain at close).
    FdTransport(int fd, Kind kind, int baud = 0);
    ~FdTransport() override;

    int32_t writeAll(const uint8_t *data, size_t count) override;
    int32_t readSome(uint8_t *buffer, size_t max, int timeoutMs, size_t *got) override;
    void close() override;

    int fd() const { return m_fd; }

private:
    void drainOutput();
    int m_fd;
    Kind m_kind;
    int m_baud;
};

// Maps an errno of a read or write to a result code.
int32_t ioErrnoToCode(int err);
// Maps an errno of an open to a result code.
int32_t openErrnoToCode(int err);

} // namespace lu::portsdk
