#pragma once
// The scan test of T_frmScanTest: the scanner trigger, the cycles that wait for a scan, and the TSPL label that
// prints the scanned lines back. The window runs one cycle per timer step; the CLI runs the cycles in a row.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>

namespace lu::diag {

constexpr int kScanMaxWidthMm = 108;
constexpr int kScanCycles = 10;        // cycles of one test before it gives up
constexpr int kScanCyclePauseMs = 100; // the timer between two cycles
constexpr int kScanReadTries = 10;     // reads of one cycle, each after a 100 ms wait
constexpr int kScanReadPauseMs = 100;
constexpr int kScanReadMax = 128;

// The information text when a test ends without a scan.
QString noScanText();

// Empty when the width text may start a test; otherwise the error box text ("打印宽度输入非法", or
// "打印宽度不能超过108mm").
QString scanWidthProblem(const QString &widthText);

// do "scan_trigger" in the key/value framing (26 bytes).
QByteArray scanTrigger();

// The scanned text from the answer's bytes: the non-NUL bytes as characters, split at every CR LF (and at a lone
// CR or LF, which would end a command line inside the label).
QStringList scannedLines(const QByteArray &answer);
// CLS, SIZE with the two texts as typed, one TEXT line per scanned line (10 + 40 × i down; a double quote in the
// scanned text written \["] so that it stays inside the string), PRINT 1; every line ends with CR LF.
QByteArray scanLabelJob(const QString &widthText, const QString &heightText, const QStringList &lines);

struct ScanCycleResult {
    bool scanned = false;
    QStringList lines;
    QByteArray job;
};

// One cycle: open the port on the TSPL set, write the trigger, up to 10 reads of at most 128 bytes 100 ms apart until
// something arrives; when it does, print the label of the scan. The port is closed at the end of the cycle.
// Shows no box; runs on any thread. A set *cancel ends the reads early (the window closing); the port is closed.
ScanCycleResult runScanCycle(const QString &widthText, const QString &heightText,
                             const std::atomic<bool> *cancel = nullptr);

} // namespace lu::diag
