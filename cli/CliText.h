#pragma once
// Byte texts of the command line: hexadecimal in and out, and C-style escapes in texts.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace lu::cli {

// Two upper-case hexadecimal digits and a blank per byte ("1B 1C 26"), without a trailing blank; with
// perLine > 0 a line break after every perLine bytes.
QString hexText(const QByteArray &bytes, int perLine = 0);

// Hexadecimal bytes from words such as "1B 1C", "1b1c" or "0x1B": blanks, tabs, line ends, commas and a "0x" before
// a byte are ignored, upper and lower case are accepted. Anything else (an odd number of digits, a letter past F)
// gives nothing, with *problem saying where.
std::optional<QByteArray> parseHex(const QString &text, QString *problem = nullptr);

// The bytes of a text typed on the command line: the text in the system's ANSI code page, with the escapes \r, \n,
// \t, \0, \\ and \xHH giving their bytes as they are; any other backslash stays a backslash. \x takes exactly two
// hexadecimal digits: anything else after it (a sign, a blank, one digit) gives nothing, with *problem saying where.
std::optional<QByteArray> textBytes(const QString &text, QString *problem = nullptr);

} // namespace lu::cli
