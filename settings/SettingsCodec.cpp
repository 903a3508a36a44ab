/*
 * Converts between a printer's store and a form's control states, driven only by a family's
 * settings description. Byte encodings serve both the fixed parameter block, where each setting
 * sits at its offset, and numbered keys, where each key's value starts at 0. Named values go
 * through text answers instead, and the boxes of a dotted address are grouped by their shared key.
 * Every path skips a setting whose io rule fails, and writing also needs writeWhen. Block and
 * numbered decoding skip secondary settings, while encoding includes them. The edit-box helpers at
 * the end filter typed keys and clamp text to a setting's range.
 */
#include "settings/SettingsCodec.h"
#include "settings/OptionTables.h"

#include <QSet>
#include <cmath>

namespace lu::settings {

namespace {

// An index outside the store reads as 0, so a short store or a negative offset decodes as zero
// rather than failing.
uint8_t byteAt(const QByteArray &b, int i) { return i >= 0 && i < b.size() ? uint8_t(b[i]) : 0; }
// Little-endian: bytes 0x34 then 0x12 give 0x1234 = 4660.
int le16(const QByteArray &b, int at) { return byteAt(b, at) | (byteAt(b, at + 1) << 8); }
// Reinterprets the 16 bits as two's complement, so 0xFFFE gives -2.
int signed16(const QByteArray &b, int at) { return int16_t(uint16_t(le16(b, at))); }

void put(QByteArray &b, int i, int v)
{
    // Grows the store with zero bytes so a write past its end still lands at index i.
    if (b.size() <= i)
        b.resize(i + 1, '\0');
    // Only the low 8 bits of v are kept, so 256 stores 0 and -1 stores 0xFF.
    b[i] = char(uint8_t(v & 0xFF));
}
void putLe16(QByteArray &b, int at, int v)
{
    // Low byte first: v = 4660 stores 0x34 at `at` and 0x12 at at+1, and bits above 16 are
    // dropped.
    put(b, at, v & 0xFF);
    put(b, at + 1, (v >> 8) & 0xFF);
}

// A negative or past-the-end row falls back to row 0, e.g. stored 5 with base 1 in a three-row
// list gives row 4, which becomes 0.
int rowOrZero(int row, int count) { return row >= 0 && row < count ? row : 0; }

// Text from a field: one character per byte, ending before the first byte of 0x20 or lower.
QString fieldText(const QByteArray &b, int at, int size)
{
    // Stops at the first byte of 0x20 or lower, so both zero padding and a blank end the text:
    // stored "AB CD" reads as "AB".
    QString out;
    for (int i = 0; i < size; ++i) {
        const uint8_t c = byteAt(b, at + i);
        if (c <= 0x20)
            break;
        out += QChar(c);
    }
    return out;
}

// Exactly size bytes are written: a longer text is cut, a shorter one padded with zero bytes, and
// each character keeps only its low 8 bits.
void putField(QByteArray &b, int at, int size, const QString &text)
{
    for (int i = 0; i < size; ++i)
        put(b, at + i, i < text.size() ? text[i].unicode() & 0xFF : 0);
}

// Voltage is the only encoding whose box keeps a fraction; every other number is truncated by
// clampText.
bool isDecimal(Encoding e) { return e == Encoding::Voltage; }

// The number of an edit box; blank or not a number counts as 0 (before the clamp).
double boxNumber(const Setting &s, const QString &text)
{
    // Going through clampText means the written number is already within min..max and truncated
    // where needed; a blank box gives 0.
    const QString t = clampText(s, text);
    return t.toDouble();
}

// Speed and HeatAdjust rows hold numbers as text; a row text that is no number gives 0 from toInt.
int rowNumber(const SettingsForm &form, const Setting &s) { return form.rowText(s.control).toInt(); }

// An empty rule counts as holding.
bool holds(const Rule &r, const SettingsContext &c, const SettingsForm &f) { return !r || r(c, f); }

} // namespace

void decodeBytes(const Setting &s, const QByteArray &b, int at, SettingsForm &form)
{
    ControlState &c = form[s.control];
    const int count = int(c.rows.size());
    switch (s.encoding) {
    // Any nonzero byte reads as on.
    case Encoding::Switch: c.index = byteAt(b, at) != 0 ? 1 : 0; break;
    case Encoding::ListRow: c.index = rowOrZero(int(byteAt(b, at)) - s.base, count); break;
    // indexOf gives -1 for a byte missing from valueMap, which rowOrZero turns into row 0.
    case Encoding::RowMap: c.index = rowOrZero(int(s.valueMap.indexOf(byteAt(b, at))), count); break;
    case Encoding::Speed:
        // The row showing the stored number; a speed in no row (0, 1, or beyond the list) shows the first row,
        // which is then written back.
        c.index = SelectExact(c.rows, QString::number(byteAt(b, at)));
        break;
    // The row is looked up by the signed number's text, e.g. bytes 0xFE,0xFF look up "-2".
    case Encoding::HeatAdjust: c.index = SelectByText(c.rows, QString::number(signed16(b, at))); break;
    case Encoding::CodePage: c.index = codePageRow(c.rows, byteAt(b, at)); break;
    case Encoding::CharacterSet: c.index = rowOrZero(byteAt(b, at), count); break;
    case Encoding::SmallNumber:
    case Encoding::Octet: c.text = QString::number(byteAt(b, at)); break;
    case Encoding::Word: c.text = QString::number(le16(b, at)); break;
    case Encoding::SignedWord: c.text = QString::number(signed16(b, at)); break;
    // Integer division truncates toward zero: 100 dots show as 12 mm, and -12 dots as -1.
    case Encoding::Length: c.text = QString::number(le16(b, at) / 8); break;
    case Encoding::SignedLength: c.text = QString::number(signed16(b, at) / 8); break;
    // Raw 2048 shows as 2048 * 3.3 / 4096 = 1.65; 'g' with 4 keeps at most four significant
    // digits.
    case Encoding::Voltage: c.text = QString::number(le16(b, at) * 3.3 / 4096, 'g', 4); break;
    case Encoding::BtName:
    case Encoding::BtPassword: c.text = fieldText(b, at, s.size); break;
    // Pairing reads on only for exactly 1, while InvertedPairing reads on only for exactly 0.
    case Encoding::Pairing: c.index = byteAt(b, at) == 1 ? 1 : 0; break;
    case Encoding::InvertedPairing: c.index = byteAt(b, at) == 0 ? 1 : 0; break;
    default: break;
    }
}

void encodeBytes(const Setting &s, const SettingsForm &form, QByteArray &b, int at)
{
    const ControlState c = form.value(s.control);
    // No selection (index below 0) is written as row 0.
    const int row = qMax(0, c.index);
    switch (s.encoding) {
    case Encoding::Switch: put(b, at, c.index != 0 ? 1 : 0); break;
    case Encoding::ListRow: put(b, at, row + s.base); break;
    // QList::value gives 0 for a row beyond valueMap, so such a row stores 0.
    case Encoding::RowMap: put(b, at, s.valueMap.value(row)); break;
    case Encoding::Speed: put(b, at, rowNumber(form, s)); break;
    case Encoding::HeatAdjust: {
        const int v = rowNumber(form, s);
        // The high byte is 0xFF for a negative number and 0 otherwise: -2 stores 0xFE,0xFF and 5
        // stores 0x05,0x00.
        put(b, at, v & 0xFF);
        put(b, at + 1, v < 0 ? 0xFF : 0);
        break;
    }
    case Encoding::CodePage: put(b, at, CodePageCode(form.rowText(s.control)).toInt()); break;
    case Encoding::CharacterSet: put(b, at, row); break;
    case Encoding::SmallNumber:
    case Encoding::Octet: put(b, at, int(boxNumber(s, c.text))); break;
    case Encoding::Word:
    case Encoding::SignedWord: putLe16(b, at, int(boxNumber(s, c.text))); break;
    case Encoding::Length:
    // Millimetres back to dots: 12 becomes 96.
    case Encoding::SignedLength: putLe16(b, at, int(boxNumber(s, c.text)) * 8); break;
    // Rounded, not truncated: 1.65 V gives 1.65 * 4096 / 3.3 = 2048.
    case Encoding::Voltage: putLe16(b, at, int(std::lround(boxNumber(s, c.text) * 4096 / 3.3))); break;
    case Encoding::BtName: putField(b, at, s.size, c.text.trimmed()); break;
    case Encoding::BtPassword: putField(b, at, s.size, c.text); break;
    case Encoding::Pairing: put(b, at, c.index != 0 ? 1 : 0); break;
    case Encoding::InvertedPairing: put(b, at, c.index != 0 ? 0 : 1); break;
    default: break;
    }
}

void decodeBlock(const FamilyDescription &d, const comm::ParameterBlock &block, const SettingsContext &c,
                 SettingsForm &form)
{
    // Copied into a QByteArray so the bounds-checked byte helpers can read it.
    const QByteArray bytes(reinterpret_cast<const char *>(block.data()), int(block.size()));
    for (const Setting &s : d.settings)
        if (s.offset >= 0 && !s.secondary && holds(s.io, c, form))
            decodeBytes(s, bytes, s.offset, form);
}

comm::ParameterBlock encodeBlock(const FamilyDescription &d, const SettingsForm &form, const SettingsContext &c,
                                 const comm::ParameterBlock &read)
{
    // Starting from the block as read keeps every byte that no written setting covers.
    QByteArray bytes(reinterpret_cast<const char *>(read.data()), int(read.size()));
    for (const Setting &s : d.settings)
        if (s.offset >= 0 && holds(s.io, c, form) && holds(s.writeWhen, c, form))
            encodeBytes(s, form, bytes, s.offset);
    comm::ParameterBlock out{};
    // out and read have the same type, so the copy takes the whole block; any bytes a setting
    // wrote past its end are dropped.
    std::copy_n(reinterpret_cast<const uint8_t *>(bytes.constData()), out.size(), out.begin());
    return out;
}

void decodeValue(const Setting &s, const QString &answer, SettingsForm &form)
{
    ControlState &c = form[s.control];
    switch (s.encoding) {
    case Encoding::ValueText: c.text = answer; break;
    case Encoding::ValueRow: c.index = SelectByText(c.rows, answer); break;
    case Encoding::ValueKeyword: c.index = Keyword(s.keyword, answer); break;
    // With matchItem 1 and words {"off","on"}, the answer "on" selects item 1 and any other answer
    // item 0; a missing word compares as an empty string.
    case Encoding::ValueWords: c.index = answer == s.words.value(s.matchItem) ? s.matchItem : 1 - s.matchItem; break;
    default: break;
    }
}

void decodeAddress(const QList<const Setting *> &boxes, const QString &answer, SettingsForm &form)
{
    // Only an answer longer than 6 characters is an address; a short answer fills the boxes it has.
    if (answer.size() <= 6)
        return;
    const QStringList parts = answer.split(u'.');
    for (const Setting *s : boxes)
        form.setText(s->control, s->part < parts.size() ? parts[s->part] : QString());
}

void decodeNamed(const FamilyDescription &d, const SettingsContext &c, SettingsForm &form, const ValueReader &read,
                 const CustomRead &custom)
{
    // Several settings can share one key (the boxes of an address), but each key is asked only
    // once.
    QSet<QString> done;
    for (const Setting &s : d.settings) {
        if (s.key.isEmpty() || done.contains(s.key) || !holds(s.io, c, form))
            continue;
        // Marked before reading, so an empty answer is not asked again either.
        done.insert(s.key);
        const QString answer = read(s.key);
        if (s.encoding == Encoding::Custom) {
            // Without a handler, a Custom key is still read but its answer is dropped.
            if (custom)
                custom(s, answer);
        } else if (s.encoding == Encoding::AddressPart) {
            QList<const Setting *> boxes;
            // The boxes are every setting with this key, whatever their own io rules.
            for (const Setting &b : d.settings)
                if (b.key == s.key)
                    boxes << &b;
            decodeAddress(boxes, answer, form);
        } else {
            decodeValue(s, answer, form);
        }
    }
}

QString encodeValue(const Setting &s, const SettingsForm &form)
{
    switch (s.encoding) {
    case Encoding::ValueText: return form.text(s.control);
    case Encoding::ValueRow: return form.rowText(s.control);
    // No selection writes the word of row 0.
    case Encoding::ValueKeyword: return Keyword(s.keyword, qMax(0, form.index(s.control)));
    // Any nonzero item writes words[1]; a word missing from the list writes an empty string.
    case Encoding::ValueWords: return s.words.value(form.index(s.control) != 0 ? 1 : 0);
    default: return QString();
    }
}

QString encodeAddress(const QList<const Setting *> &boxes, const SettingsForm &form, bool trailingDot)
{
    QStringList parts;
    for (const Setting *s : boxes) {
        const QString t = form.text(s->control).trimmed();
        // One blank box empties the whole address, and encodeNamed then skips its write.
        if (t.isEmpty())
            return QString();
        parts << t;
    }
    QString out = parts.join(u'.');
    if (trailingDot)
        out += u'.';
    return out;
}

QList<NamedWrite> encodeNamed(const FamilyDescription &d, const SettingsForm &form, const SettingsContext &c,
                              bool addressTrailingDot, const CustomWrite &custom)
{
    // When writeOrder is empty, each key is written once, in the order it first appears.
    QStringList order = d.writeOrder;
    if (order.isEmpty())
        for (const Setting &s : d.settings)
            if (!s.key.isEmpty() && !order.contains(s.key))
                order << s.key;
    QList<NamedWrite> out;
    for (const QString &key : order) {
        QList<const Setting *> boxes;
        for (const Setting &s : d.settings)
            if (s.key == key && holds(s.io, c, form) && holds(s.writeWhen, c, form))
                boxes << &s;
        if (boxes.isEmpty())
            continue;
        const Setting &s = *boxes.first();
        if (s.encoding == Encoding::Custom) {
            if (custom)
                if (const std::optional<NamedWrite> w = custom(s))
                    out << *w;
        } else if (s.encoding == Encoding::AddressPart) {
            const QString address = encodeAddress(boxes, form, addressTrailingDot);
            if (!address.isEmpty())
                out << NamedWrite{key, address};
        } else {
            // The write keeps NamedWrite's default of lower case.
            out << NamedWrite{key, encodeValue(s, form)};
        }
    }
    return out;
}

int decodeNumbered(const FamilyDescription &d, const SettingsContext &c, SettingsForm &form, const KeyReader &read)
{
    for (const Setting &s : d.settings) {
        if (s.keyNumber < 0 || s.secondary || !holds(s.io, c, form))
            continue;
        const std::optional<QByteArray> value = read(s.keyNumber, s.size);
        // Stops at the first failed read: earlier settings are already in the form, later ones are
        // left as they were.
        if (!value)
            return s.keyNumber;
        decodeBytes(s, *value, 0, form);
    }
    return -1;
}

QList<KeyWrite> encodeNumbered(const FamilyDescription &d, const SettingsForm &form, const SettingsContext &c)
{
    QList<KeyWrite> out;
    for (const Setting &s : d.settings) {
        // Secondary settings are not skipped here, so their keys are written too.
        if (s.keyNumber < 0 || !holds(s.io, c, form) || !holds(s.writeWhen, c, form))
            continue;
        QByteArray value;
        encodeBytes(s, form, value, 0);
        // Pads with zero bytes or cuts to the key's size: a Word in a four-byte key becomes two
        // value bytes and two zeros.
        value.resize(s.size, '\0');
        out.append({s.keyNumber, value});
    }
    return out;
}

bool keyAccepted(KeyFilter filter, QChar key)
{
    const ushort k = key.unicode();
    // Backspace (8) and Enter (13) pass every filter.
    if (k == 8 || k == 13)
        return true;
    // DEL (127) is counted with the digits.
    const bool digit = (k >= '0' && k <= '9') || k == 127;
    switch (filter) {
    case KeyFilter::None: return true;
    case KeyFilter::Digits: return digit;
    case KeyFilter::SignedDigits: return digit || k == '-';
    case KeyFilter::Decimal: return digit || k == '.';
    // Includes DEL but not the blank (32).
    case KeyFilter::Printable: return k >= 33 && k <= 127;
    }
    // Reached only for a filter value outside the enum.
    return false;
}

bool textAccepted(const Setting &s, const QString &text)
{
    // A maxLength of 0 means no limit.
    if (s.maxLength > 0 && text.size() > s.maxLength)
        return false;
    for (QChar ch : text)
        if (ch.unicode() == 8 || ch.unicode() == 13 || ch.unicode() == 127 || !keyAccepted(s.filter, ch))
            return false;
    return true;
}

QString clampText(const Setting &s, const QString &text)
{
    bool ok = false;
    double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        v = 0; // blank, or pasted text that is no number: held like an empty box
    if (!isDecimal(s.encoding))
        v = std::trunc(v);
    // With min 0 and max 255, "300" gives "255" and "12.7" gives "12"; for Voltage, "1.23456"
    // gives "1.235".
    v = qBound(s.min, v, s.max);
    return isDecimal(s.encoding) ? QString::number(v, 'g', 4) : QString::number(qint64(v));
}

bool printableAscii(const QString &text)
{
    // Rejects the blank (32) and DEL (127), unlike the Printable key filter.
    for (QChar ch : text)
        if (ch.unicode() < 33 || ch.unicode() > 126)
            return false;
    return true;
}

QString shownValue(const Setting &s, const SettingsForm &form)
{
    switch (s.kind) {
    case ControlKind::List: return form.rowText(s.control);
    case ControlKind::Edit:
    case ControlKind::Display: return form.text(s.control);
    case ControlKind::Radio:
    // Radio and check controls print their item number, e.g. "1".
    case ControlKind::Check: return QString::number(form.index(s.control));
    }
    return QString();
}

} // namespace lu::settings
