#pragma once
// Frames of the key/value protocol, built without sending.
//
// Text frames: 1B 1C, "& V1 ", a body, 0D 0A. Keys travel inside double quotes, and so do values and arguments:
//   do "K"                  do "K" "A"              do "K1" "K2" "A"
//   setval "K" "V"          getval "K"
// Texts are single-byte strings in the system's ANSI code page. A key, value or argument that holds a double quote,
// CR, LF or NUL would end its quoted text early and let the rest be read as another command, so such a text is
// refused: the builder returns an empty frame and the reason in *error.
//
// Numbered frames (getkey/setkey): 1B 1C, "& V1 ", the verb, 0D 0A, then at offset 15 the flag byte, the key
// number (16-bit little-endian), N (answer bytes wanted, or value bytes that follow), and for setkey N value bytes.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace lu::comm {

// The text in the system's ANSI code page, as it goes into a frame.
QByteArray toFrameText(const QString &text);
// Empty when the encoded text may stand between double quotes; otherwise why it may not.
QString quotedTextProblem(const QByteArray &encoded);
// The message shown when a text is refused (name: the key the text belongs to; reason: from quotedTextProblem).
QString refusedTextMessage(const QString &name, const QString &reason);

QByteArray BuildDoKey(const QString &key, QString *error = nullptr);
QByteArray BuildDoKeyArg(const QString &key, const QString &arg, QString *error = nullptr);
QByteArray BuildDoKeyPair(const QString &key1, const QString &key2, const QString &arg, QString *error = nullptr);
// lower: the value is sent in lower case.
QByteArray BuildSetVal(const QString &key, const QString &value, bool lower = false, QString *error = nullptr);
QByteArray BuildGetVal(const QString &key, QString *error = nullptr);

constexpr int kNumberedHeaderSize = 19; // up to and including N

QByteArray BuildGetKey(uint8_t flag, uint16_t key, uint8_t wanted);
QByteArray BuildSetKeyByte(uint8_t flag, uint16_t key, uint8_t value);
QByteArray BuildSetKeyWord(uint8_t flag, uint16_t key, uint16_t value);
// The text (lower-cased when asked) cut or zero-padded to n value bytes; n from 0 to 255, else an empty frame.
QByteArray BuildSetKeyText(uint8_t flag, uint16_t key, const QString &text, int n, bool lower = false);

// The characters of the non-NUL bytes of bytes[start, start + count), one character per byte (no code-page
// decoding). A range outside the bytes is cut to them.
QString BytesToText(const QByteArray &bytes, int start, int count);
QString BytesToText(const QByteArray &bytes);

} // namespace lu::comm
