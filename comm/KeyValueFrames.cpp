/*
 * Builds the byte frames of printer commands and turns answer bytes back into text. The text
 * commands do, setval and getval encode their key and arguments in the system ANSI code page and
 * put each in double quotes, then wrap the body in the key table's prefix and line end. Any text
 * whose bytes hold a double quote, line break or NUL is refused. Numbered commands put the table's
 * read or write verb and line end behind its prefix, then a flag, a two-byte key, a count and the
 * value bytes. On refusal the text builders return an empty array and set *error when error is
 * non-null.
 */
#include "comm/KeyValueFrames.h"
#include "comm/KeyValueKeys.h"
#include "platform/SystemLanguage.h"

namespace lu::comm {

namespace {

// Appends a quoted text, or reports why it cannot be quoted. Returns false on refusal.
bool appendQuoted(QByteArray &frame, const QString &name, const QString &text, QString *error)
{
    // The check runs on the encoded bytes, since those are what the frame carries.
    const QByteArray encoded = toFrameText(text);
    const QString problem = quotedTextProblem(encoded);
    if (!problem.isEmpty()) {
        if (error)
            *error = refusedTextMessage(name, problem);
        return false;
    }
    frame += '"';
    frame += encoded;
    frame += '"';
    return true;
}

bool appendKey(QByteArray &frame, const QString &key, QString *error)
{
    if (key.isEmpty()) {
        if (error)
            *error = QStringLiteral("No key was given for the printer command.");
        return false;
    }
    // The key serves both as the text to quote and as the name in a refusal message.
    return appendQuoted(frame, key, key, error);
}

QByteArray textFrame(const QByteArray &body) { return keyTable().prefix + body + keyTable().lineEnd; }

QByteArray numberedFrame(const QByteArray &verb, uint8_t flag, uint16_t key, uint8_t n)
{
    const NumberedKeyTable &t = numberedKeyTable();
    // The four placeholder bytes land at positions 15 to 18 only when prefix, verb and line end
    // together are 15 bytes long.
    QByteArray frame = t.prefix + verb + t.lineEnd + QByteArray("0000");
    frame[15] = char(flag);
    // The key goes low byte first: key 0x1234 gives 0x34, then 0x12.
    frame[16] = char(key & 0xFF);
    frame[17] = char(key >> 8);
    frame[18] = char(n);
    return frame;
}

} // namespace

QByteArray toFrameText(const QString &text)
{
    return platform::toCodePage(text, platform::systemAnsiCodePage());
}

QString quotedTextProblem(const QByteArray &encoded)
{
    // Checked in this order, so a text with both a quote and a line break is reported for the
    // quote.
    if (encoded.contains('"'))
        return QStringLiteral("it contains a double quote");
    if (encoded.contains('\r') || encoded.contains('\n'))
        return QStringLiteral("it contains a line break");
    if (encoded.contains('\0'))
        return QStringLiteral("it contains a NUL character");
    return QString();
}

QString refusedTextMessage(const QString &name, const QString &reason)
{
    QString shown = name;
    // Line ends in the name are shown as \r and \n, so the message stays on one line.
    shown.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    return QStringLiteral("The printer command for \"%1\" was not sent: %2, which the printer would read as the end "
                          "of the command.")
        .arg(shown, reason);
}

QByteArray BuildDoKey(const QString &key, QString *error)
{
    QByteArray body = "do ";
    if (!appendKey(body, key, error))
        return {};
    return textFrame(body);
}

QByteArray BuildDoKeyArg(const QString &key, const QString &arg, QString *error)
{
    QByteArray body = "do ";
    if (!appendKey(body, key, error))
        return {};
    body += ' ';
    if (!appendQuoted(body, key, arg, error))
        return {};
    return textFrame(body);
}

QByteArray BuildDoKeyPair(const QString &key1, const QString &key2, const QString &arg, QString *error)
{
    QByteArray body = "do ";
    if (!appendKey(body, key1, error))
        return {};
    body += ' ';
    if (!appendKey(body, key2, error))
        return {};
    body += ' ';
    // A refused argument is reported under key1's name.
    if (!appendQuoted(body, key1, arg, error))
        return {};
    return textFrame(body);
}

QByteArray BuildSetVal(const QString &key, const QString &value, bool lower, QString *error)
{
    QByteArray body = "setval ";
    if (!appendKey(body, key, error))
        return {};
    body += ' ';
    // With lower set, the value is lower-cased before encoding.
    if (!appendQuoted(body, key, lower ? value.toLower() : value, error))
        return {};
    return textFrame(body);
}

QByteArray BuildGetVal(const QString &key, QString *error)
{
    QByteArray body = "getval ";
    if (!appendKey(body, key, error))
        return {};
    return textFrame(body);
}

QByteArray BuildGetKey(uint8_t flag, uint16_t key, uint8_t wanted)
{
    return numberedFrame(numberedKeyTable().readVerb, flag, key, wanted);
}

QByteArray BuildSetKeyByte(uint8_t flag, uint16_t key, uint8_t value)
{
    QByteArray frame = numberedFrame(numberedKeyTable().writeVerb, flag, key, 1);
    // The single value byte follows the frame, whose count byte says 1.
    frame += char(value);
    return frame;
}

QByteArray BuildSetKeyWord(uint8_t flag, uint16_t key, uint16_t value)
{
    QByteArray frame = numberedFrame(numberedKeyTable().writeVerb, flag, key, 2);
    // Low byte first, as with the key: 300 becomes 0x2C, 0x01.
    frame += char(value & 0xFF);
    frame += char(value >> 8);
    return frame;
}

QByteArray BuildSetKeyText(uint8_t flag, uint16_t key, const QString &text, int n, bool lower)
{
    // n must fit the one-byte count; outside 0..255 the result is empty.
    if (n < 0 || n > 255)
        return {};
    // The encoded text is cut to n bytes and padded with NULs to exactly n: "ab" with n 4 gives a,
    // b, 0, 0.
    QByteArray value = toFrameText(lower ? text.toLower() : text).left(n);
    value.append(n - value.size(), '\0');
    return numberedFrame(numberedKeyTable().writeVerb, flag, key, uint8_t(n)) + value;
}

QString BytesToText(const QByteArray &bytes, int start, int count)
{
    QString text;
    const qsizetype from = qMax<qsizetype>(0, start);
    // The range is clamped to the array: start -2 with count 5 reads bytes 0 to 2, and a negative
    // count reads nothing.
    const qsizetype to = qMin<qsizetype>(bytes.size(), qsizetype(start) + qMax(0, count));
    // NUL bytes are skipped, and every other byte becomes the character with the same code, 0 to
    // 255.
    for (qsizetype i = from; i < to; ++i)
        if (bytes[i] != '\0')
            text += QChar(uchar(bytes[i]));
    return text;
}

QString BytesToText(const QByteArray &bytes) { return BytesToText(bytes, 0, int(bytes.size())); }

} // namespace lu::comm
