#pragma once
// The package download of the package window and of `firmware package`: do "dfu", then every section's
// 76-byte header (answered with one status byte) and its data in chunks of 1024 bytes (no answers), then the
// final status byte. Runs on any thread; shows no boxes itself except those of the do "dfu" sender in begin().
#include "download/FirmwareOutcome.h"
#include "download/FirmwarePackage.h"

namespace lu::download {

// The text of a package status code: 1 to 6 their keys, larger codes a text with the number.
QString packageStatusText(int code);

class FirmwarePackageDownload {
public:
    // Pauses of the protocol.
    static constexpr int kStepPauseMs = 10;       // between two steps
    static constexpr int kHeaderAnswerPauseMs = 100;
    static constexpr int kHeaderReadTries = 5;
    static constexpr int kHeaderReadPauseMs = 150;
    static constexpr int kFinalReads = 101;
    static constexpr int kFinalReadPauseMs = 1000;

    explicit FirmwarePackageDownload(FirmwarePackage package) : m_package(std::move(package)) {}

    // Start: refuses a package that cannot be sent, sends do "dfu" (its own port handling and boxes) and opens
    // the TSPL port. Result Success means the port is open and run() may follow; on the GUI thread in a window.
    FirmwareOutcome begin();
    // Headers and data, then the final status. The port is closed at the end, whatever the outcome. A stop
    // request ends the transfer between steps and, during the final wait, between reads.
    FirmwareOutcome run(const StopFlag &stop, const FirmwareObserver &observer);

    int packetTotal() const { return m_package.packetTotal; }
    const FirmwarePackage &package() const { return m_package; }

private:
    FirmwareOutcome finish(const StopFlag &stop, const FirmwareObserver &observer);
    void report(const FirmwareObserver &observer) const;

    FirmwarePackage m_package;
    int m_sent = 0;
};

} // namespace lu::download
