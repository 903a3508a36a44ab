/*
 * Rewrites a text for one command language so that characters which would end a string or start a
 * command take that language's escaped form. Every function works on QChars, before any code-page
 * conversion.
 */
#include "comm/TextEscaping.h"

namespace lu::comm {

QString escapeTsplString(const QString &text)
{
    if (!text.contains(u'"'))
        return text;
    QString out = text;
    // E.g. a"b becomes a\["]b.
    out.replace(QStringLiteral("\""), QStringLiteral("\\[\"]"));
    return out;
}

QString escapeEplString(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // E.g. a"b becomes a\"b, and a single backslash becomes two.
        if (c == u'\\' || c == u'"')
            out += u'\\';
        out += c;
    }
    return out;
}

bool zplNeedsFieldHex(const QString &text)
{
    return text.contains(u'^') || text.contains(u'~') || text.contains(u'_');
}

QString escapeZplFieldHex(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The escape character itself is escaped too, so a literal underscore is not read as a hex
        // prefix; e.g. a_b^ becomes a_5Fb_5E.
        if (c == u'_')
            out += QStringLiteral("_5F");
        else if (c == u'^')
            out += QStringLiteral("_5E");
        else if (c == u'~')
            out += QStringLiteral("_7E");
        else
            out += c;
    }
    return out;
}

bool hasLineBreakOrNul(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0));
}

} // namespace lu::comm
