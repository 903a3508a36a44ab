#pragma once
// The texts of a print job as the printer reads them: in the code page they were sent in, with each command
// language's escapes undone (TSPL \["], EPL \" and \\, ZPL field hex under ^FH).
#include <QByteArray>
#include <QString>

namespace lu::sim::jobtext {

// The Windows code page a job's texts were sent in: UTF-8 (65001) when the job asks for it (TSPL font "Z", ZPL
// ^CI28 or ^CI32) or when its bytes beyond ASCII are valid UTF-8; otherwise the printer's own code page.
int jobCodePage(const QByteArray &job, int printerCodePage);
// Bytes of that code page as text.
QString decode(const QByteArray &bytes, int codePage);

QByteArray unescapeTspl(const QByteArray &text);
QByteArray unescapeEpl(const QByteArray &text);
// Field data under ^FH: the escape character and two hex digits give one byte.
QByteArray unhexZpl(const QByteArray &text, char escape = '_');

} // namespace lu::sim::jobtext
