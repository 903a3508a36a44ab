/*
 * Runs a printer object's port through open, write and three kinds of read. Every read checks its
 * arguments in startRead, takes from m_pending first, and only then calls fetch, which appends
 * transport input to m_pending. Bytes beyond a caller's buffer or past an end byte stay there for
 * the next read. m_broken keeps a failure so that later writes and fetches return it until close
 * clears it along with the pending bytes.
 */
#include "libs/portsdk/Printer.h"
#include "libs/portsdk/Connect.h"
#include "libs/portsdk/Descriptor.h"
#include "libs/portsdk/PortSdkCodes.h"

#include <algorithm>
#include <cstring>

namespace lu::portsdk {

int32_t Printer::open(const std::string &descriptorText)
{
    Descriptor d;
    if (!parseDescriptor(descriptorText, &d))
        return kBadDescriptor;
    // A live, unbroken transport with the same key is kept as it is; a broken one with the same
    // key falls through and is reopened.
    if (m_transport && !m_broken && m_openKey == d.key())
        return kAlreadyOpen;
    // A different port (or a dead connection): let the old one go, so that bytes meant for this printer never
    // go to the previous one.
    close();
    std::unique_ptr<Transport> t;
    // On failure the object stays closed, because close above already dropped the old transport.
    const int32_t r = openTransport(d, &t);
    if (r != kOk)
        return r;
    m_transport = std::move(t);
    m_openKey = d.key();
    return kOk;
}

int32_t Printer::close()
{
    if (!m_transport)
        return kNotOpen;
    m_transport->close();
    m_transport.reset();
    m_openKey.clear();
    m_pending.clear();
    m_broken = 0;
    return kOk;
}

int32_t Printer::write(const uint8_t *data, int32_t count)
{
    if (count < 0 || (count > 0 && !data))
        return kInvalidArgument;
    if (!m_transport)
        return kNotOpen;
    // After a recorded failure, every write returns it without touching the transport, until close
    // or a reopen.
    if (m_broken)
        return m_broken;
    if (count == 0)
        return kOk;
    const int32_t r = m_transport->writeAll(data, static_cast<size_t>(count));
    // Only a disconnect is remembered; a kTimeout or kIoError is returned once, and the next write
    // tries again.
    if (r == kDisconnected)
        m_broken = r;
    return r;
}

size_t Printer::takePending(uint8_t *buffer, size_t max, int endByte, bool *foundEnd)
{
    size_t n = std::min(max, m_pending.size());
    // An endByte of -1, as collect passes, means no end byte. Example: pending A B CR C, max 10,
    // endByte CR. n starts at 4, CR is at index 2, so n becomes 3 and C stays pending. With max 2
    // the search covers only A B and finds nothing.
    if (endByte >= 0) {
        const auto end = std::find(m_pending.begin(), m_pending.begin() + static_cast<long>(n),
                                   static_cast<uint8_t>(endByte));
        if (end != m_pending.begin() + static_cast<long>(n)) {
            n = static_cast<size_t>(end - m_pending.begin()) + 1;
            *foundEnd = true;
        }
    }
    if (n > 0) {
        std::memcpy(buffer, m_pending.data(), n);
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(n));
    }
    return n;
}

int32_t Printer::fetch(int timeoutMs)
{
    if (m_broken)
        return m_broken;
    uint8_t chunk[16384];
    size_t got = 0;
    const int32_t r = m_transport->readSome(chunk, sizeof chunk, timeoutMs, &got);
    // Bytes that arrived with a failure are still kept; any result other than kOk or kTimeout
    // sticks in m_broken.
    m_pending.insert(m_pending.end(), chunk, chunk + got);
    if (r != kOk && r != kTimeout)
        m_broken = r;
    return r;
}

int32_t Printer::startRead(const uint8_t *buffer, int32_t maxCount, int32_t *received) const
{
    if (!received || maxCount < 0 || (maxCount > 0 && !buffer))
        return kInvalidArgument;
    *received = 0;
    if (!m_transport)
        return kNotOpen;
    // A read of 0 bytes returns kOk with a count of 0 and never reaches the transport.
    return maxCount == 0 ? kOk : kReadGoOn;
}

int32_t Printer::collect(uint8_t *buffer, size_t max, int waitMs, int32_t *received)
{
    bool unused = false;
    size_t n = takePending(buffer, max, -1, &unused);
    // Pending bytes are returned without a wait for the first byte; only an empty queue makes
    // collect wait waitMs.
    if (n == 0) {
        const int32_t r = fetch(waitMs);
        if (r != kOk)
            return r;
        n = takePending(buffer, max, -1, &unused);
    }
    // Take what follows closely, so that one answer is not cut into pieces by the transport. A failure here
    // is reported by the next call; the bytes already read are returned now.
    while (n < max && fetch(kReadGapMs) == kOk)
        n += takePending(buffer + n, max - n, -1, &unused);
    *received = static_cast<int32_t>(n);
    return kOk;
}

int32_t Printer::read(uint8_t *buffer, int32_t maxCount, int32_t *received)
{
    if (const int32_t r = startRead(buffer, maxCount, received); r != kReadGoOn)
        return r;
    return collect(buffer, static_cast<size_t>(maxCount), kReadWaitMs, received);
}

int32_t Printer::readWithin(uint8_t *buffer, int32_t maxCount, int waitMs, int32_t *received)
{
    if (const int32_t r = startRead(buffer, maxCount, received); r != kReadGoOn)
        return r;
    // waitMs is clamped, e.g. -5 becomes 0 and 60000 becomes kEofMaxMs; collect's kTimeout turns
    // into kOk with a count of 0.
    const int32_t r = collect(buffer, static_cast<size_t>(maxCount), std::clamp(waitMs, 0, kEofMaxMs), received);
    return r == kTimeout ? kOk : r;
}

int32_t Printer::readUntil(uint8_t *buffer, int32_t maxCount, uint8_t endByte, int32_t *received)
{
    if (const int32_t r = startRead(buffer, maxCount, received); r != kReadGoOn)
        return r;
    const size_t max = static_cast<size_t>(maxCount);
    // One deadline covers the whole answer; once it passes, fetch(0) takes only what is already
    // waiting, and the first empty poll ends the loop.
    const auto overall = deadlineIn(kEofMaxMs);
    bool foundEnd = false;
    size_t n = takePending(buffer, max, endByte, &foundEnd);
    while (!foundEnd && n < max) {
        const int32_t r = fetch(std::min(kReadWaitMs, msUntil(overall)));
        n += takePending(buffer + n, max - n, endByte, &foundEnd);
        if (r == kTimeout)
            break; // the answer ended without its end byte: give what came
        if (r != kOk) {
            *received = static_cast<int32_t>(n);
            return r; // cut off: the bytes that came are in the buffer, the code says the answer is incomplete
        }
    }
    *received = static_cast<int32_t>(n);
    // Bytes without the end byte are still kOk; only an empty result is kTimeout.
    return n == 0 ? kTimeout : kOk;
}

} // namespace lu::portsdk
