#pragma once
#include "sim/Link.h"

class QSocketNotifier;

namespace lu::sim {

// A pseudo terminal: the tool opens its slave side like a serial port. The simulator keeps its own descriptor
// of the slave open (raw mode, no echo) so that the tool closing and reopening the port loses nothing and the
// master never sees a hang-up; the whole life of the pty is one Link.
class PtyTransport : public Link {
    Q_OBJECT
public:
    explicit PtyTransport(QObject *parent = nullptr);
    ~PtyTransport() override;
    bool open(QString *error);
    QString slavePath() const { return m_slavePath; }

    void send(const QByteArray &bytes) override;
    void drop() override;
    QString describe() const override;
    bool persistent() const override { return true; }

private:
    void readMaster();
    int m_master = -1;
    int m_slaveKeeper = -1;
    QString m_slavePath;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace lu::sim
