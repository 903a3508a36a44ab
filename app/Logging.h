#pragma once
// The debug log: one file per day below the hidden marker folder on drive C:, written only in debug mode,
// every write under one process-wide lock.
#include <QDateTime>
#include <QString>

namespace lu::app {

namespace logging {
// Folders and file of the log (see debugBaseFolder()); outside debug mode the placeholders "x/x\x".
// In debug mode the folders that do not exist are created, outermost first.
QString debugBaseFolder(bool debug);
QString debugLogFolder(bool debug);
QString logFilePath(bool debug, const QDateTime &when = QDateTime::currentDateTime());

// The general writer: appends "yyyy-MM-dd hh:mm:ss.zzz:" + message + CR LF to the day's file when debug mode is
// on. A failed write shows the input/output error in an error box; the lock is always released.
void write(const QString &message);
// The same, switched by the caller's own flag (the TGlobalVar holder's).
void writeIf(bool enabled, const QString &message, const QDateTime &when = QDateTime::currentDateTime());

// The start line: "运行时间:" and the start time formatted "yyyy-MM-dd hh:mm:ss-zzz".
QString startLine(const QDateTime &when = QDateTime::currentDateTime());

// Diagnostic information box (debug mode only, by the callers that say so): title _MSG_Title_Message.
void diagnosticBox(const QString &text);
// Diagnostic messages of a selection step: kind 1 shows Lang_Pos_00010030_11 with its {0} replaced by the text,
// kind 2 "Other Prt...(" + text + ")"; nothing outside debug mode.
void selectionDiagnostic(const QString &text, int kind);
} // namespace logging

} // namespace lu::app
