#include "tests/cli/CliProcess.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace lu::test {

CliProcess::CliProcess() : m_folder(true, true) {}

CliResult CliProcess::run(const QStringList &arguments, const QByteArray &input) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LABELUTILITY_PROGRAM_DIR"), m_folder.path());
    env.insert(QStringLiteral("LABELUTILITY_DRIVE_C"), m_folder.driveC());
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    p.setProcessEnvironment(env);
    p.start(binDir() + QStringLiteral("/labelutility-cli"), arguments);
    CliResult r;
    if (!p.waitForStarted(10000)) {
        r.err = p.errorString();
        return r;
    }
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("labelutility-cli did not finish");
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QByteArray kvFrame(const QByteArray &body) { return QByteArray("\x1B\x1C& V1 ") + body + "\r\n"; }

QByteArray numberedFrame(const char *verb, uint8_t flag, uint16_t key, uint8_t n, const QByteArray &value)
{
    QByteArray f = QByteArray("\x1B\x1C& V1 ") + verb + "\r\n";
    f += char(flag);
    f += char(key & 0xFF);
    f += char(key >> 8);
    f += char(n);
    return f + value;
}

QString hexOf(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }

} // namespace lu::test
