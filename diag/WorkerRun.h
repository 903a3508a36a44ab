#pragma once
// One piece of printer work on a worker thread, its result handed to the window's thread when it is done, so that
// the waits on the wire never stop a window from painting. The window owns the run and waits for it before it goes.
#include <QObject>
#include <QPointer>
#include <QThread>
#include <functional>
#include <memory>

namespace lu::diag {

class WorkerRun {
public:
    WorkerRun() = default;
    ~WorkerRun()
    {
        wait();
        delete m_thread; // its done() can no longer come: the window is going
    }
    WorkerRun(const WorkerRun &) = delete;
    WorkerRun &operator=(const WorkerRun &) = delete;

    // Runs work on a new thread; done(result) runs on context's thread afterwards (not when context is gone).
    template <typename T>
    void start(QObject *context, std::function<T()> work, std::function<void(const T &)> done)
    {
        wait();
        auto result = std::make_shared<T>();
        m_thread = QThread::create([work, result] { *result = work(); });
        QObject::connect(m_thread, &QThread::finished, context, [this, result, done, thread = m_thread] {
            if (m_thread == thread)
                m_thread = nullptr;
            thread->deleteLater();
            done(*result);
        });
        m_thread->start();
    }

    bool isRunning() const { return m_thread && m_thread->isRunning(); }
    // Blocks until the work has ended (its done() still comes through the event loop).
    void wait()
    {
        if (m_thread)
            m_thread->wait();
    }

private:
    QThread *m_thread = nullptr;
};

} // namespace lu::diag
