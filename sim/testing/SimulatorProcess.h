#pragma once
// Test-side handle on the printer simulator (labelprinter-sim) for end-to-end tests.
//
// Typical use in a Qt Test:
//
//     lu::sim::SimulatorProcess sim;
//     QVERIFY2(sim.start("Pine P200", {"--catalog", fixtureDir, "--fault", "getval:ppl=none"}),
//              qPrintable(sim.errorString()));
//     // Point the tool at sim.descriptor() ("NET,127.0.0.1:40123"), run the function under test, then:
//     QVERIFY(sim.waitForRecord([](const QJsonObject &r) {
//         return r["dir"] == "in" && r["kind"] == "do" && r["key"] == "factory_default"; }));
//     QCOMPARE(sim.state()["values"].toObject()["density"].toString(), "8");
//
// The simulator runs as a child process with its own record (JSON lines) and state file (JSON) in a temporary
// folder; both are written before any answer goes out, so after the tool has read an answer, records() and
// state() already show the exchange. Exchanges without an answer (setval, print jobs) need waitForRecord() or
// waitForState(). Run `labelprinter-sim --help` for every option, the record fields and the fault syntax.
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace lu::sim {

class SimulatorProcess {
public:
    enum class Transport {
        Tcp, // --listen 127.0.0.1:0; the tool's descriptor is "NET,127.0.0.1:<port>"
        Pty, // --pty; the tool opens the slave path like a serial port (raw 8N1)
    };

    SimulatorProcess();
    ~SimulatorProcess(); // stops the simulator
    SimulatorProcess(const SimulatorProcess &) = delete;
    SimulatorProcess &operator=(const SimulatorProcess &) = delete;

    // Starts <program folder>/labelprinter-sim for one printer of the given model with the transport, a record
    // and a state file, and the extra arguments (any option of --help, e.g. {"--catalog", dir, "--lang", "ZPL"}).
    // An empty model starts a printer without a profile (TSPL, 203 dpi). Waits up to timeoutMs for the
    // "LISTEN"/"PTY" line; false when the simulator did not start (see errorString()).
    bool start(const QString &model, const QStringList &extraArgs = {}, Transport transport = Transport::Tcp,
               int timeoutMs = 10000);
    void stop(); // ends the simulator (SIGTERM, then kill); safe to call twice
    bool isRunning() const;
    QString errorString() const { return m_error; }
    QString standardError() const; // what the simulator wrote to stderr so far

    // Where the tool connects.
    QString descriptor() const; // "NET,127.0.0.1:<port>" for TCP, the pty slave path for a pty
    QString portKind() const;   // "NET" or "COM"
    QString address() const;    // "127.0.0.1:<port>"; empty for a pty
    quint16 port() const;       // 0 for a pty
    QString ptyPath() const;    // empty for TCP

    // For a pty: the tool reaches serial ports by their COM names. writePortMap() writes a port map file
    // (section [Ports], "COM<n>=<pty path>") into the simulator's temporary folder and returns its path; point the
    // environment variable LABELUTILITY_PORTMAP at it (for the tool's process, or qputenv in the test) and use
    // serialDescriptor(n) as the printer's port descriptor, "COM<n>,BAUDRATE_<baud>". Empty for TCP.
    QString writePortMap(int comNumber = 9) const;
    static QString serialDescriptor(int comNumber = 9, int baud = 9600);

    // What the printer received and answered, one object per JSON line (fields: "dir" in|out|note, "kind",
    // "hex", "conn", "seq", "ms" and the decoded fields of the kind, e.g. "key", "value", "status").
    QList<QJsonObject> records() const;
    // Records with the given direction and kind (an empty text matches any).
    QList<QJsonObject> records(const QString &dir, const QString &kind) const;
    // What the printer received, frame by frame in order, of the given kind (an empty text matches any): as the
    // records write it ("1B 1C 26 ...") or as bytes; and all of it as one run of bytes.
    QStringList receivedHex(const QString &kind = QString()) const;
    QList<QByteArray> receivedFrames(const QString &kind = QString()) const;
    QByteArray receivedBytes() const;
    // The printer's state as last written (values, keys, block_hex, storages, counters, actions, jobs ...).
    QJsonObject state() const;

    // Wait until a record matches, or the state satisfies the predicate; false after timeoutMs. They poll the
    // files every 10 ms and keep the calling thread's Qt events running.
    bool waitForRecord(const std::function<bool(const QJsonObject &)> &match, int timeoutMs = 5000) const;
    bool waitForState(const std::function<bool(const QJsonObject &)> &match, int timeoutMs = 5000) const;

    QString recordPath() const;
    QString statePath() const;
    QString filesDir() const; // the simulator's --files-dir: every stored file lands here
    static QString programPath(); // <program folder>/labelprinter-sim (LU_BIN_DIR or the build's bin folder)

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_process;
    QString m_error;
    QString m_address;
    QString m_pty;
    mutable QByteArray m_stderr;
};

} // namespace lu::sim
