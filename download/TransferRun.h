#pragma once
// One block transfer on two worker threads, as the download windows and the CLI run it: the transfer worker sends
// the packets and then runs the completion step (or closes the port after a failure or a cancel), the progress
// worker reports the count of packets sent every 20 ms. Every effect meant for the window (progress, list rows,
// labels, boxes, the button caption) is handed to the context object's thread and carried out there in the order
// the workers produced it; a context that is gone by then receives nothing. The workers never wait for the user.
//
// The run holds the tool's one transfer (TransferState::tryAcquire) from start() until both workers have ended;
// it then deletes itself.
#include "download/BlockTransfer.h"

#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>

class QThread;

namespace lu::download {

class TransferRun : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // Transfer worker, after the last acknowledgement and the completion wait: the completion step's port
        // work; window effects go through post().
        std::function<void(TransferRun &run)> complete;
        // Transfer worker: closes the port after a failure (pictures: the held port) and after a cancel.
        std::function<void()> closeAfterFailure;
        std::function<void()> closeAfterCancel;
        // Fonts set the cancel flag before the failure box goes out; pictures after the box and the close.
        bool cancelBeforeReport = false;

        // Context thread.
        std::function<void(int sentUnits)> progress;
        std::function<void(const QString &failureKey)> failed; // shows the box
        std::function<void(BlockTransfer::Outcome)> finished;  // last effect, after both workers ended
    };

    // Starts the workers for TransferState::instance() (payload and block count set, cancel flag 0): the progress
    // worker first, then the transfer worker. The run must already hold the transfer (tryAcquire by the caller);
    // it gives it back at its end.
    static TransferRun *start(QObject *context, const BlockTransfer &engine, Hooks hooks);

    // Hands an effect to the context's thread (any thread may call it).
    void post(std::function<void()> effect);

private:
    TransferRun(QObject *context, const BlockTransfer &engine, Hooks hooks);
    void runTransfer();
    void runProgress();
    void threadEnded();

    QPointer<QObject> m_context;
    BlockTransfer m_engine;
    Hooks m_hooks;
    QThread *m_transferThread = nullptr;
    QThread *m_progressThread = nullptr;
    int m_ended = 0;
    BlockTransfer::Outcome m_outcome = BlockTransfer::Outcome::Failed; // written by the transfer worker
};

} // namespace lu::download
