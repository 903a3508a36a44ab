#pragma once
// What a settings window of a model family is made of, as data: how its values travel (parameter block, named
// values, numbered keys) and, per setting, the control that shows it, where it sits in the printer's store, how
// it is encoded there, its range and when it is shown, enabled, read and written. The codec (SettingsCodec) and
// the window builder (SettingsWindow) work from this description alone; what is not a table (a protocol change
// handler, a release-paper list) is code of the family next to its description.
#include "settings/SettingsContext.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace lu::settings {

class SettingsForm;

enum class Transport { ParameterBlock, NamedValues, NumberedKeys };

enum class ControlKind {
    List,    // drop-down (cmb): the value is a row
    Edit,    // edit box (txt): the value is a text
    Radio,   // two-choice radio group (gpb): item 0 or 1
    Check,   // check box (chk): 0 or 1
    Display, // read-only text shown by the window (a tip); never read or written
};

enum class Encoding {
    // Parameter block and numbered keys (bytes from the setting's offset; a numbered key's value starts at 0).
    Switch,       // one byte, 0 off, else on; written 0 or 1
    ListRow,      // one byte, row + base; a value outside the list selects row 0
    RowMap,       // one byte through valueMap (row i <-> valueMap[i]); an unknown value selects row 0
    Speed,        // one byte holding a number (speed, Oak's density): the row with that text, row 0 when none;
                  // written as the number of the row's text
    HeatAdjust,   // 16-bit little-endian signed; the row with that text
    CodePage,     // one byte, the ESC code-page code; the row with the code's name (any case)
    CharacterSet, // one byte, the row number
    SmallNumber,  // one byte 0..255 in an edit box
    Word,         // 16-bit little-endian unsigned number in an edit box
    SignedWord,   // 16-bit little-endian signed number in an edit box
    Length,       // 16-bit little-endian in dots, shown in millimetres (dots / 8)
    SignedLength, // the same, signed
    Voltage,      // 16-bit little-endian, volts * 4096 / 3.3, shown with up to two decimals
    Octet,        // one byte of an IPv4 address (one edit box each)
    BtName,       // fixed-size text field, one byte per character, zero-padded; the trimmed text is written
    BtPassword,   // the same, written as it stands
    Pairing,      // one byte 1 = on (check box); written 1 or 0
    InvertedPairing, // one byte 0 = on (check box); written 0 or 1
    // Named values (the printer's answer is a text).
    ValueText,    // an edit box holding the answer
    ValueRow,     // the row with that text (any case); written as the row's text
    ValueKeyword, // the row of the word in keyword list `keyword`; written as that list's word
    ValueWords,   // radio: words[0] for item 0, words[1] for item 1; read: the answer equal to words[matchItem]
                  // gives matchItem, anything else the other item
    AddressPart,  // one of four edit boxes of a dotted address (part 0 to 3)
    Custom,       // read and written by the family's own code
};

enum class KeyFilter {
    None,
    Digits,       // backspace, Enter, "0"-"9", DEL
    SignedDigits, // the same and "-"
    Printable,    // backspace, Enter and codes 33 to 127 (no blank)
    Decimal,      // digits and "."
};

using Rule = std::function<bool(const SettingsContext &, const SettingsForm &)>;
using RowsSource = std::function<QStringList(const SettingsContext &)>;

struct Setting {
    QString control;
    ControlKind kind = ControlKind::List;
    Encoding encoding = Encoding::ListRow;

    // Place in the store: block offset and size, value key, or key number.
    int offset = -1;
    int size = 1;
    QString key;
    int keyNumber = -1;
    int part = -1;  // AddressPart: 0 to 3
    int base = 0;   // ListRow: stored = row + base
    QList<int> valueMap;
    int keyword = -1;
    QStringList words; // ValueWords
    int matchItem = 1;

    // Edit boxes: range of the clamp on leaving the box, longest text, key filter.
    double min = 0;
    double max = 255;
    int maxLength = 0;
    KeyFilter filter = KeyFilter::None;
    bool clamp = true; // false: digits that are no number (a password), never clamped on leaving the box

    RowsSource rows;       // lists: the rows when the window opens
    QString caption;       // language key of the label or group caption (empty: none)
    QStringList itemTexts; // radio groups: language keys of items 0 and 1
    QString group;         // the group box the control sits in ("gpbBT"), empty for none
    QString page;          // the tab page

    // Another store place of a control that an earlier setting shows (Maple's paper type is a row at 59 and a
    // sensor code at 58): written with it, never read, shown or given a widget of its own.
    bool secondary = false;

    Rule visible;  // empty: always
    Rule enabled;  // empty: always
    Rule io;       // read from and written to the store only when it holds (empty: always)
    Rule writeWhen; // written only when it holds as well (named values: DHCP rules)
};

struct PageDescription {
    QString name;    // objectName of the page
    QString caption; // language key
    Rule visible;
};

struct FamilyDescription {
    QString windowClass; // T_frmParaSet_Pine
    QString family;      // Pine: language keys FormParaSet_<family>_<control>
    Transport transport = Transport::ParameterBlock;
    QList<PageDescription> pages;
    QList<Setting> settings;
    // Named values: the keys in the order they are written (empty: the settings' order).
    QStringList writeOrder;

    // The setting that shows a control (not a secondary store place).
    const Setting *find(const QString &control) const;
    // The store place as text: "58", "84,85", "bt_name", "key 202".
    static QString storeText(const Setting &s);
    // Every store place of a control, joined by ";" ("59;58").
    QString storeOf(const QString &control) const;
};

// Rule helpers.
Rule always();
Rule bluetoothFlag();
Rule notInList(const QString &featureKey, bool trailing = false);
Rule inList(const QString &featureKey, bool trailing = false);
Rule permissionIs(const QString &number, int value);
Rule allOf(QList<Rule> rules);
Rule rowIsNot(const QString &control, int row);
Rule rowIs(const QString &control, int row);

// Row helpers: fixed texts, language keys (looked up in the current language), number ranges.
RowsSource fixedRows(const QStringList &rows);
RowsSource textRows(const QStringList &languageKeys);
RowsSource numberRowsSource(int from, int to);

} // namespace lu::settings
