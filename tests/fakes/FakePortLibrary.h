#pragma once
// One scripted stand-in for the three port libraries (libTSPL_SDK.so, libCPCL_SDK.so, libESC_SDK.so), for every
// test that drives the port layer without a printer: the port layer's own tests, the protocol and query tests, the
// printer functions, and the fuzz target of the answer readers.
//
// While an instance lives, its entry points are the port layer's three libraries (PrinterLib::setTable), and,
// unless told to keep it, it is the sleep function: a pause is recorded and advances a clock instead of waiting.
// Everything the layer calls is recorded; what the libraries answer comes from a script.
//
//   FakePortLibrary fake;
//   fake.createPrinter(PortSet::TSPL, "NET,10.0.0.9");
//   fake.queueAnswer("tsc", 0);                  // the next read (on any library) gets these bytes
//   ... code under test ...
//   QCOMPARE(fake.writes, QList<QByteArray>{...});
//   QCOMPARE(fake.calls, (QStringList{"TSPL:WriteData", "TSPL:ReadDataEOF"}));
//   QCOMPARE(fake.callsOf(PortSet::TSPL), (QStringList{"WriteData ...", "ReadDataEOF 512 0"}));
#include "comm/PortLibrary.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <deque>

namespace lu::test {

// One answer of the printer: what a read gets once the fake's clock has reached readyAtMs.
struct FakeAnswer {
    QByteArray bytes;
    int readyAtMs = 0;  // the answer is there once the clock reaches this
    int32_t result = 0; // result code of the read that takes it
};

// What one library answers before the shared script is asked.
struct FakeLibraryScript {
    std::deque<int32_t> openResults;
    std::deque<FakeAnswer> answers;
    int32_t overReport = 0; // ReadData and ReadDataEOF claim this many bytes more than they delivered
};

class FakePortLibrary {
public:
    enum class Sleep { Take, Keep }; // Keep: the sleep function stays as it is (a TestProgramFolder's recorder)

    explicit FakePortLibrary(Sleep sleep = Sleep::Take); // installs itself into the port layer and resets it
    ~FakePortLibrary();                                  // empty tables, the layer reset, the sleep restored
    FakePortLibrary(const FakePortLibrary &) = delete;
    FakePortLibrary &operator=(const FakePortLibrary &) = delete;

    // The entry points of one library, acting on the living instance (tests that build tables of their own).
    static comm::PortLibraryTable table(comm::PortSet set);
    static FakePortLibrary *current();

    // Creates the printer object of a set through the port layer, sets the current port, clears the records.
    void createPrinter(comm::PortSet set, const QString &port = QStringLiteral("USB"));

    // Script. Reads take the answer at the front: ReadData as many bytes as asked (the rest stays for the next
    // read), ReadDataEOF as many as asked and the rest of that answer is dropped. A library's own queue comes
    // first; the shared queue serves every library. Nothing queued: a read gets nothing and result 0; an open 0.
    void queueAnswer(const QByteArray &bytes, int readyAtMs = 0, int32_t result = 0);
    void queueOpenResult(int32_t result) { openResults.push_back(result); }
    FakeLibraryScript &script(comm::PortSet set) { return m_scripts[int(set)]; }
    std::deque<FakeAnswer> answers;  // shared
    std::deque<int32_t> openResults; // shared
    int32_t writeResult = 0;
    int failWriteNumber = -1;        // the n-th write (0-based) fails with -1
    int32_t createResult = 0;        // PrinterCreator's result; no object unless 0

    // Recorded traffic.
    QStringList calls;              // every library, names only: "TSPL:PortOpen", "ESC:WriteData", ...
    QStringList callsOf(comm::PortSet set) const { return m_detailed[int(set)]; } // "PortOpen USB", "ReadData 56"
    void clearCalls();              // both records
    QList<QByteArray> writes;       // every WriteData payload, in order
    QList<comm::PortSet> writeSets; // the set of each write
    QList<int> sleeps;              // pauses asked for (Sleep::Take)
    QList<int> readWaits;           // the first-byte waits asked of ReadDataTimeout
    int clockMs = 0;

    QByteArray allWritten() const;
    int count(const QString &call) const { return int(calls.count(call)); }
    // Answers still waiting (shared and per library): what nobody read.
    int unreadAnswers() const;

    // Entry point side (used by the tables).
    void record(comm::PortSet set, const char *call, const QString &detail = QString());
    int32_t nextOpenResult(comm::PortSet set);
    // waitMs: how long past the clock an answer may still arrive for this read (the short read's wait).
    int32_t read(comm::PortSet set, uint8_t *buffer, int32_t max, int32_t *received, bool wholeAnswer,
                 int waitMs = 0);

private:
    std::array<FakeLibraryScript, 3> m_scripts;
    std::array<QStringList, 3> m_detailed;
    bool m_tookSleep = false;
};

} // namespace lu::test
