#pragma once
#include "sim/FaultSet.h"
#include "sim/FirmwareHandler.h"
#include "sim/KeyValueHandler.h"
#include "sim/PrinterState.h"
#include "sim/QueryHandler.h"
#include "sim/RfidHandler.h"
#include "sim/ScannerHandler.h"
#include "sim/SimOptions.h"
#include "sim/TransferHandler.h"

#include <QList>
#include <QObject>
#include <memory>

namespace lu::sim {

class Link;
class TcpTransport;
class Recorder;
class Session;
struct Exchange;

// One simulated printer: its state, its transports, the handlers of each command family, the record and the
// state file. Every connection (Session) hands its bytes to consume(); everything runs on the main thread.
class Printer : public QObject {
    Q_OBJECT
public:
    Printer(PrinterConfig config, PrinterState state, QObject *parent = nullptr);
    ~Printer() override;

    // Opens the record and the transports; lines gets one "LISTEN addr:port" or "PTY path" per transport.
    bool start(QStringList *lines, QString *error);

    PrinterState &state() { return m_state; }
    TransferHandler &transfer() { return m_transfer; }
    FirmwareHandler &firmware() { return m_firmware; }
    RfidHandler &rfid() { return m_rfid; }
    ScannerHandler &scanner() { return m_scanner; }
    const PrinterConfig &config() const { return m_config; }

    // Session side.
    // Takes the frame at the front of buf (the session's unread bytes, read in place); the count taken, 0 to wait.
    int consume(Session *session, QByteArrayView buf, bool flush);
    void flushJob(Session *session, const QString &reason);
    void recordOut(Session *session, const QJsonObject &record, const QByteArray &bytes);
    void recordDropped(Session *session, const QJsonObject &record, const QByteArray &bytes);
    void sessionClosed(Session *session);

    // Handler side.
    Exchange newExchange(Session *session, const QByteArray &bytes);
    // Applies the faults, records the frame, rewrites the state file and sends (or withholds) the answer.
    void finish(Exchange &ex);
    // A line in the record that is no frame: a finished transfer, an aborted package, a stored file.
    void note(Session *session, const QString &event, QJsonObject fields);
    // A text answer as the printer sends it: the characters, then a NUL byte unless --text-end none.
    QByteArray textAnswer(const QString &text) const;
    // The state file: marked changed after every exchange and written once the current read is handled, and
    // always before an answer goes out, so that whoever has the answer finds the exchange in the state.
    void markStateChanged();
    void writeStateIfChanged();
    void writeStateNow();
    // Writes a stored file or the update image to --files-dir, when given.
    void exportFile(const QString &name, const QByteArray &data, bool append = false);
    // The printer restarts into its update mode: after the current frame every connection is dropped and the
    // TCP listeners refuse connections for --ota-reopen-ms (nothing happens when it is 0).
    void restartForUpdate();
    // Ends every connection's pending job and a font library in progress, and writes the state (at exit).
    void shutdown();
    void recordJob(Session *session, const QJsonObject &job, const QByteArray &bytes);

    // A new connection on a link (the transports call it; tests attach links of their own).
    void addLink(Link *link);

private:
    void updatePendingJobs();
    void abortTransferIfAny(Session *session, const QString &reason);
    int handleFrame(Session *session, QByteArrayView buf, bool flush);

    PrinterConfig m_config;
    PrinterState m_state;
    FaultSet m_faults;
    std::shared_ptr<Recorder> m_recorder;
    QList<Session *> m_sessions;
    QList<TcpTransport *> m_tcp;
    int m_nextSession = 1;
    quint32 m_exchangeSeq = 0;
    bool m_stateDirty = false;
    bool m_flushScheduled = false;

    KeyValueHandler m_keyValue;
    QueryHandler m_query;
    TransferHandler m_transfer;
    FirmwareHandler m_firmware;
    RfidHandler m_rfid;
    ScannerHandler m_scanner;
};

} // namespace lu::sim
