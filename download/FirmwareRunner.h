#pragma once
// Runs one firmware download on a worker thread so that the window keeps painting through the waits on the
// wire; progress, the waiting state and the outcome reach the window in order, on its own thread.
#include "download/FirmwareOutcome.h"

#include <QObject>
#include <functional>
#include <memory>

class QThread;

namespace lu::download {

class FirmwareRunner : public QObject {
    Q_OBJECT
public:
    using Job = std::function<FirmwareOutcome(const StopFlag &stop, const FirmwareObserver &observer)>;

    explicit FirmwareRunner(QObject *parent = nullptr);
    ~FirmwareRunner() override; // stops a running download and waits for it

    void start(Job job);
    bool isRunning() const { return m_thread != nullptr; }
    // Asks the download to stop between steps; finished() follows with the outcome (Stopped).
    void requestStop();
    // Asks it to stop and waits until it has (the window is closing); finished() is not sent.
    void stopAndWait();

Q_SIGNALS:
    void progress(qint64 done, qint64 maximum, const QString &label);
    void waiting(bool on);
    void finished(const lu::download::FirmwareOutcome &outcome);

private:
    QThread *m_thread = nullptr;
    std::shared_ptr<StopFlag> m_stop;
};

} // namespace lu::download
