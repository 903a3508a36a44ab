#pragma once
// What the CLI's download commands share: the storage option and the file choice of the font and picture
// commands, Ctrl+C as a cancel between packets, the progress bar on stderr, and the wait for a block transfer
// download to end.
#include "download/BlockTransfer.h"
#include "download/PictureStorage.h"
#include "download/TransferState.h"

#include <QEventLoop>
#include <QJsonObject>
#include <QObject>
#include <atomic>
#include <cstdio>

namespace lu::cli {

struct CommandContext;

// --storage R or E (E when absent); anything else is a usage error.
download::Storage storageOption(const CommandContext &ctx);
QString storageLetter(download::Storage s);
// The download windows' file choice: the name rules, then a file that exists. False after the error.
bool fileAccepted(const CommandContext &ctx, const QString &path);
// "used" and "free" of a result, when both capacities answered.
void insertSpace(QJsonObject &result, const download::StorageSpace &space);

// While it lives, Ctrl+C marks the command interrupted and asks the running download to stop; the previous
// handler comes back afterwards.
class TransferInterruptGuard {
public:
    // Ctrl+C sets the tool's transfer cancel flag: the transfer worker stops before its next packet and closes
    // the port.
    TransferInterruptGuard();
    // Ctrl+C raises stop instead (cleared here): the firmware downloads check it between two steps.
    explicit TransferInterruptGuard(std::atomic_bool &stop);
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

// True when the command draws a progress bar: stderr is a terminal and the output is not JSON.
bool wantsProgressBar(const CommandContext &ctx);

// Runs a prepared block transfer download (font or picture) to its end, under a TransferInterruptGuard: the bar
// when asked for, a Ctrl+C that came during the start sequence cancels at once, then the wait until the tool's
// transfer is free again. sinks: the caller's own sinks (listing, space); the progress, success and end sinks are
// set here. start: the download's start(context, storage, sinks). True when the download succeeded.
template <class Sinks, class Start>
bool runBlockDownload(bool bar, int blockCount, Sinks sinks, Start start)
{
    bool succeeded = false;
    QObject context;
    QEventLoop loop;
    const int total = blockCount * download::TransferState::instance().progressUnit;
    if (bar)
        sinks.progress = [total](int sent) { drawTransferProgress(sent, total); };
    sinks.succeeded = [&succeeded] { succeeded = true; };
    sinks.finished = [&loop](download::BlockTransfer::Outcome) { loop.quit(); };
    start(&context, std::move(sinks));
    if (TransferInterruptGuard::interrupted())
        download::TransferState::instance().cancel();
    loop.exec();
    if (bar)
        std::fprintf(stderr, "\n");
    return succeeded;
}

} // namespace lu::cli
