#pragma once
// Text from a user, a file or a scanner that goes inside a printer command: each command language's own way of
// writing the characters that would end the string or start a command. A text without such characters comes
// back unchanged, so ordinary jobs keep their exact bytes. Escaping works on characters, before the text is
// converted to the printer's code page, so trail bytes of double-byte code pages are never touched.
#include <QString>

namespace lu::comm {

// TSPL: a double quote inside a "..." string is written \["].
QString escapeTsplString(const QString &text);

// EPL: a double quote is written \" and a backslash \\ inside a "..." string.
QString escapeEplString(const QString &text);

// ZPL: whether a field data text holds "^", "~" or "_" and so must be sent as a field under ^FH.
bool zplNeedsFieldHex(const QString &text);
// ZPL field data for a field under ^FH (escape character "_"): "^" becomes _5E, "~" _7E and "_" _5F.
QString escapeZplFieldHex(const QString &text);

// CPCL and ESC have no escape inside a text line: a line break would end the command. True when the text holds
// CR or LF (or NUL), which a caller must refuse.
bool hasLineBreakOrNul(const QString &text);

} // namespace lu::comm
