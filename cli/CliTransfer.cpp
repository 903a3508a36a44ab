/*
 * Carries what the download commands share for Ctrl+C and progress. A TransferInterruptGuard
 * installs onTransferInterrupt for SIGINT while it lives and puts the previous handler back when
 * it ends. The handler sets a file-wide flag and the transfer cancel flag, and interrupted() reads
 * the file-wide flag afterwards, even after the guard is gone. drawTransferProgress only writes to
 * stderr and does not touch that state.
 */
#include "cli/CliTransfer.h"

#include "download/TransferState.h"

#include <QByteArray>

#include <csignal>
#include <cstdio>

namespace lu::cli {

namespace {
// volatile sig_atomic_t is the type a signal handler may write and normal code then read.
volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void onTransferInterrupt(int)
{
    g_interrupted = 1;
    download::TransferState::instance().cancelFlag.store(-1);
}
} // namespace

// Saved keeps struct sigaction out of the header; the guard owns it and deletes it in its
// destructor.
struct TransferInterruptGuard::Saved {
    struct sigaction previous = {};
};

TransferInterruptGuard::TransferInterruptGuard() : m_saved(new Saved)
{
    // Cleared on each new guard, so a Ctrl+C during an earlier command does not mark this one
    // interrupted.
    g_interrupted = 0;
    struct sigaction sa = {};
    sa.sa_handler = onTransferInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &m_saved->previous);
}

TransferInterruptGuard::~TransferInterruptGuard()
{
    sigaction(SIGINT, &m_saved->previous, nullptr);
    delete m_saved;
}

bool TransferInterruptGuard::interrupted() { return g_interrupted != 0; }

void drawTransferProgress(int sent, int total)
{
    constexpr int kWidth = 30;
    // For sent 12 and total 30: 12*30/30 = 12 '#' and 18 blanks. qBound keeps the bar within 0 to
    // 30 when sent is beyond total, and a total of 0 or less draws a full bar.
    const int filled = total > 0 ? qBound(0, sent * kWidth / total, kWidth) : kWidth;
    std::fprintf(stderr, "\r[%s%s] %d/%d KB", QByteArray(filled, '#').constData(),
                 QByteArray(kWidth - filled, ' ').constData(), sent, total);
    std::fflush(stderr);
}

} // namespace lu::cli
