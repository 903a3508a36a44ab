#include "cli/CliText.h"
#include "comm/KeyValueFrames.h"

namespace lu::cli {

QString hexText(const QByteArray &bytes, int perLine)
{
    QString out;
    out.reserve(bytes.size() * 3);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            out += (perLine > 0 && i % perLine == 0) ? u'\n' : u' ';
        out += QStringLiteral("%1").arg(uint8_t(bytes.at(i)), 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

std::optional<QByteArray> parseHex(const QString &text, QString *problem)
{
    QString digits;
    const QString t = text;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isSpace() || c == u',')
            continue;
        // "0x" before a byte: a zero followed by x at the start of a group.
        if (c == u'0' && i + 1 < t.size() && (t.at(i + 1) == u'x' || t.at(i + 1) == u'X') && digits.size() % 2 == 0) {
            ++i;
            continue;
        }
        const bool hexDigit = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!hexDigit) {
            if (problem)
                *problem = QStringLiteral("\"%1\" is not a hexadecimal digit (in \"%2\")").arg(c).arg(text);
            return std::nullopt;
        }
        digits += c;
    }
    if (digits.size() % 2 != 0) {
        if (problem)
            *problem = QStringLiteral("\"%1\" has an odd number of hexadecimal digits").arg(text);
        return std::nullopt;
    }
    return QByteArray::fromHex(digits.toLatin1());
}

QByteArray textBytes(const QString &text)
{
    QByteArray out;
    QString plain;
    auto flush = [&] {
        out += comm::toFrameText(plain);
        plain.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar n = i + 1 < text.size() ? text.at(i + 1) : QChar();
        char byte = 0;
        int used = 0;
        if (c == u'\\') {
            if (n == u'r') { byte = '\r'; used = 1; }
            else if (n == u'n') { byte = '\n'; used = 1; }
            else if (n == u't') { byte = '\t'; used = 1; }
            else if (n == u'0') { byte = '\0'; used = 1; }
            else if (n == u'\\') { byte = '\\'; used = 1; }
            else if (n == u'x' && i + 3 < text.size()) {
                bool ok = false;
                const int v = text.mid(i + 2, 2).toInt(&ok, 16);
                if (ok) {
                    byte = char(v);
                    used = 3;
                }
            }
        }
        if (used == 0) {
            plain += c;
            continue;
        }
        flush();
        out += byte;
        i += used;
    }
    flush();
    return out;
}

} // namespace lu::cli
