#pragma once
// Decoding a printer's store into shown values and encoding shown values back, as functions of a family's
// description: no window is involved. Bytes of a block that no written setting covers stay as they were read.
#include "comm/PrinterQueries.h"
#include "settings/SettingsDescription.h"
#include "settings/SettingsForm.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace lu::settings {

// One setting from bytes starting at `at` (a block offset, or 0 for a numbered key's value).
void decodeBytes(const Setting &s, const QByteArray &store, int at, SettingsForm &form);
// One setting into bytes starting at `at`; the store grows when it is too short.
void encodeBytes(const Setting &s, const SettingsForm &form, QByteArray &store, int at);

// Parameter block: every setting whose io rule holds.
void decodeBlock(const FamilyDescription &d, const comm::ParameterBlock &block, const SettingsContext &c,
                 SettingsForm &form);
// The block as read, with every setting whose io and write rules hold written over it.
comm::ParameterBlock encodeBlock(const FamilyDescription &d, const SettingsForm &form, const SettingsContext &c,
                                 const comm::ParameterBlock &read);

// Named values: one answer per value key (asked once, in the order of the settings); Custom settings are left to
// the family (custom(setting, answer) is called for them when given).
using ValueReader = std::function<QString(const QString &key)>;
using CustomRead = std::function<void(const Setting &s, const QString &answer)>;
void decodeNamed(const FamilyDescription &d, const SettingsContext &c, SettingsForm &form, const ValueReader &read,
                 const CustomRead &custom = {});
void decodeValue(const Setting &s, const QString &answer, SettingsForm &form);
// A dotted address over the four boxes of its key: the parts the answer has fill their boxes, the others stay empty.
void decodeAddress(const QList<const Setting *> &boxes, const QString &answer, SettingsForm &form);

struct NamedWrite {
    QString key;
    QString value;
    bool lower = true; // sent in lower case (SendSetValLower); false keeps the case (SendSetVal)
};
// The value written for one setting (ValueText, ValueRow, ValueKeyword, ValueWords).
QString encodeValue(const Setting &s, const SettingsForm &form);
// A dotted address from its four boxes, each followed by "." when trailingDot (so "a.b.c.d."); empty when a box is
// blank.
QString encodeAddress(const QList<const Setting *> &boxes, const SettingsForm &form, bool trailingDot);

// The writes of every setting whose io and write rules hold, in the description's write order; an address is one
// write of its four boxes (skipped when a box is blank). Custom settings ask custom(setting), which gives the write
// or nothing.
using CustomWrite = std::function<std::optional<NamedWrite>(const Setting &s)>;
QList<NamedWrite> encodeNamed(const FamilyDescription &d, const SettingsForm &form, const SettingsContext &c,
                              bool addressTrailingDot, const CustomWrite &custom = {});

// Numbered keys: the value bytes of a key (nothing when the read failed); decoding stops at the first failure
// and gives the key that failed (-1 when none).
using KeyReader = std::function<std::optional<QByteArray>(int keyNumber, int size)>;
int decodeNumbered(const FamilyDescription &d, const SettingsContext &c, SettingsForm &form, const KeyReader &read);
struct KeyWrite {
    int keyNumber;
    QByteArray value;
};
QList<KeyWrite> encodeNumbered(const FamilyDescription &d, const SettingsForm &form, const SettingsContext &c);

// Edit boxes.
bool keyAccepted(KeyFilter filter, QChar key);
// Whether the box would hold the text when typed key by key (filter and longest length).
bool textAccepted(const Setting &s, const QString &text);
// The clamp on leaving a box: blank (or not a number, from pasting) becomes "0", then the text is held to the range.
QString clampText(const Setting &s, const QString &text);
// Characters outside printable ASCII without the blank, which a Bluetooth name or password cannot carry.
bool printableAscii(const QString &text);

// What the CLI prints for a control: a list's row text, an edit box's or tip's text, a radio or check item.
QString shownValue(const Setting &s, const SettingsForm &form);

} // namespace lu::settings
