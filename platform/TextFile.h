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

// Writes text to a file without ever leaving a half-written file behind: the text goes to a temporary file in
// the same folder, which then replaces the target. Returns false (and sets *error) when any step fails; the old
// file is then untouched.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace lu::platform
