#pragma once
#include "sim/JobAssembler.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QTimer>

namespace lu::sim {

class Link;
class Printer;

// One connection of the tool to a printer: the bytes not yet taken as frames, the print job being assembled,
// and the answers waiting for their time (late answers keep their order).
class Session : public QObject {
    Q_OBJECT
public:
    Session(Link *link, Printer *printer, int id, int stallMs, int jobIdleMs);
    ~Session() override;

    int id() const { return m_id; }
    bool isOpen() const { return m_open; }
    Link *link() const { return m_link; }
    JobAssembler &jobs() { return m_jobs; }

    // Queues an answer; record is written to the record when the bytes go out.
    void sendAnswer(const QByteArray &bytes, int delayMs, const QJsonObject &record);
    // Drops the connection once everything queued so far has gone out (now when nothing is queued).
    void dropAfterQueued();
    void dropNow();
    // Whether the tool has sent bytes that are not yet taken as frames.
    bool hasPendingInput() const { return m_inPos < m_in.size(); }

private:
    struct Pending {
        qint64 due = 0;
        QByteArray bytes;
        QJsonObject record;
        bool drop = false;
    };
    void onReceived(const QByteArray &bytes);
    void process(bool flush);
    void pump();
    void onClosed();

    Link *m_link;
    Printer *m_printer;
    int m_id;
    bool m_open = true;
    // Bytes received and not yet taken as frames: m_in from m_inPos on. Frames are taken from the front by moving
    // m_inPos; the taken bytes are dropped only when they are the larger part, so no chunk copies the whole buffer.
    QByteArray m_in;
    qsizetype m_inPos = 0;
    JobAssembler m_jobs;
    QTimer m_stall;
    QTimer m_jobIdle;
    QTimer m_outTimer;
    QElapsedTimer m_clock;
    QList<Pending> m_out;
    bool m_processing = false;
};

} // namespace lu::sim
