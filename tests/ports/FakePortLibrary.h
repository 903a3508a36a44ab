#pragma once
// A scripted stand-in for the three port libraries: every call is recorded per library, open results and read
// chunks come from a script.
#include "comm/PortLibrary.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>

namespace lu::test {

struct FakePortScript {
    QStringList calls;                 // "PortOpen COM1,BAUDRATE_9600", "PortClose", "ReadData 56" …
    std::deque<int32_t> openResults;   // PortOpen answers in turn; 0 when the queue is empty
    std::deque<QByteArray> readChunks; // ReadData answers in turn; nothing when the queue is empty
    int32_t readResult = 0;
    int32_t overReport = 0;            // ReadData claims this many bytes more than it delivered
};

// The script of one library (index of lu::comm::PortSet).
FakePortScript &fakeScript(comm::PortSet set);
void resetFakeScripts();
// A table whose entry points act on the script of `set`; the handle it creates is the script's address.
comm::PortLibraryTable fakeTable(comm::PortSet set);

} // namespace lu::test
