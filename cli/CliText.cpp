/*
 * Converts between bytes and the texts a user types or reads on the command line. hexText writes
 * bytes as spaced upper-case hexadecimal, parseHex reads such words back, and textBytes turns a
 * typed text with backslash escapes into bytes. The functions share no state; the two parsers give
 * no value on bad input and write a description to problem when one is passed.
 */
#include "cli/CliText.h"
#include "comm/KeyValueFrames.h"

namespace lu::cli {

QString hexText(const QByteArray &bytes, int perLine)
{
    QString out;
    // Three characters per byte: two digits and one separator.
    out.reserve(bytes.size() * 3);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            out += (perLine > 0 && i % perLine == 0) ? u'\n' : u' ';
        // Width 2, base 16 and zero fill: the byte 0x0A gives "0a", and toUpper makes it "0A".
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
    // Digits are checked as pairs only after the whole text is read: "1B 1" gathers "1B1" and
    // fails here.
    if (digits.size() % 2 != 0) {
        if (problem)
            *problem = QStringLiteral("\"%1\" has an odd number of hexadecimal digits").arg(text);
        return std::nullopt;
    }
    // Every character in digits is a checked hex digit and their count is even, so each pair gives
    // exactly one byte.
    return QByteArray::fromHex(digits.toLatin1());
}

namespace {
// The value of one hex digit, 0 to 15, or -1 for any other character.
int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}
} // namespace

std::optional<QByteArray> textBytes(const QString &text, QString *problem)
{
    QByteArray out;
    QString plain;
    // Plain characters are gathered and converted together by comm::toFrameText. Each escape first
    // flushes them, so text and escaped bytes stay in their typed order, and the escape's own byte
    // is appended without conversion.
    auto flush = [&] {
        out += comm::toFrameText(plain);
        plain.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // At the end of the text n is a null QChar, so a trailing backslash matches no escape and
        // stays plain text.
        const QChar n = i + 1 < text.size() ? text.at(i + 1) : QChar();
        char byte = 0;
        int used = 0;
        if (c == u'\\') {
            if (n == u'r') { byte = '\r'; used = 1; }
            else if (n == u'n') { byte = '\n'; used = 1; }
            else if (n == u't') { byte = '\t'; used = 1; }
            else if (n == u'0') { byte = '\0'; used = 1; }
            else if (n == u'\\') { byte = '\\'; used = 1; }
            else if (n == u'x') {
                // A digit beyond the end of the text counts as missing (-1), so "\x4" at the end
                // fails.
                const int high = i + 2 < text.size() ? hexDigit(text.at(i + 2)) : -1;
                const int low = i + 3 < text.size() ? hexDigit(text.at(i + 3)) : -1;
                if (high < 0 || low < 0) {
                    if (problem)
                        *problem = QStringLiteral("\\x at character %1 is not followed by two hexadecimal digits "
                                                  "(\\x00 to \\xFF): \"%2\"")
                                       .arg(i + 1)
                                       .arg(text.mid(i, 4));
                    return std::nullopt;
                }
                // For "\x1B": high 1, low 11, byte 1*16+11 = 27.
                byte = char(high * 16 + low);
                used = 3;
            }
        }
        if (used == 0) {
            plain += c;
            continue;
        }
        flush();
        out += byte;
        // used counts the characters after the backslash, and the loop's ++i steps over the
        // backslash: "\n" moves 2 characters on, "\x1B" moves 4.
        i += used;
    }
    // Sends the plain text after the last escape, or the whole text if it had none.
    flush();
    return out;
}

} // namespace lu::cli
