/*
 * Implements the scripted fake: templated entry points, one set per port set, reach the single
 * live instance through a global pointer, record each call and answer from that instance's
 * scripts. The constructor resets the PrinterLib singleton and installs three tables into it, and
 * in Take mode it also installs a sleep function that only records pauses and advances clockMs.
 * The destructor installs empty tables and clears the sleep function if it set one. A read takes
 * from the port set's own answer queue when that is non-empty, otherwise from the shared queue,
 * and only once the front answer's readyAtMs is within clockMs plus the read's wait.
 */
#include "tests/fakes/FakePortLibrary.h"
#include "comm/mdlPrinterLib.h"
#include "platform/Sleep.h"

#include <cstring>

namespace lu::test {

using comm::PortSet;

namespace {
// Set by the constructor and cleared by the destructor; entry points dereference it as it is, so
// they may only run while an instance lives, and a newer instance takes over from an older one.
FakePortLibrary *g_current = nullptr;
int g_object = 0; // what the fake's printer objects point at

FakePortLibrary &fake() { return *g_current; }

// The handle is set only when createResult is 0; otherwise it is left untouched and createResult
// is returned.
template <PortSet S> int32_t creator(void **handle, const char16_t *name)
{
    fake().record(S, "PrinterCreator", name ? QString::fromUtf16(name) : QString());
    if (fake().createResult == 0)
        *handle = &g_object;
    return fake().createResult;
}

template <PortSet S> int32_t destroy(void **handle)
{
    fake().record(S, "PrinterDestroy");
    *handle = nullptr;
    return 0;
}

template <PortSet S> int32_t portOpen(void *, const char16_t *descriptor)
{
    fake().record(S, "PortOpen", descriptor ? QString::fromUtf16(descriptor) : QString());
    return fake().nextOpenResult(S);
}

template <PortSet S> int32_t portClose(void *)
{
    fake().record(S, "PortClose");
    return 0;
}

// number is this write's 0-based index, taken before appending, so failWriteNumber 0 fails the
// first write; a failing write is still recorded in writes and writeSets.
template <PortSet S> int32_t writeData(void *, const uint8_t *data, int32_t count)
{
    FakePortLibrary &f = fake();
    const QByteArray bytes(reinterpret_cast<const char *>(data), count);
    f.record(S, "WriteData", QString::fromLatin1(bytes));
    const int number = int(f.writes.size());
    f.writes << bytes;
    f.writeSets << S;
    return number == f.failWriteNumber ? -1 : f.writeResult;
}

template <PortSet S> int32_t readData(void *, uint8_t *buffer, int32_t max, int32_t *received)
{
    fake().record(S, "ReadData", QString::number(max));
    return fake().read(S, buffer, max, received, false);
}

// Only max and endByte are recorded; the answer is read with wholeAnswer set, so whatever part of
// it is not delivered is dropped.
template <PortSet S>
int32_t readDataEof(void *, uint8_t *buffer, int32_t, int32_t max, int32_t, uint8_t endByte, int32_t *received)
{
    fake().record(S, "ReadDataEOF", QStringLiteral("%1 %2").arg(max).arg(endByte));
    return fake().read(S, buffer, max, received, true);
}

// Waits only as long as asked: an answer that is not there within waitMs stays for a later read.
template <PortSet S> int32_t readDataTimeout(void *, uint8_t *buffer, int32_t max, int32_t waitMs, int32_t *received)
{
    fake().record(S, "ReadDataTimeout", QStringLiteral("%1 %2").arg(max).arg(waitMs));
    fake().readWaits << waitMs;
    return fake().read(S, buffer, max, received, false, waitMs);
}

int32_t selfTest(void *)
{
    fake().record(PortSet::TSPL, "TSPL_SelfTest");
    return 0;
}

int32_t getSn(void *, uint8_t *buffer32)
{
    fake().record(PortSet::TSPL, "TSPL_GetSN");
    // Fills all 32 bytes with 'S'.
    std::memset(buffer32, 'S', 32); // no terminator: the layer must not run past the 32 bytes
    return 0;
}

template <PortSet S> comm::PortLibraryTable makeTable()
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
    // Only the TSPL table gets the self-test and serial-number entries; the other sets keep the
    // defaults of PortLibraryTable.
    if (S == PortSet::TSPL) {
        t.TSPL_SelfTest = &selfTest;
        t.TSPL_GetSN = &getSn;
    }
    return t;
}

// Indexed by the enum's value, so PortSet's order must be TSPL, CPCL, ESC, the same order
// m_scripts and m_detailed use.
const char *setName(PortSet set)
{
    static const char *names[] = {"TSPL", "CPCL", "ESC"};
    return names[int(set)];
}
} // namespace

FakePortLibrary::FakePortLibrary(Sleep sleep)
{
    g_current = this;
    comm::PrinterLib &lib = comm::PrinterLib::instance();
    // Reset before installing the tables, so no printer object left by an earlier test survives.
    lib.reset();
    for (PortSet s : {PortSet::TSPL, PortSet::CPCL, PortSet::ESC})
        lib.setTable(s, table(s));
    if (sleep == Sleep::Take) {
        m_tookSleep = true;
        // The lambda captures this, so it must be removed before the instance dies; the destructor
        // does that only when m_tookSleep is set, which leaves a Keep caller's own function in
        // place.
        platform::setSleepFunction([this](int ms) {
            sleeps << ms;
            clockMs += ms;
        });
    }
}

FakePortLibrary::~FakePortLibrary()
{
    comm::PrinterLib &lib = comm::PrinterLib::instance();
    lib.reset();
    for (PortSet s : {PortSet::TSPL, PortSet::CPCL, PortSet::ESC})
        lib.setTable(s, comm::PortLibraryTable{});
    if (m_tookSleep)
        platform::setSleepFunction({});
    g_current = nullptr;
}

comm::PortLibraryTable FakePortLibrary::table(PortSet set)
{
    switch (set) {
    case PortSet::TSPL: return makeTable<PortSet::TSPL>();
    case PortSet::CPCL: return makeTable<PortSet::CPCL>();
    case PortSet::ESC: return makeTable<PortSet::ESC>();
    }
    return {};
}

FakePortLibrary *FakePortLibrary::current() { return g_current; }

void FakePortLibrary::createPrinter(PortSet set, const QString &port)
{
    comm::PrinterLib &lib = comm::PrinterLib::instance();
    // After creating the printer the records are cleared, so the creation calls do not show in
    // calls or callsOf; writes and the scripts are kept.
    lib.CreatePrinter(set, QStringLiteral("Spruce"));
    lib.CurrentPort = port;
    clearCalls();
}

void FakePortLibrary::queueAnswer(const QByteArray &bytes, int readyAtMs, int32_t result)
{
    answers.push_back(FakeAnswer{bytes, readyAtMs, result});
}

void FakePortLibrary::clearCalls()
{
    calls.clear();
    for (QStringList &l : m_detailed)
        l.clear();
}

QByteArray FakePortLibrary::allWritten() const
{
    QByteArray all;
    for (const QByteArray &w : writes)
        all += w;
    return all;
}

int FakePortLibrary::unreadAnswers() const
{
    // Counts answers that have been partly read as unread too.
    size_t n = answers.size();
    for (const FakeLibraryScript &s : m_scripts)
        n += s.answers.size();
    return int(n);
}

void FakePortLibrary::record(PortSet set, const char *call, const QString &detail)
{
    calls << QString::fromLatin1(setName(set)) + u':' + QString::fromLatin1(call);
    // A null detail records only the call name; otherwise the name and the detail are joined by
    // one space.
    m_detailed[int(set)] << (detail.isNull() ? QString::fromLatin1(call) : QString::fromLatin1(call) + u' ' + detail);
}

int32_t FakePortLibrary::nextOpenResult(PortSet set)
{
    // The set's own open results are used first, then the shared ones; when both are empty the
    // open succeeds with 0.
    for (std::deque<int32_t> *q : {&m_scripts[int(set)].openResults, &openResults}) {
        if (!q->empty()) {
            const int32_t r = q->front();
            q->pop_front();
            return r;
        }
    }
    return 0;
}

int32_t FakePortLibrary::read(PortSet set, uint8_t *buffer, int32_t max, int32_t *received, bool wholeAnswer,
                              int waitMs)
{
    *received = 0;
    std::deque<FakeAnswer> &own = m_scripts[int(set)].answers;
    std::deque<FakeAnswer> &queue = own.empty() ? answers : own;
    // Nothing is taken while the front answer is not ready: with clockMs 100, waitMs 40 and
    // readyAtMs 150, 150 > 140, so the read gets 0 bytes and the answer stays. A set's own
    // non-empty queue is used even then, and the shared queue is not consulted.
    if (queue.empty() || queue.front().readyAtMs > clockMs + waitMs || max <= 0)
        return 0;
    FakeAnswer &a = queue.front();
    const int32_t n = qMin<int32_t>(max, int32_t(a.bytes.size()));
    if (n > 0)
        std::memcpy(buffer, a.bytes.constData(), size_t(n));
    *received = n + m_scripts[int(set)].overReport;
    // Each partial read of the same answer returns that answer's result code.
    const int32_t result = a.result;
    a.bytes.remove(0, n);
    // ReadData keeps the rest: a 10-byte answer read with max 4 delivers 4 bytes and leaves 6. An
    // answer whose bytes are empty is removed by its first read.
    if (a.bytes.isEmpty() || wholeAnswer)
        queue.pop_front();
    return result;
}

} // namespace lu::test
