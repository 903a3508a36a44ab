/*
 * Runs labelprinter-sim as a child process for tests and reads back the files it writes. start()
 * makes a fresh temporary folder, passes the record, state and files paths inside it, and waits
 * for the simulator's "LISTEN" or "PTY" stdout line; the connection accessors then derive
 * everything from m_address or m_pty. records() and state() reread the files on every call, and
 * waitForRecord() and waitForState() poll them while Qt events keep running. stop() ends the
 * process and keeps its stderr in m_stderr, so standardError() still answers afterwards.
 */
#include "sim/testing/SimulatorProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

namespace lu::sim {

namespace {

// The condition is tested before the deadline, so one already true succeeds even with a timeout of
// 0; each round runs pending events for up to 5 ms, then sleeps 10 ms.
bool poll(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (done())
            return true;
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(10);
    }
}

} // namespace

SimulatorProcess::SimulatorProcess() = default;

SimulatorProcess::~SimulatorProcess() { stop(); }

QString SimulatorProcess::programPath()
{
    // The environment variable wins; the folder fixed at build time is the fallback.
    QString dir = qEnvironmentVariable("LU_BIN_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(LU_SIM_BIN_DIR);
    return QDir(dir).filePath(QStringLiteral("labelprinter-sim"));
}

bool SimulatorProcess::start(const QString &model, const QStringList &extraArgs, Transport transport, int timeoutMs)
{
    // A restart stops any earlier simulator and replaces the temporary folder, whose old files are
    // removed with it.
    stop();
    m_error.clear();
    m_address.clear();
    m_pty.clear();
    m_stderr.clear();
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    QStringList args;
    if (!model.isEmpty())
        args << QStringLiteral("--model") << model;
    // Port 0 makes the simulator pick a free port, which comes back in the LISTEN line.
    if (transport == Transport::Tcp)
        args << QStringLiteral("--listen") << QStringLiteral("127.0.0.1:0");
    else
        args << QStringLiteral("--pty");
    args << QStringLiteral("--record") << recordPath() << QStringLiteral("--state") << statePath()
         << QStringLiteral("--files-dir") << filesDir();
    args << extraArgs;

    m_process = std::make_unique<QProcess>();
    m_process->setProgram(programPath());
    m_process->setArguments(args);
    m_process->start();
    if (!m_process->waitForStarted(timeoutMs)) {
        m_error = QStringLiteral("cannot start %1: %2").arg(programPath(), m_process->errorString());
        m_process.reset();
        return false;
    }
    QByteArray out;
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // Buffered lines are read before waiting, because waitForReadyRead() waits only for new
        // data.
        if (m_process->canReadLine() || m_process->waitForReadyRead(50)) {
            while (m_process->canReadLine()) {
                const QString line = QString::fromLocal8Bit(m_process->readLine()).trimmed();
                if (line.startsWith(QLatin1String("LISTEN ")))
                    m_address = line.mid(7);
                else if (line.startsWith(QLatin1String("PTY ")))
                    m_pty = line.mid(4);
            }
            if (!m_address.isEmpty() || !m_pty.isEmpty())
                return true;
        }
        // A simulator that exited stops the wait early instead of running to the deadline.
        if (m_process->state() == QProcess::NotRunning)
            break;
    }
    // The error carries the simulator's stderr, collected before stop() discards the process.
    m_error = QStringLiteral("the simulator did not report its port: %1").arg(standardError().trimmed());
    stop();
    return false;
}

void SimulatorProcess::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        // terminate() sends SIGTERM and waits up to 3 s; only then is the process killed.
        m_process->terminate();
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
    }
    // Stderr is saved before the process object goes, so standardError() still returns it later.
    m_stderr += m_process->readAllStandardError();
    m_process.reset();
}

bool SimulatorProcess::isRunning() const { return m_process && m_process->state() == QProcess::Running; }

QString SimulatorProcess::standardError() const
{
    // m_stderr is mutable, so this const call can move newly arrived stderr into it.
    if (m_process)
        m_stderr += m_process->readAllStandardError();
    return QString::fromLocal8Bit(m_stderr);
}

QString SimulatorProcess::descriptor() const
{
    if (!m_pty.isEmpty())
        return m_pty;
    return QStringLiteral("NET,") + m_address;
}

QString SimulatorProcess::portKind() const { return m_pty.isEmpty() ? QStringLiteral("NET") : QStringLiteral("COM"); }

QString SimulatorProcess::address() const { return m_address; }

quint16 SimulatorProcess::port() const
{
    const int colon = static_cast<int>(m_address.lastIndexOf(QLatin1Char(':')));
    return colon < 0 ? 0 : static_cast<quint16>(m_address.mid(colon + 1).toUInt());
}

QString SimulatorProcess::ptyPath() const { return m_pty; }

QString SimulatorProcess::writePortMap(int comNumber) const
{
    if (m_pty.isEmpty() || !m_dir)
        return {};
    const QString path = m_dir->filePath(QStringLiteral("PortMap.ini"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    // Lines end in CRLF, and the file is replaced on each call.
    f.write(QStringLiteral("[Ports]\r\nCOM%1=%2\r\n").arg(comNumber).arg(m_pty).toLocal8Bit());
    return path;
}

QString SimulatorProcess::serialDescriptor(int comNumber, int baud)
{
    return QStringLiteral("COM%1,BAUDRATE_%2").arg(comNumber).arg(baud);
}

QString SimulatorProcess::recordPath() const
{
    // Empty before start(), when there is no temporary folder.
    return m_dir ? m_dir->filePath(QStringLiteral("record.jsonl")) : QString();
}

QString SimulatorProcess::statePath() const
{
    return m_dir ? m_dir->filePath(QStringLiteral("state.json")) : QString();
}

QString SimulatorProcess::filesDir() const { return m_dir ? m_dir->filePath(QStringLiteral("files")) : QString(); }

QList<QJsonObject> SimulatorProcess::records() const
{
    QList<QJsonObject> out;
    QFile f(recordPath());
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QByteArray all = f.readAll();
    // The whole file is read on each call; blank lines, including the one after the final newline,
    // are skipped.
    for (const QByteArray &line : all.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        if (doc.isObject()) // a line still being written does not parse and is left for the next call
            out.append(doc.object());
    }
    return out;
}

QList<QJsonObject> SimulatorProcess::records(const QString &dir, const QString &kind) const
{
    QList<QJsonObject> out;
    for (const QJsonObject &r : records()) {
        // An empty direction or kind matches every record.
        if ((dir.isEmpty() || r.value(QStringLiteral("dir")).toString() == dir)
            && (kind.isEmpty() || r.value(QStringLiteral("kind")).toString() == kind))
            out.append(r);
    }
    return out;
}

QStringList SimulatorProcess::receivedHex(const QString &kind) const
{
    QStringList out;
    for (const QJsonObject &r : records(QStringLiteral("in"), kind))
        out << r.value(QStringLiteral("hex")).toString();
    return out;
}

QList<QByteArray> SimulatorProcess::receivedFrames(const QString &kind) const
{
    QList<QByteArray> out;
    for (const QString &hex : receivedHex(kind))
        out << QByteArray::fromHex(hex.toLatin1());
    return out;
}

// Frames are joined with no separator, giving every received byte in order.
QByteArray SimulatorProcess::receivedBytes() const { return receivedFrames().join(); }

QJsonObject SimulatorProcess::state() const
{
    QFile f(statePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A missing, unreadable or invalid state file gives an empty object.
    return QJsonDocument::fromJson(f.readAll()).object();
}

bool SimulatorProcess::waitForRecord(const std::function<bool(const QJsonObject &)> &match, int timeoutMs) const
{
    return poll(
        [&] {
            // The whole record file is reread on each poll, so records written since the last
            // round are seen.
            for (const QJsonObject &r : records()) {
                if (match(r))
                    return true;
            }
            return false;
        },
        timeoutMs);
}

bool SimulatorProcess::waitForState(const std::function<bool(const QJsonObject &)> &match, int timeoutMs) const
{
    return poll([&] { return match(state()); }, timeoutMs);
}

} // namespace lu::sim
