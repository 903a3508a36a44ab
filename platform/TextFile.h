#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lu::platform {

// UTF-8 text with an optional BOM; invalid bytes become U+FFFD instead of stopping the reading.
QString decodeUtf8(const QByteArray &bytes);

// The lines of a text file that are not blank after trimming, untrimmed (a trailing CR is dropped).
// A missing or unreadable file gives an empty list.
QStringList readNonBlankLines(const QString &path);
// The same for bytes already read.
QStringList nonBlankLines(const QByteArray &bytes);

// Writes text to a file without ever leaving a half-written file behind: the text goes to a temporary file in
// the same folder, is flushed to the disk (fsync), then replaces the target, and the folder is synced so that the
// rename itself survives a power cut. Returns false (and sets *error) when any step before the rename fails; the
// old file is then untouched.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace lu::platform
