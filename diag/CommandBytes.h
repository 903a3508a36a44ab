#pragma once
// The byte conversions of the command test: the command text in hexadecimal mode (CreateSendByteArray), the
// hexadecimal display of bytes, the conversions of a page when the mode changes, and the limits of the two number
// fields. Shared by T_frmCommandTest, the CLI's send --hex-text and the tests.
#include <QByteArray>
#include <QString>

namespace lu::diag {

// The command text as it goes to the printer: every line break (CR LF, LF or CR) becomes CR LF.
QString commandText(const QString &plainText);
// The command text's bytes in the system's ANSI code page.
QByteArray commandTextBytes(const QString &plainText);

struct SendBytes {
    bool ok = false;
    QByteArray bytes;   // one byte per token (empty when a token was refused)
    int errorIndex = -1; // the refused token's index, from 0
    QString errorToken;
    // "Command Error!", the index, "|" and the token.
    QString errorText() const;
};

// Hexadecimal mode: "0x" goes, CR LF and "," become blanks, the text is trimmed and split at blanks; every token
// is a hexadecimal number whose low 8 bits make one byte (1FF gives FF). A token that is no hexadecimal number
// refuses the whole text: nothing of it may be sent.
SendBytes CreateSendByteArray(const QString &text);

// Two upper-case hexadecimal digits and a blank per byte ("1B 40 ").
QString hexDisplay(const QByteArray &bytes);
// The page text after a change to hexadecimal mode: the hexadecimal display of the command text's bytes.
QString toHexMode(const QString &plainText);
// The page text after a change to text mode: blank-separated tokens read as hexadecimal (any character other than
// 0-9, A-F counting as 0); a value up to 126 is that character, a greater one is taken with the next token as the
// two bytes of one double-byte character of the ANSI code page (a last token alone). Line breaks come back as LF.
QString toTextMode(const QString &pageText);
// A hexadecimal text read as the page conversion reads it.
int looseHexValue(const QString &token);

// The two number fields when they are left: empty is 0; an interval below 100 is 100; a read length above 256 is
// 256 and one of 0 or less is 1.
constexpr int kMinRepeatIntervalMs = 100;
constexpr int kMaxReadLength = 256;
QString fixedSleepTime(const QString &text);
QString fixedReadLength(const QString &text);
// The values the sender uses: the field's number with the same limits, whatever the field holds at the moment.
int repeatInterval(const QString &text);
int readLength(const QString &text);

} // namespace lu::diag
