#pragma once
// Runs labelutility-cli of the build as a process in a temporary program folder (a copy of the shipped files, the
// two run-time libraries and the port libraries), so the user's printer list is never touched.
#include "tests/TestSupport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace lu::test {

struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

class CliProcess {
public:
    CliProcess();

    // Runs the CLI with the arguments; stdin is a pipe (no terminal) that gets `input` and is then closed.
    CliResult run(const QStringList &arguments, const QByteArray &input = QByteArray()) const;
    // Starts the CLI, waits until `ready` holds (it may wait itself, for example for a simulator record), then
    // sends SIGINT as Ctrl+C on a terminal does, and waits for the CLI to end. `ready` failing ends the CLI without
    // the signal and gives exit code -1.
    CliResult runInterrupted(const QStringList &arguments, const std::function<bool()> &ready) const;
    // Starts one CLI per argument list, all at once, and waits for all of them.
    QList<CliResult> runAtOnce(const QList<QStringList> &argumentLists) const;

    TestProgramFolder &folder() { return m_folder; }
    QByteArray printerList() const { return m_folder.readFile(QStringLiteral("files/PrinterList.txt")); }
    void setPrinterList(const QByteArray &content) const
    {
        m_folder.writeFile(QStringLiteral("files/PrinterList.txt"), content);
    }

private:
    TestProgramFolder m_folder;
};

// A run's exit status and output, for the message of a failed check.
inline QString describe(const CliResult &r)
{
    return QStringLiteral("exit %1\nstdout: %2\nstderr: %3").arg(r.exitCode).arg(r.out, r.err);
}

// Text of a key/value frame: 1B 1C, "& V1 ", the body, CR LF.
QByteArray kvFrame(const QByteArray &body);
// A numbered frame: 1B 1C "& V1 " verb CR LF, flag, key (little-endian), n, value bytes.
QByteArray numberedFrame(const char *verb, uint8_t flag, uint16_t key, uint8_t n, const QByteArray &value = {});
// "1B 1C 26": the simulator's record writes bytes so.
QString hexOf(const QByteArray &bytes);

} // namespace lu::test
