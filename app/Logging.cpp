/*
 * Builds the debug log's folder chain and daily file name, and appends time-stamped lines to that
 * file. In debug mode the folder helpers create any missing folders on every call; outside it they
 * return a placeholder. writeIf formats the line and appends it under g_logLock. After releasing
 * the lock, it reports a failed open or write in an error box. write() and selectionDiagnostic
 * follow the global mode from isDebugMode().
 */
#include "app/Logging.h"
#include "app/CommonTexts.h"
#include "app/mdlGlobal.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QMutex>

namespace lu::app::logging {

namespace {
// The log lock: the only lock of the tool, guarding every write to the log file.
QMutex g_logLock;

// Returned instead of a path when debug is off, so callers always get a non-empty string.
const QString kPlaceholder = QStringLiteral("x/x\\x");

void ensureFolder(const QString &path)
{
    if (!QDir(path).exists())
        QDir().mkdir(path); // failures show up as the following write's error
}
} // namespace

QString debugBaseFolder(bool debug)
{
    if (!debug)
        return kPlaceholder;
    // The Label tool keeps its log below the folder whose name begins "Base_Mobile_", whatever the tool type.
    const QString marker = markerFolderPath();
    // Fixed folder name appended to the marker folder path.
    const QString base = marker + QStringLiteral("Base_Mobile_20191114_181001/");
    // Created outermost first, since QDir::mkdir makes only the last level of a path.
    ensureFolder(platform::driveCRoot());
    ensureFolder(marker);
    ensureFolder(base);
    return base;
}

QString debugLogFolder(bool debug)
{
    if (!debug)
        return kPlaceholder;
    const QString base = debugBaseFolder(true);
    ensureFolder(base + QStringLiteral("Log"));
    ensureFolder(base + QStringLiteral("Log/DebugLog"));
    return base + QStringLiteral("Log/DebugLog/");
}

QString logFilePath(bool debug, const QDateTime &when)
{
    // One file per calendar day: the yyyyMMdd part changes at midnight, so later lines go to a new
    // file.
    return debugLogFolder(debug) + QStringLiteral("logfile") + when.toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".log");
}

QString startLine(const QDateTime &when)
{
    return QStringLiteral("运行时间:") + when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss-zzz"));
}

void writeIf(bool enabled, const QString &message, const QDateTime &when)
{
    if (!enabled)
        return;
    const QString line = when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) + u':' + message +
                         QStringLiteral("\r\n");
    // Always the debug path, since this line is reached only past the enabled check.
    const QString path = logFilePath(true, when);
    QString error;
    {
        QMutexLocker lock(&g_logLock);
        QFile f(path);
        // Append mode creates the file when it is absent; a negative write result counts as a
        // failure just like a failed open.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(line.toUtf8()) < 0)
            error = f.errorString();
    } // closed and unlocked before any box is shown
    if (!error.isEmpty())
        platform::MessageService::instance().error(CommonTexts::titleError(),
                                                   QStringLiteral("I/O error: %1 (%2)").arg(error, path));
}

void write(const QString &message) { writeIf(isDebugMode(), message); }

void diagnosticBox(const QString &text)
{
    platform::MessageService::instance().information(CommonTexts::titleMessage(), text);
}

void selectionDiagnostic(const QString &text, int kind)
{
    if (!isDebugMode())
        return;
    // Kinds other than 1 and 2 show nothing.
    if (kind == 1)
        diagnosticBox(replaceFirstPlaceholder(CommonTexts::get(QStringLiteral("Lang_Pos_00010030_11")), text));
    else if (kind == 2)
        diagnosticBox(QStringLiteral("Other Prt...(") + text + u')');
}

} // namespace lu::app::logging
