#pragma once
// A printer object: one port at a time, and the bytes that arrived after the end of the last answer.
#include "libs/portsdk/Transport.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lu::portsdk {

class Printer {
public:
    explicit Printer(std::string name) : m_name(std::move(name)) {}
    ~Printer() { close(); }

    // Every operation of one object runs under this lock (a close never pulls the port from under a read).
    std::mutex mutex;

    // kAlreadyOpen when this descriptor is open already; another descriptor replaces the open port.
    int32_t open(const std::string &descriptorText);
    int32_t close();
    int32_t write(const uint8_t *data, int32_t count);
    // What has arrived within kReadWaitMs (kTimeout when nothing did).
    int32_t read(uint8_t *buffer, int32_t maxCount, int32_t *received);
    // The same with the wait for the first byte given by the caller (0: only what is waiting now): kOk and a
    // count of 0 when nothing came, so that "is anything waiting?" costs no more than waitMs.
    int32_t readWithin(uint8_t *buffer, int32_t maxCount, int waitMs, int32_t *received);
    // One answer up to and including the end byte; bytes after it stay for the next read.
    int32_t readUntil(uint8_t *buffer, int32_t maxCount, uint8_t endByte, int32_t *received);

    const std::string &name() const { return m_name; }

private:
    // Checks the arguments of a read and clears the count: kReadGoOn when there is something to read, else the
    // result to return (an argument or state error, or 0 for a read of nothing).
    static constexpr int32_t kReadGoOn = 1;
    int32_t startRead(const uint8_t *buffer, int32_t maxCount, int32_t *received) const;
    // Moves up to max pending bytes (up to and including endByte when one is given) into buffer.
    size_t takePending(uint8_t *buffer, size_t max, int endByte, bool *foundEnd);
    // Waits up to timeoutMs for more input and appends it to the pending bytes.
    int32_t fetch(int timeoutMs);
    // The pending bytes, or what arrives within waitMs, then what follows within kReadGapMs; kTimeout when
    // nothing came.
    int32_t collect(uint8_t *buffer, size_t max, int waitMs, int32_t *received);

    std::string m_name;
    std::unique_ptr<Transport> m_transport;
    std::string m_openKey;
    std::vector<uint8_t> m_pending;
    int32_t m_broken = 0; // kDisconnected (or another failure) once the connection is gone
};

} // namespace lu::portsdk
