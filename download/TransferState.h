#pragma once
// The one download transfer state of the whole tool, shared by the picture and font download windows, the CLI and
// their workers. Counters and the cancel flag are atomic: the window's thread writes the cancel flag, the transfer
// worker writes the counters, the progress worker only reads.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>

namespace lu::download {

class TransferState {
public:
    static TransferState &instance();

    QString chosenFileName;             // the chosen file's name without folder
    std::atomic<qint64> freeBytes{0};   // last free-capacity answer of any download window; 0 until one came
    QByteArray payload;                 // the bytes to send
    int32_t payloadSize() const { return static_cast<int32_t>(payload.size()); }
    int blockSize = 1024;
    int progressUnit = 1;               // kilobytes per block, for the display
    std::atomic<int> blockCount{0};
    std::atomic<int> blocksSent{0};
    std::atomic<int> cancelFlag{0};     // 0 while a transfer may run; -1 stops it

    // Blocks sent 0, block size 1024, progress unit 1.
    void reset();
    bool cancelled() const { return cancelFlag.load() != 0; }
    void cancel() { cancelFlag.store(-1); }

    // One block transfer at a time in the whole tool: a start takes the transfer, its end gives it back.
    bool tryAcquire();
    void release();
    bool busy() const { return m_busy.load(); }

private:
    TransferState() = default;
    std::atomic<bool> m_busy{false};
};

} // namespace lu::download
