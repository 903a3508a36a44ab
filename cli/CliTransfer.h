#pragma once
// What the CLI's download commands share: Ctrl+C as a cancel between packets, and a progress bar on stderr.
namespace lu::cli {

// While it lives, Ctrl+C sets the tool's transfer cancel flag (the transfer worker stops before its next packet
// and closes the port) and marks the command interrupted; the previous handler comes back afterwards.
class TransferInterruptGuard {
public:
    TransferInterruptGuard();
    ~TransferInterruptGuard();
    TransferInterruptGuard(const TransferInterruptGuard &) = delete;
    TransferInterruptGuard &operator=(const TransferInterruptGuard &) = delete;

    static bool interrupted();

private:
    struct Saved;
    Saved *m_saved;
};

// "[#####     ] 12/30 KB", redrawn in place on stderr (call only when stderr is a terminal).
void drawTransferProgress(int sent, int total);

} // namespace lu::cli
