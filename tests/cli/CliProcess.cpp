/*
 * Starts the build's labelutility-cli as a child process in the fixture's temporary program folder
 * and gathers its exit code, stdout and stderr into a CliResult. Every start goes through
 * cliEnvironment, which points the CLI at the fixture's program folder and drive C and fixes the
 * locale. run writes stdin and closes it. runInterrupted waits on a caller's condition before
 * signalling. runAtOnce starts all processes before waiting for any. A run that does not end
 * within 60 s is killed and keeps exit code -1. kvFrame, numberedFrame and hexOf build the byte
 * frames and hex text that tests compare against the simulator's record.
 */
#include "tests/cli/CliProcess.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>

namespace lu::test {

// Each CliProcess owns its own folder with the shipped files, PrtDll and the port libraries, so
// runs never share a printer list.
CliProcess::CliProcess() : m_folder(true, true) {}

namespace {
// Starts from the tester's environment but sets LANG and removes LC_ALL and LC_MESSAGES, so the
// child sees the same locale on every machine.
QProcessEnvironment cliEnvironment(const TestProgramFolder &folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LABELUTILITY_PROGRAM_DIR"), folder.path());
    env.insert(QStringLiteral("LABELUTILITY_DRIVE_C"), folder.driveC());
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    return env;
}
} // namespace

QList<CliResult> CliProcess::runAtOnce(const QList<QStringList> &argumentLists) const
{
    QList<QProcess *> processes;
    // All processes are created and started before the first wait, so the runs overlap. Results
    // are then collected in argument order, and each QProcess is deleted after its result is read.
    for (qsizetype i = 0; i < argumentLists.size(); ++i) {
        auto *p = new QProcess;
        p->setProcessEnvironment(cliEnvironment(m_folder));
        processes << p;
    }
    for (int i = 0; i < processes.size(); ++i) {
        processes[i]->start(binDir() + QStringLiteral("/labelutility-cli"), argumentLists[i]);
        processes[i]->closeWriteChannel();
    }
    QList<CliResult> results;
    for (QProcess *p : std::as_const(processes)) {
        CliResult r;
        if (p->waitForFinished(60000)) {
            // A crashed child gives -1 instead of an exit code that means nothing.
            r.exitCode = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
            r.out = QString::fromUtf8(p->readAllStandardOutput());
            r.err = QString::fromUtf8(p->readAllStandardError());
        } else {
            p->kill();
            p->waitForFinished();
            r.err = QStringLiteral("labelutility-cli did not finish: ") + p->errorString();
        }
        results << r;
        delete p;
    }
    return results;
}

namespace {

// When the process has not started within 10 s, the error text goes into r, exitCode stays -1, and
// the caller returns r unchanged.
bool startCli(QProcess &p, const TestProgramFolder &folder, const QStringList &arguments, CliResult *r)
{
    p.setProcessEnvironment(cliEnvironment(folder));
    p.start(binDir() + QStringLiteral("/labelutility-cli"), arguments);
    if (p.waitForStarted(10000))
        return true;
    r->err = p.errorString();
    return false;
}

// Waits for the end; a CLI that hangs is killed and reported with `hang`.
CliResult finishCli(QProcess &p, const QString &hang, bool counts = true)
{
    CliResult r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        r.err = hang;
        return r;
    }
    // When `counts` is false, -1 is kept even after a normal exit.
    r.exitCode = counts && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

CliResult CliProcess::run(const QStringList &arguments, const QByteArray &input) const
{
    QProcess p;
    CliResult r;
    if (!startCli(p, m_folder, arguments, &r))
        return r;
    // stdin is closed even when there is no input, so a CLI reading it sees end of input instead
    // of waiting.
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    return finishCli(p, QStringLiteral("labelutility-cli did not finish"));
}

CliResult CliProcess::runInterrupted(const QStringList &arguments, const std::function<bool()> &ready) const
{
    QProcess p;
    CliResult r;
    if (!startCli(p, m_folder, arguments, &r))
        return r;
    p.closeWriteChannel();
    // ready() runs while the CLI is alive. True sends SIGINT to its pid. False kills it and passes
    // counts=false, so the result carries -1.
    const bool interrupt = ready();
    if (interrupt)
        ::kill(pid_t(p.processId()), SIGINT);
    else
        p.kill();
    return finishCli(p, QStringLiteral("labelutility-cli did not finish after Ctrl+C"), interrupt);
}

QByteArray kvFrame(const QByteArray &body) { return QByteArray("\x1B\x1C& V1 ") + body + "\r\n"; }

// The count n is its own argument and is not derived from value. Key 416 = 0x01A0 is written low
// byte first as A0 01.
QByteArray numberedFrame(const char *verb, uint8_t flag, uint16_t key, uint8_t n, const QByteArray &value)
{
    QByteArray f = QByteArray("\x1B\x1C& V1 ") + verb + "\r\n";
    f += char(flag);
    f += char(key & 0xFF);
    f += char(key >> 8);
    f += char(n);
    return f + value;
}

// toHex(' ') puts a space between bytes, and toUpper makes the letters match the simulator's
// record.
QString hexOf(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }

} // namespace lu::test
