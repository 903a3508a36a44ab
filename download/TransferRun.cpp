/*
 * Runs one block transfer on two QThreads and funnels their window effects through queued calls on
 * the context's thread. start() moves the run onto that thread, so post() and threadEnded()
 * execute there. The progress worker polls the shared counters, and the transfer worker sends the
 * packets and then branches on the outcome. When both threads have ended, threadEnded frees them,
 * releases the tool's transfer, reports the outcome and deletes the run.
 */
#include "download/TransferRun.h"

#include "platform/Sleep.h"

#include <QThread>

namespace lu::download {

TransferRun::TransferRun(QObject *context, const BlockTransfer &engine, Hooks hooks)
    : m_context(context), m_engine(engine), m_hooks(std::move(hooks))
{
}

TransferRun *TransferRun::start(QObject *context, const BlockTransfer &engine, Hooks hooks)
{
    auto *run = new TransferRun(context, engine, std::move(hooks));
    if (context)
        run->moveToThread(context->thread());
    run->m_progressThread = QThread::create([run] { run->runProgress(); });
    run->m_transferThread = QThread::create([run] { run->runTransfer(); });
    // The queued connection makes threadEnded run on the run's thread, not on the ending worker.
    for (QThread *t : {run->m_progressThread, run->m_transferThread})
        QObject::connect(t, &QThread::finished, run, &TransferRun::threadEnded, Qt::QueuedConnection);
    run->m_progressThread->start();
    run->m_transferThread->start();
    return run;
}

void TransferRun::post(std::function<void()> effect)
{
    // The run lives until both workers have ended and their last effects are through, so `this` is safe here;
    // the context is checked on its own thread, where it cannot vanish during the call.
    QMetaObject::invokeMethod(
        this,
        [this, effect = std::move(effect)] {
            if (m_context)
                effect();
        },
        Qt::QueuedConnection);
}

void TransferRun::runProgress()
{
    TransferState &state = TransferState::instance();
    const int unit = state.progressUnit;
    // Reports every 20 ms until all blocks are sent. With unit 1 and 37 blocks sent, 37 is
    // reported. A cancel returns without the final report that follows the loop.
    while (state.blocksSent.load() < state.blockCount.load()) {
        if (state.cancelled())
            return;
        const int sent = state.blocksSent.load() * unit;
        if (m_hooks.progress)
            post([this, sent] { m_hooks.progress(sent); });
        QThread::msleep(20);
    }
    const int sent = state.blocksSent.load() * unit;
    if (m_hooks.progress)
        post([this, sent] { m_hooks.progress(sent); });
}

void TransferRun::runTransfer()
{
    TransferState &state = TransferState::instance();
    const BlockTransfer::Result result = m_engine.sendPackets(state);
    switch (result.outcome) {
    case BlockTransfer::Outcome::Completed:
        // The complete hook runs here on the transfer worker, after the completion wait.
        platform::sleepMs(m_engine.options().completionWaitMs);
        if (m_hooks.complete)
            m_hooks.complete(*this);
        break;
    case BlockTransfer::Outcome::Cancelled:
        if (m_hooks.closeAfterCancel)
            m_hooks.closeAfterCancel();
        break;
    case BlockTransfer::Outcome::Failed: {
        // Either way the flag ends up set, which stops the progress worker; otherwise it would
        // keep polling because the sent count stays below the block count.
        if (m_hooks.cancelBeforeReport)
            state.cancel();
        const QString key = result.failureKey;
        if (m_hooks.failed)
            post([this, key] { m_hooks.failed(key); });
        if (m_hooks.closeAfterFailure)
            m_hooks.closeAfterFailure();
        // The flag also ends the progress worker.
        state.cancel();
        break;
    }
    }
    m_outcome = result.outcome;
}

void TransferRun::threadEnded()
{
    // Each worker's end calls this once; the first call returns, and the second does the cleanup.
    if (++m_ended < 2)
        return;
    // Waiting ensures both threads have fully returned before their QThread objects are deleted.
    m_progressThread->wait();
    m_transferThread->wait();
    delete m_progressThread;
    delete m_transferThread;
    m_progressThread = m_transferThread = nullptr;
    TransferState::instance().release();
    // The last effect: the tool's transfer is free again when it runs.
    if (m_hooks.finished && m_context)
        m_hooks.finished(m_outcome);
    // deleteLater because the run is inside one of its own slots.
    deleteLater();
}

} // namespace lu::download
