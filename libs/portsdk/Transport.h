#pragma once
// One open connection to a printer: a socket, a serial or parallel device node, or a USB printer interface.
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace lu::portsdk {

class Transport {
public:
    virtual ~Transport() = default;
    // Writes every byte: kOk; kTimeout when the device takes nothing for kWriteStallMs; kDisconnected; kIoError.
    virtual int32_t writeAll(const uint8_t *data, size_t count) = 0;
    // Waits up to timeoutMs (0: only what is there now) and takes what has arrived, at most max bytes:
    // kOk with *got >= 1, kTimeout with *got == 0, kDisconnected or kIoError.
    virtual int32_t readSome(uint8_t *buffer, size_t max, int timeoutMs, size_t *got) = 0;
    // Lets queued output go out (bounded) and releases the device.
    virtual void close() = 0;
};

// Milliseconds left until a deadline (0 when it has passed).
inline int msUntil(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

inline std::chrono::steady_clock::time_point deadlineIn(int ms)
{
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
}

} // namespace lu::portsdk
