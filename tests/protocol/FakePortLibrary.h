#pragma once
// A scripted stand-in for the three port libraries: records every call and every written frame, answers reads
// from a queue of answers, each of which can be made to arrive late (measured on a clock that the test's sleep
// function advances).
#include "comm/PortLibrary.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>

namespace lu::test {

struct FakeAnswer {
    QByteArray bytes;
    int readyAtMs = 0;     // the answer is there once the clock reaches this
    int32_t result = 0;    // result code of the read that takes it
};

class FakePortLibrary {
public:
    FakePortLibrary();  // installs itself into the port layer (all three sets), resets it, and takes the sleep
    ~FakePortLibrary(); // restores empty tables

    // Creates the printer object of a set (through the port layer) and sets the current port.
    void createPrinter(comm::PortSet set, const QString &port = QStringLiteral("USB"));

    void queueAnswer(const QByteArray &bytes, int readyAtMs = 0, int32_t result = 0);
    void queueOpenResult(int32_t result) { openResults.push_back(result); }

    // Recorded traffic.
    QStringList calls;                 // "TSPL:PortOpen", "ESC:WriteData", ...
    QList<QByteArray> writes;          // every WriteData payload, in order
    QList<comm::PortSet> writeSets;    // the set of each write
    QList<int> sleeps;                 // pauses asked for
    QList<int> readWaits;              // the first-byte waits asked of ReadDataTimeout
    int clockMs = 0;

    // Script.
    std::deque<FakeAnswer> answers;
    std::deque<int32_t> openResults;   // PortOpen results in order (0 when empty)
    int32_t writeResult = 0;
    int failWriteNumber = -1;          // the n-th write (0-based) fails with writeResult -1
    int32_t createResult = 0;

    QByteArray allWritten() const;
    int count(const QString &call) const { return int(calls.count(call)); }

    static FakePortLibrary *current;
};

} // namespace lu::test
