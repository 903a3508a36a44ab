/*
 * Installs scripted function tables for the TSPL, CPCL and ESC port sets, plus a sleep hook, so
 * that protocol tests drive the real port layer and then read back what it did. Each table entry
 * is a template instantiated once per set. Each entry logs a "SET:Call" tag and works on the
 * object reached through the static current pointer, so the constructor must run before any call
 * goes through the tables. Reads take bytes from the answers queue through take, which compares
 * each answer's readyAtMs with clockMs. The installed sleep function advances clockMs, so a pause
 * in the code under test is what makes a late answer readable.
 */
#include "tests/protocol/FakePortLibrary.h"
#include "comm/mdlPrinterLib.h"
#include "platform/Sleep.h"

#include <cstring>

namespace lu::test {

// Set by the constructor and cleared by the destructor. A second live instance would take over
// current, and destroying either one clears it.
FakePortLibrary *FakePortLibrary::current = nullptr;

namespace {

// Only its address is used, as the non-null handle that a successful create returns.
int g_object = 0; // what the fake's printer objects point at

// The set's integer value indexes names, so tags read right only while that order matches the
// enum. For example, tag<ESC>("WriteData") gives "ESC:WriteData".
template <comm::PortSet S> QString tag(const char *call)
{
    static const char *names[] = {"TSPL", "CPCL", "ESC"};
    return QString::fromLatin1(names[int(S)]) + u':' + QString::fromLatin1(call);
}

// The handle is written only when createResult is 0. A nonzero createResult is returned and leaves
// the caller's handle as it was.
template <comm::PortSet S> int32_t creator(void **handle, const char16_t *)
{
    FakePortLibrary *f = FakePortLibrary::current;
    f->calls << tag<S>("PrinterCreator");
    if (f->createResult == 0)
        *handle = &g_object;
    return f->createResult;
}

template <comm::PortSet S> int32_t destroy(void **handle)
{
    FakePortLibrary::current->calls << tag<S>("PrinterDestroy");
    *handle = nullptr;
    return 0;
}

// Results are taken in the order they were queued, and 0 once the queue is empty. With {-1}
// queued, the first open gets -1 and the second gets 0.
template <comm::PortSet S> int32_t portOpen(void *, const char16_t *)
{
    FakePortLibrary *f = FakePortLibrary::current;
    f->calls << tag<S>("PortOpen");
    if (f->openResults.empty())
        return 0;
    const int32_t r = f->openResults.front();
    f->openResults.pop_front();
    return r;
}

template <comm::PortSet S> int32_t portClose(void *)
{
    FakePortLibrary::current->calls << tag<S>("PortClose");
    return 0;
}

template <comm::PortSet S> int32_t writeData(void *, const uint8_t *data, int32_t count)
{
    FakePortLibrary *f = FakePortLibrary::current;
    f->calls << tag<S>("WriteData");
    // The write's 0-based index is taken before it is appended. With failWriteNumber 1, the writes
    // return writeResult, then -1, then writeResult again, and all three are recorded.
    const int number = int(f->writes.size());
    f->writes << QByteArray(reinterpret_cast<const char *>(data), count);
    f->writeSets << S;
    return number == f->failWriteNumber ? -1 : f->writeResult;
}

// Takes up to max bytes of the first answer that has arrived (or arrives within waitMs); the rest of it stays for
// the next read.
int32_t take(FakePortLibrary *f, uint8_t *buffer, int32_t max, int32_t *received, bool wholeAnswer, int waitMs = 0)
{
    *received = 0;
    // waitMs only widens the check and does not advance the clock. An answer ready at 50 is taken
    // at clockMs 20 with waitMs 40 (50 > 60 is false), but not with waitMs 0. A read that finds
    // nothing ready returns 0 with no bytes.
    if (f->answers.empty() || f->answers.front().readyAtMs > f->clockMs + waitMs)
        return 0;
    FakeAnswer &a = f->answers.front();
    // An answer of 10 bytes read with max 4 gives 4 bytes and keeps 6 for the next read.
    const int32_t n = qMin<int32_t>(max, int32_t(a.bytes.size()));
    std::memcpy(buffer, a.bytes.constData(), size_t(n));
    *received = n;
    // Each partial read of the same answer reports that answer's result again.
    const int32_t result = a.result;
    a.bytes.remove(0, n);
    // With wholeAnswer, whatever did not fit in max is dropped along with the answer.
    if (a.bytes.isEmpty() || wholeAnswer)
        f->answers.pop_front();
    return result;
}

template <comm::PortSet S> int32_t readData(void *, uint8_t *buffer, int32_t max, int32_t *received)
{
    FakePortLibrary *f = FakePortLibrary::current;
    f->calls << tag<S>("ReadData");
    return take(f, buffer, max, received, false);
}

// The extra parameters are ignored, and the whole front answer is consumed.
template <comm::PortSet S>
int32_t readDataEof(void *, uint8_t *buffer, int32_t, int32_t max, int32_t, uint8_t, int32_t *received)
{
    FakePortLibrary *f = FakePortLibrary::current;
    f->calls << tag<S>("ReadDataEOF");
    return take(f, buffer, max, received, true);
}

// Waits only as long as asked: an answer that is not there within waitMs stays for a later read.
template <comm::PortSet S> int32_t readDataTimeout(void *, uint8_t *buffer, int32_t max, int32_t waitMs, int32_t *received)
{
    FakePortLibrary *f = FakePortLibrary::current;
    f->calls << tag<S>("ReadDataTimeout");
    f->readWaits << waitMs;
    return take(f, buffer, max, received, false, waitMs);
}

template <comm::PortSet S> comm::PortLibraryTable fakeTable()
{
    comm::PortLibraryTable t;
    t.PrinterCreator = &creator<S>;
    t.PrinterDestroy = &destroy<S>;
    t.PortOpen = &portOpen<S>;
    t.PortClose = &portClose<S>;
    t.WriteData = &writeData<S>;
    t.ReadData = &readData<S>;
    t.ReadDataEOF = &readDataEof<S>;
    t.ReadDataTimeout = &readDataTimeout<S>;
    return t;
}

} // namespace

// The port layer is reset before the tables are swapped in. The sleep hook records each pause and
// moves the clock forward by it.
FakePortLibrary::FakePortLibrary()
{
    current = this;
    comm::PrinterLib &lib = comm::PrinterLib::instance();
    lib.reset();
    lib.setTable(comm::PortSet::TSPL, fakeTable<comm::PortSet::TSPL>());
    lib.setTable(comm::PortSet::CPCL, fakeTable<comm::PortSet::CPCL>());
    lib.setTable(comm::PortSet::ESC, fakeTable<comm::PortSet::ESC>());
    platform::setSleepFunction([this](int ms) {
        sleeps << ms;
        clockMs += ms;
    });
}

// The sleep hook is emptied before current is cleared, since the lambda refers to this object.
FakePortLibrary::~FakePortLibrary()
{
    comm::PrinterLib &lib = comm::PrinterLib::instance();
    lib.reset();
    for (comm::PortSet s : {comm::PortSet::TSPL, comm::PortSet::CPCL, comm::PortSet::ESC})
        lib.setTable(s, comm::PortLibraryTable{});
    platform::setSleepFunction({});
    current = nullptr;
}

void FakePortLibrary::createPrinter(comm::PortSet set, const QString &port)
{
    comm::PrinterLib &lib = comm::PrinterLib::instance();
    lib.CreatePrinter(set, QStringLiteral("Spruce"));
    lib.CurrentPort = port;
    // Calls made while creating the printer are dropped, so tests see only the traffic that
    // follows.
    calls.clear();
}

void FakePortLibrary::queueAnswer(const QByteArray &bytes, int readyAtMs, int32_t result)
{
    // Answers are read strictly in queue order. A later answer with an earlier readyAtMs still
    // waits behind the front one.
    answers.push_back(FakeAnswer{bytes, readyAtMs, result});
}

QByteArray FakePortLibrary::allWritten() const
{
    QByteArray all;
    // Payloads are joined in write order with nothing between them.
    for (const QByteArray &w : writes)
        all += w;
    return all;
}

} // namespace lu::test
