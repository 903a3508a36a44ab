/*
 * Builds the Setting values the block families' descriptions are made of. Each builder fills one
 * Setting (control name, encoding, byte offset, size, range, caption key and page) and returns it
 * by value. The wrappers on(), shownWhen() and enabledWhen() take a finished Setting and return a
 * changed copy, so they can be nested around any builder. Settings land on the main page unless a
 * builder or on() moves them to the serial or network page.
 */
#include "settings/BlockBuilder.h"
#include "settings/OptionTables.h"

namespace lu::settings::block {

namespace {
// Caption keys take the family prefix of the window whose language texts they reuse, so Pine and
// Juniper captions serve every block family.
QString pine(const char *control) { return QStringLiteral("FormParaSet_Pine_") + QLatin1String(control); }
QString juniper(const char *control) { return QStringLiteral("FormParaSet_Juniper_") + QLatin1String(control); }
// These page names are the ones mainPage(), networkPage() and serialPage() publish, so every
// setting's page matches a page the block windows create.
const QString kMain = QStringLiteral("tabsA");
const QString kNetwork = QStringLiteral("tabNetwork");
const QString kSerial = QStringLiteral("tabSerial");
} // namespace

// The kind is left at the Setting default; only the fields a list needs are filled.
Setting list(const QString &control, Encoding encoding, int offset, RowsSource rows, const QString &caption)
{
    Setting s;
    s.control = control;
    s.encoding = encoding;
    s.offset = offset;
    s.rows = std::move(rows);
    s.caption = caption;
    s.page = kMain;
    return s;
}

Setting density(int offset, RowsSource rows)
{
    return list(QStringLiteral("cmbDensity"), Encoding::ListRow, offset, std::move(rows), pine("lblDensity"));
}

Setting paperType(int offset, const QStringList &rowKeys)
{
    return list(QStringLiteral("cmbDetectMode"), Encoding::ListRow, offset, textRows(rowKeys), pine("lblDetectMode"));
}

Setting codePage(int offset)
{
    return list(QStringLiteral("cmbCodepage"), Encoding::CodePage, offset, fixedRows(escCodePageList()),
                pine("lblCodepage"));
}

Setting characterSet(int offset)
{
    return list(QStringLiteral("cmbCharacterSet"), Encoding::CharacterSet, offset,
                fixedRows(internationalCharacterSets()), QStringLiteral("FormParaSet_Beech_lblCharacterSet"));
}

Setting speed(int offset, RowsSource rows)
{
    // Without rows from the caller, the rows come from the model's speed list, computed from
    // whichever context the rows are asked for.
    if (!rows)
        rows = [](const SettingsContext &c) {
            return FillSpeedList(c.model, [&c](const QString &k) { return c.hasTrailing(k); });
        };
    Setting s = list(QStringLiteral("cmbPrintSpeed"), Encoding::Speed, offset, std::move(rows), pine("lblPrintSpeed"));
    s.base = 2;
    return s;
}

Setting heatAdjust(int offset)
{
    Setting s = list(QStringLiteral("cmbHeatAdj"), Encoding::HeatAdjust, offset, fixedRows(heatAdjustList()),
                     pine("lblHeatAdj"));
    s.size = 2;
    return s;
}

Setting onOff(const QString &control, int offset, const QString &caption, const QStringList &items)
{
    Setting s;
    s.control = control;
    s.kind = ControlKind::Radio;
    s.encoding = Encoding::Switch;
    s.offset = offset;
    s.caption = caption;
    s.itemTexts = items;
    s.page = kMain;
    return s;
}

// Other box-based builders (length, address, antiStick, startPosition) pass their encoding through
// here, so the size and the key rules follow from the encoding alone.
Setting box(const QString &control, Encoding encoding, int offset, double min, double max, const QString &caption)
{
    Setting s;
    s.control = control;
    s.kind = ControlKind::Edit;
    s.encoding = encoding;
    s.offset = offset;
    // Any encoding except SmallNumber and Octet takes two bytes. For example, Length gives size 2,
    // maxLength 3 and Digits, while Voltage gives size 2, maxLength 5 and Decimal.
    const bool word = encoding != Encoding::SmallNumber && encoding != Encoding::Octet;
    s.size = word ? 2 : 1;
    s.min = min;
    s.max = max;
    s.maxLength = encoding == Encoding::Voltage ? 5 : 3;
    s.filter = encoding == Encoding::Voltage ? KeyFilter::Decimal : KeyFilter::Digits;
    s.caption = caption;
    s.page = kMain;
    return s;
}

Setting length(const QString &control, int offset, double min, double max, const QString &caption)
{
    return box(control, Encoding::Length, offset, min, max, caption);
}

// Each part keeps the caller's caption and enabled rule. With prefix "IP" and offset 40, controls
// txtIP1 to txtIP4 read and write bytes 40 to 43 as parts 0 to 3.
QList<Setting> address(const QString &prefix, int offset, const QString &caption, Rule enabled)
{
    QList<Setting> out;
    for (int part = 0; part < 4; ++part) {
        Setting s = box(QStringLiteral("txt%1%2").arg(prefix).arg(part + 1), Encoding::Octet, offset + part, 0, 255,
                        caption);
        s.part = part;
        s.page = kNetwork;
        s.enabled = enabled;
        out << s;
    }
    return out;
}

namespace {
// The io rule and the enabled rule both come from the Bluetooth flag, and the page is set to main
// here, so btName, btPassword and pairing need not set a page.
Setting bluetooth(Setting s)
{
    s.group = QStringLiteral("gpbBT");
    s.page = kMain;
    s.io = bluetoothFlag();
    s.enabled = bluetoothFlag();
    return s;
}
} // namespace

Setting btName(int offset, int size, int maxLength)
{
    Setting s;
    s.control = QStringLiteral("txtBTName");
    s.kind = ControlKind::Edit;
    s.encoding = Encoding::BtName;
    s.offset = offset;
    s.size = size;
    s.maxLength = maxLength;
    s.filter = KeyFilter::Printable;
    s.caption = QStringLiteral("_BTName");
    return bluetooth(s);
}

// Starts from btName so the password shares the gpbBT group, the page and the flag rules. Size and
// maxLength are 4, and only the control, encoding, key filter and caption change.
Setting btPassword(int offset)
{
    Setting s = btName(offset, 4, 4);
    s.control = QStringLiteral("txtBTPWD");
    s.encoding = Encoding::BtPassword;
    s.filter = KeyFilter::Digits;
    s.caption = QStringLiteral("_BTPWD");
    return s;
}

Setting pairing(int offset)
{
    Setting s;
    s.control = QStringLiteral("chkSimplePairing");
    s.kind = ControlKind::Check;
    s.encoding = Encoding::Pairing;
    s.offset = offset;
    s.caption = QStringLiteral("Lang_Word_SimplePairing");
    return bluetooth(s);
}

// Each serial list is built like any main-page list and then moved to the serial page.
Setting baudRate(int offset)
{
    return on(list(QStringLiteral("cmbComBaud"), Encoding::ListRow, offset,
                   fixedRows({"9600", "19200", "38400", "57600", "115200"}), juniper("lblComBaud")),
              kSerial);
}

Setting parity(int offset)
{
    return on(list(QStringLiteral("cmbComParity"), Encoding::ListRow, offset, fixedRows({"NONE", "ODD", "EVEN"}),
                   juniper("lblComParity")),
              kSerial);
}

Setting stopBits(int offset)
{
    return on(list(QStringLiteral("cmbComStopBits"), Encoding::ListRow, offset, fixedRows({"1", "2"}),
                   juniper("lblComStopBits")),
              kSerial);
}

// Lives on the network page with the address boxes; each caller supplies rows that fit its family.
Setting dhcp(int offset, RowsSource rows)
{
    return on(list(QStringLiteral("cmbDHCP"), Encoding::ListRow, offset, std::move(rows), juniper("lblDHCP")), kNetwork);
}

Setting reprint(int offset) { return onOff(QStringLiteral("gpbReprintWhenError"), offset, pine("gpbReprintWhenError")); }
Setting printReprint(int offset) { return onOff(QStringLiteral("gpbPrintReprint"), offset, pine("gpbPrintReprint")); }
Setting autoPosition(int offset)
{
    return onOff(QStringLiteral("gpbAutoPosition"), offset, juniper("gpbAutoPosition"));
}
Setting printType(int offset)
{
    return onOff(QStringLiteral("gpbPrintType"), offset, juniper("gpbPrintType"),
                 {QStringLiteral("_PrintType1"), QStringLiteral("_PrintType2")});
}
Setting smallLabel(int offset)
{
    return onOff(QStringLiteral("gpbSmallLabel"), offset, QStringLiteral("FormParaSet_Beech_gpbSmallLabel"),
                 {QStringLiteral("_UnSupport"), QStringLiteral("_Support")});
}
Setting antiStick(int offset)
{
    return box(QStringLiteral("txtStopPrint"), Encoding::SmallNumber, offset, 0, 255, pine("lblStopPrint"));
}
// The caption key drops the first three letters of the control name: "txtHOrigin" gives
// "FormParaSet_Pine_lblHOrigin".
Setting startPosition(const QString &control, int offset)
{
    return box(control, Encoding::SmallNumber, offset, 0, 89,
               QStringLiteral("FormParaSet_Pine_lbl") + control.mid(3));
}

// Only the page changes; every other field of s stays as given.
Setting on(Setting s, const QString &page)
{
    s.page = page;
    return s;
}

// The io rule is set from the visible rule only when the setting has no io rule yet, so an io rule
// already given, such as the Bluetooth flag, wins. The visible rule is always replaced.
Setting shownWhen(Setting s, Rule rule)
{
    // A control the model does not show keeps its bytes as read.
    if (!s.io)
        s.io = rule;
    s.visible = std::move(rule);
    return s;
}

// Replaces any enabled rule the builder set, such as the one address() or the Bluetooth settings
// carry.
Setting enabledWhen(Setting s, Rule rule)
{
    s.enabled = std::move(rule);
    return s;
}

// The order of the keys is the row order: receipt is row 0, label row 1 and black mark row 2.
QStringList receiptLabelMark()
{
    return {QStringLiteral("_PaperType_Receipt"), QStringLiteral("_PaperType_Label"), QStringLiteral("_PaperType_BlackMark")};
}

// None of the three pages has a condition, so the block windows always show them.
PageDescription mainPage() { return {kMain, QStringLiteral("_ParaSet"), {}}; }
PageDescription networkPage() { return {kNetwork, juniper("tabNetwork"), {}}; }
PageDescription serialPage() { return {kSerial, juniper("tabSerial"), {}}; }

} // namespace lu::settings::block
