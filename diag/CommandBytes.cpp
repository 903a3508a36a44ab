/*
 * Converts the command-test text between the forms the printer and the editor use. commandText
 * turns every line break into CR LF before any encoding, so the hex parse, the code-page bytes and
 * the page conversions all start from the same text. CreateSendByteArray turns a hex page into
 * bytes and stops at the first bad token. hexDisplay and toTextMode move a page between the two
 * modes, the latter reading tokens loosely through looseHexValue. The fixed* functions limit the
 * two number fields through fieldNumber, and repeatInterval and readLength read the limited text
 * back as integers.
 */
#include "diag/CommandBytes.h"
#include "platform/SystemLanguage.h"

#include <QRegularExpression>
#include <QStringList>

namespace lu::diag {

namespace {
bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

int hexDigitValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    // Callers that test isHexDigit first never get here, but looseHexValue relies on this so any
    // other character adds 0: "G1" gives 0, then 0*16+1 = 1.
    return 0;
}

// The whole number of a field: digits only, as the key filter lets through; anything else counts as empty.
int fieldNumber(const QString &text, bool *empty)
{
    const QString t = text.trimmed();
    *empty = t.isEmpty();
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok)
        return 0;
    // Bounded to -1..999999 so a long digit string cannot overflow int. A text that is no number
    // gives 0, while empty is decided only by the trimmed text.
    return int(qBound(qlonglong(-1), v, qlonglong(999999)));
}
} // namespace

QString commandText(const QString &plainText)
{
    QString t = plainText;
    // CR LF becomes LF first, so the lone-CR step cannot turn it into two breaks. Then every LF
    // becomes CR LF: "a\r\nb\rc" gives "a\nb\nc" and then "a\r\nb\r\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return t;
}

QByteArray commandTextBytes(const QString &plainText)
{
    return platform::toCodePage(commandText(plainText), platform::systemAnsiCodePage());
}

QString SendBytes::errorText() const
{
    return QStringLiteral("Command Error!") + QString::number(errorIndex) + u'|' + errorToken;
}

SendBytes CreateSendByteArray(const QString &text)
{
    QString t = commandText(text);
    // Every "0x" goes, even inside a token, so "10x2" becomes the token "12"; "0X1" keeps its X
    // and is refused.
    t.replace(QStringLiteral("0x"), QString());
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(u',', u' ');
    // Trim blanks only (the tokens are split at blanks; other characters stay part of a token).
    qsizetype from = 0, to = t.size();
    while (from < to && t.at(from) == u' ')
        ++from;
    while (to > from && t.at(to - 1) == u' ')
        --to;
    t = t.mid(from, to - from);

    // A run of blanks leaves empty tokens between them: "1B  40" splits into "1B", "" and "40".
    QStringList tokens = t.split(u' ');
    // Empty tokens go, except the last one (an empty text keeps its one empty token and is refused below).
    for (qsizetype i = tokens.size() - 2; i >= 0; --i)
        if (tokens.at(i).isEmpty())
            tokens.removeAt(i);

    SendBytes out;
    for (int i = 0; i < tokens.size(); ++i) {
        const QString &token = tokens.at(i);
        // After the trim, the last token is empty only when the whole text is empty, which is
        // refused here with index 0.
        bool valid = !token.isEmpty();
        int value = 0;
        for (QChar c : token) {
            if (!isHexDigit(c)) {
                valid = false;
                break;
            }
            value = (value * 16 + hexDigitValue(c)) & 0xFF; // only the low 8 bits count
        }
        if (!valid) {
            out.errorIndex = i;
            out.errorToken = token;
            // Bytes of the earlier good tokens are dropped, so a refusal never comes with part of
            // a command.
            out.bytes.clear();
            return out;
        }
        out.bytes.append(char(value));
    }
    out.ok = true;
    return out;
}

QString hexDisplay(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size() * 3);
    for (char b : bytes)
        out += QStringLiteral("%1 ").arg(uchar(b), 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

QString toHexMode(const QString &plainText) { return hexDisplay(commandTextBytes(plainText)); }

int looseHexValue(const QString &token)
{
    int value = 0;
    for (QChar c : token.trimmed().toUpper())
        value = (value * 16 + hexDigitValue(c)) & 0xFFFFFF;
    return value;
}

QString toTextMode(const QString &pageText)
{
    const QStringList tokens = pageText.split(QRegularExpression(QStringLiteral("[ \r\n]")), Qt::SkipEmptyParts);
    const int codePage = platform::systemAnsiCodePage();
    QString out;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const int value = looseHexValue(tokens.at(i));
        // Values up to 126 become the character directly, without the code page: "41" gives "A",
        // and "0D 0A" gives CR LF, which turns back into LF at the end.
        if (value <= 126) {
            out += QChar(value);
            continue;
        }
        QByteArray pair(1, char(value & 0xFF));
        // A last token with no partner is decoded alone, as one byte.
        if (i + 1 < tokens.size())
            pair.append(char(looseHexValue(tokens.at(++i)) & 0xFF));
        out += platform::fromCodePage(pair, codePage);
    }
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

QString fixedSleepTime(const QString &text)
{
    bool empty = false;
    const int v = fieldNumber(text, &empty);
    if (empty)
        return QString::number(kMinRepeatIntervalMs); // empty is 0, which is below the minimum
    // A value that passes returns the text as typed, so "0500" stays "0500". A text that is no
    // number counts as 0 and becomes "100".
    return v < kMinRepeatIntervalMs ? QString::number(kMinRepeatIntervalMs) : text;
}

QString fixedReadLength(const QString &text)
{
    bool empty = false;
    const int v = fieldNumber(text, &empty);
    // "0" or "000" gives "1", "300" gives "256", and "42" comes back as typed.
    if (empty || v <= 0)
        return QStringLiteral("1");
    return v > kMaxReadLength ? QString::number(kMaxReadLength) : text;
}

// Going through the fixed text applies the limits even to a field that was never left, so "50"
// gives 100.
int repeatInterval(const QString &text) { return fixedSleepTime(text).trimmed().toInt(); }

int readLength(const QString &text) { return fixedReadLength(text).trimmed().toInt(); }

} // namespace lu::diag
