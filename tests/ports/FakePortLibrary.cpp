/*
 * Gives each of the three port sets its own FakePortScript in a fixed array, and builds function
 * tables whose entry points are template instances bound to one script index, so plain function
 * pointers reach per-library state without a context argument. Every entry point appends a text
 * line to its script's calls, then answers from the script: PortOpen pops openResults, and the
 * read functions take bytes from readChunks. The end-byte and timeout reads go through readData,
 * so all reads share its chunk splitting, readResult and overReport. The scripts persist for the
 * whole process until resetFakeScripts restores all three to their defaults.
 */
#include "tests/ports/FakePortLibrary.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace lu::test {

namespace {
// fakeScript indexes this array by the integer value of comm::PortSet, while fakeTable maps TSPL,
// CPCL and ESC to 0, 1 and 2 explicitly.
std::array<FakePortScript, 3> g_scripts;

template <int S> FakePortScript &script() { return g_scripts[S]; }

// The handle given back is the script's own address, so the code under test holds a non-null
// handle that the other entry points ignore.
template <int S> int32_t creator(void **handle, const char16_t *name)
{
    script<S>().calls << QStringLiteral("PrinterCreator ") + QString::fromUtf16(name);
    *handle = &script<S>();
    return 0;
}

template <int S> int32_t destroy(void **handle)
{
    script<S>().calls << QStringLiteral("PrinterDestroy");
    *handle = nullptr;
    return 0;
}

template <int S> int32_t portOpen(void *, const char16_t *descriptor)
{
    FakePortScript &s = script<S>();
    s.calls << QStringLiteral("PortOpen ") + QString::fromUtf16(descriptor);
    if (s.openResults.empty())
        return 0;
    const int32_t r = s.openResults.front();
    s.openResults.pop_front();
    return r;
}

template <int S> int32_t portClose(void *)
{
    script<S>().calls << QStringLiteral("PortClose");
    return 0;
}

template <int S> int32_t writeData(void *, const uint8_t *data, int32_t count)
{
    script<S>().calls << QStringLiteral("WriteData ") + QString::fromLatin1(reinterpret_cast<const char *>(data), count);
    return 0;
}

// Copies at most maxCount bytes of the front chunk and keeps the rest for the next call, so a
// 10-byte chunk read with maxCount 4 arrives as 4, 4 and 2 over three calls. The chunk is popped
// only once it is empty, received adds overReport to the delivered count, and the return value is
// readResult whatever was delivered.
template <int S> int32_t readData(void *, uint8_t *buffer, int32_t maxCount, int32_t *received)
{
    FakePortScript &s = script<S>();
    s.calls << QStringLiteral("ReadData %1").arg(maxCount);
    *received = 0;
    if (!s.readChunks.empty()) {
        QByteArray &chunk = s.readChunks.front();
        const int32_t n = std::min<int32_t>(maxCount, static_cast<int32_t>(chunk.size()));
        std::memcpy(buffer, chunk.constData(), static_cast<size_t>(n));
        chunk.remove(0, n);
        if (chunk.isEmpty())
            s.readChunks.pop_front();
        *received = n + s.overReport;
    }
    return s.readResult;
}

template <int S>
int32_t readEof(void *, uint8_t *buffer, int32_t, int32_t maxCount, int32_t, uint8_t endByte, int32_t *received)
{
    script<S>().calls << QStringLiteral("ReadDataEOF %1 %2").arg(maxCount).arg(endByte);
    // Records its own line and then the ReadData line of the shared reader; the end byte and the
    // two unnamed counts change nothing.
    return readData<S>(nullptr, buffer, maxCount, received);
}

template <int S> int32_t readTimeout(void *, uint8_t *buffer, int32_t maxCount, int32_t waitMs, int32_t *received)
{
    script<S>().calls << QStringLiteral("ReadDataTimeout %1 %2").arg(maxCount).arg(waitMs);
    // Shares the chunk rules of readData; waitMs is only recorded, and no time passes.
    const int32_t r = readData<S>(nullptr, buffer, maxCount, received);
    script<S>().calls.removeLast(); // the ReadData line of the shared reader
    return r;
}

template <int S> int32_t selfTest(void *)
{
    script<S>().calls << QStringLiteral("TSPL_SelfTest");
    return 0;
}

template <int S> int32_t getSn(void *, uint8_t *buffer32)
{
    script<S>().calls << QStringLiteral("TSPL_GetSN");
    std::memset(buffer32, 'S', 32); // no terminator: the layer must not run past the 32 bytes
    return 0;
}

template <int S> comm::PortLibraryTable table()
{
    comm::PortLibraryTable t;
    t.PrinterCreator = &creator<S>;
    t.PrinterDestroy = &destroy<S>;
    t.PortOpen = &portOpen<S>;
    t.PortClose = &portClose<S>;
    t.WriteData = &writeData<S>;
    t.ReadData = &readData<S>;
    t.ReadDataEOF = &readEof<S>;
    t.ReadDataTimeout = &readTimeout<S>;
    // Only the TSPL table gets the self test and serial number entries; the CPCL and ESC tables
    // leave them unset.
    if (S == 0) {
        t.TSPL_SelfTest = &selfTest<S>;
        t.TSPL_GetSN = &getSn<S>;
    }
    return t;
}
} // namespace

FakePortScript &fakeScript(comm::PortSet set) { return g_scripts[static_cast<int>(set)]; }

void resetFakeScripts()
{
    for (FakePortScript &s : g_scripts)
        s = FakePortScript();
}

comm::PortLibraryTable fakeTable(comm::PortSet set)
{
    switch (set) {
    case comm::PortSet::TSPL: return table<0>();
    case comm::PortSet::CPCL: return table<1>();
    case comm::PortSet::ESC: return table<2>();
    }
    // Reached only for a value outside the three cases, giving a value-initialised table.
    return {};
}

} // namespace lu::test
