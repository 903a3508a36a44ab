/*
 * Runs a job on a QThread built from a lambda and hands its outcome back through the finished
 * signal. The worker's progress and waiting calls are re-posted to this object, so they run on its
 * thread. The stop flag and the outcome live in shared pointers held by both the worker lambda and
 * the GUI side.
 */
#include "download/FirmwareRunner.h"

#include <QThread>

namespace lu::download {

FirmwareRunner::FirmwareRunner(QObject *parent) : QObject(parent) {}

FirmwareRunner::~FirmwareRunner() { stopAndWait(); }

void FirmwareRunner::start(Job job)
{
    if (m_thread)
        return;
    // A new flag is made for each run, so a stop left set by the last run does not stop this one.
    m_stop = std::make_shared<StopFlag>(false);
    auto outcome = std::make_shared<FirmwareOutcome>();
    FirmwareObserver observer;
    // Queued to this object: delivered on the window's thread, in the order they were sent.
    observer.progress = [this](qint64 done, qint64 maximum, const QString &label) {
        QMetaObject::invokeMethod(
            this, [this, done, maximum, label] { Q_EMIT progress(done, maximum, label); }, Qt::QueuedConnection);
    };
    observer.waiting = [this](bool on) {
        QMetaObject::invokeMethod(this, [this, on] { Q_EMIT waiting(on); }, Qt::QueuedConnection);
    };
    std::shared_ptr<StopFlag> stop = m_stop;
    m_thread = QThread::create([job = std::move(job), stop, observer, outcome] { *outcome = job(*stop, observer); });
    QThread *thread = m_thread;
    // stopAndWait clears m_thread and deletes the thread itself. When m_thread no longer matches,
    // this handler emits nothing and deletes nothing.
    connect(thread, &QThread::finished, this, [this, thread, outcome] {
        if (m_thread != thread)
            return;
        m_thread = nullptr;
        thread->deleteLater();
        Q_EMIT finished(*outcome);
    });
    thread->start();
}

void FirmwareRunner::requestStop()
{
    if (m_stop)
        *m_stop = true;
}

void FirmwareRunner::stopAndWait()
{
    if (!m_thread)
        return;
    requestStop();
    QThread *thread = m_thread;
    m_thread = nullptr;
    thread->wait();
    delete thread;
}

} // namespace lu::download
