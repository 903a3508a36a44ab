// The controls of T_frmParaSet_Juniper and the named values they read and write.
#include "settings/JuniperSettings.h"
#include "settings/OptionTables.h"

namespace lu::settings {

namespace {
QString key(const QString &control) { return QStringLiteral("FormParaSet_Juniper_") + control; }
// Swaps the three-letter control prefix for "lbl": "cmbDensity" gives
// "FormParaSet_Juniper_lblDensity".
QString labelKey(const QString &control) { return key(QStringLiteral("lbl") + control.mid(3)); }

// A Juniper setting names a value key instead of a byte offset; the caption comes from the
// control's label.
Setting list(const char *control, const char *valueKey, Encoding encoding, RowsSource rows, const char *page)
{
    Setting s;
    s.control = QLatin1String(control);
    s.key = QLatin1String(valueKey);
    s.encoding = encoding;
    s.rows = std::move(rows);
    s.caption = labelKey(s.control);
    s.page = QLatin1String(page);
    return s;
}

// The words are the values stored for the items in item order. The caption key uses the control
// name itself, and every radio sits on the basic page.
Setting radio(const char *control, const char *valueKey, QStringList words, int matchItem, QStringList items)
{
    Setting s;
    s.control = QLatin1String(control);
    s.key = QLatin1String(valueKey);
    s.kind = ControlKind::Radio;
    s.encoding = Encoding::ValueWords;
    s.words = std::move(words);
    s.matchItem = matchItem;
    s.itemTexts = std::move(items);
    s.caption = key(s.control);
    s.page = QStringLiteral("tabBasic");
    return s;
}

// All four boxes share one value key and differ by part 0 to 3, so txtIP1 to txtIP4 together make
// eth_ip.
QList<Setting> address(const char *prefix, const char *valueKey)
{
    QList<Setting> out;
    for (int part = 0; part < 4; ++part) {
        Setting s;
        s.control = QStringLiteral("txt%1%2").arg(QLatin1String(prefix)).arg(part + 1);
        s.key = QLatin1String(valueKey);
        s.part = part;
        s.kind = ControlKind::Edit;
        s.encoding = Encoding::AddressPart;
        s.filter = KeyFilter::Digits;
        s.maxLength = 3;
        s.max = 255;
        s.caption = key(QStringLiteral("lbl") + QLatin1String(prefix));
        s.page = QStringLiteral("tabNetwork");
        // A fixed address is entered only with DHCP "OFF".
        s.enabled = rowIs(QStringLiteral("cmbDHCP"), 1);
        // Row 1 of cmbDHCP is "OFF". With DHCP "ON" the address values are not written at all, not
        // only greyed out.
        s.writeWhen = rowIs(QStringLiteral("cmbDHCP"), 1);
        out << s;
    }
    return out;
}

// Custom settings set only key, kind, caption and page; their rows and rules are added by each
// caller.
Setting custom(const char *control, const char *valueKey, ControlKind kind, const char *page)
{
    Setting s;
    s.control = QLatin1String(control);
    s.key = QLatin1String(valueKey);
    s.kind = kind;
    s.encoding = Encoding::Custom;
    s.caption = labelKey(s.control);
    s.page = QLatin1String(page);
    return s;
}
} // namespace

FamilyDescription juniperDescription()
{
    FamilyDescription d;
    d.windowClass = QStringLiteral("T_frmParaSet_Juniper");
    d.family = QStringLiteral("Juniper");
    d.transport = Transport::NamedValues;
    // Only the Bluetooth and release pages carry a condition; the other three are always shown.
    d.pages = {
        {QStringLiteral("tabBasic"), QStringLiteral("_ParaSet"), {}},
        {QStringLiteral("tabNetwork"), key(QStringLiteral("tabNetwork")), {}},
        {QStringLiteral("tabSerial"), key(QStringLiteral("tabSerial")), {}},
        {QStringLiteral("tabBT"), QStringLiteral("_BTSet"), notInList(QStringLiteral("NotHaveBT"))},
        {QStringLiteral("tabRelease"), key(QStringLiteral("tabRelease")),
         [](const SettingsContext &c, const SettingsForm &) {
             // The release page shows when the permission value is 1, or in debug mode regardless
             // of permissions.
             return c.permissionValue(QStringLiteral("9902010002")) == 1 || c.debug;
         }},
    };

    Setting name = custom("txtBTName", "bt_name", ControlKind::Edit, "tabBT");
    name.filter = KeyFilter::Printable;
    name.maxLength = 15;
    name.caption = QStringLiteral("_BTName");
    // The password takes the same io rule, so name and password are read and written together or
    // not at all.
    name.io = notInList(QStringLiteral("NotHaveBT"));
    Setting pwd = custom("txtBTPWD", "bt_pwd", ControlKind::Edit, "tabBT");
    pwd.filter = KeyFilter::Digits;
    pwd.clamp = false; // "0123" stays as typed
    pwd.maxLength = 4;
    pwd.caption = QStringLiteral("_BTPWD");
    pwd.io = name.io;
    d.settings << name << pwd;

    // For example, picking "_PrintType2" stores "on" under sw_ribbon, and "_On" for
    // gpbAutoPosition stores "calibation".
    d.settings << radio("gpbAutoPosition", "media_power_up", {"none", "calibation"}, 0, {"_Off", "_On"})
               << radio("gpbPrintType", "sw_ribbon", {"off", "on"}, 1, {"_PrintType1", "_PrintType2"})
               << radio("gpbReprintWhenError", "reprint_after_error", {"off", "on"}, 1, {"_Disable", "_Enable"});
    Setting paper = list("cmbJudgePaperMode", "media_sensor", Encoding::ValueKeyword,
                         textRows({"_PaperType_Label", "_PaperType_BlackMark", "_PaperType_Receipt"}), "tabBasic");
    paper.keyword = 1;
    d.settings << paper;
    d.settings << list("cmbDensity", "density", Encoding::ValueRow, numberRowsSource(0, 15), "tabBasic");
    // The two rows make row 0 "ON" and row 1 "OFF", the row the address boxes test.
    Setting dhcp = list("cmbDHCP", "eth_dhcp", Encoding::ValueKeyword, fixedRows({"ON", "OFF"}), "tabNetwork");
    dhcp.keyword = 0;
    d.settings << dhcp;
    d.settings << address("IP", "eth_ip") << address("Mask", "eth_mask") << address("Gateway", "eth_gateway");
    d.settings << list("cmbHeatAdj", "heat_adj", Encoding::ValueRow, fixedRows(heatAdjustList()), "tabBasic");
    d.settings << list("cmbPrintSpeed", "speed", Encoding::ValueRow,
                       [](const SettingsContext &c) {
                             return FillSpeedList(c.model, [&c](const QString &k) { return c.hasTrailing(k); });
                         }, "tabBasic");

    // The protocol rows are computed per context by JuniperSettings rather than fixed here.
    Setting protocol = custom("cmbProtocol", "ppl", ControlKind::List, "tabBasic");
    protocol.rows = [](const SettingsContext &c) { return JuniperSettings::protocolRows(c); };
    protocol.enabled = notInList(QStringLiteral("ProtocolDisable"), true);
    // The code page list belongs to the gpbLanguage group and has its own visible rule.
    Setting codepage = custom("cmbCodepage", "code_page", ControlKind::List, "tabBasic");
    codepage.rows = fixedRows(tsplCodePageList());
    codepage.group = QStringLiteral("gpbLanguage");
    codepage.visible = notInList(QStringLiteral("OnlyChinese"), true);
    d.settings << protocol << codepage;

    d.settings << list("cmbComBaud", "com_baud", Encoding::ValueRow,
                       fixedRows({"9600", "19200", "38400", "57600", "115200"}), "tabSerial")
               << list("cmbComWordLength", "com_wordlength", Encoding::ValueRow, fixedRows({"7", "8"}), "tabSerial")
               << list("cmbComParity", "com_parity", Encoding::ValueRow, fixedRows({"NONE", "ODD", "EVEN"}),
                       "tabSerial")
               << list("cmbComStopBits", "com_stopbits", Encoding::ValueRow, fixedRows({"1", "2"}), "tabSerial");
    Setting mode = list("cmbPrintMode", "print_mode", Encoding::ValueKeyword,
                        textRows({key("cmbPrintMode_Item1"), key("cmbPrintMode_Item2"), key("cmbPrintMode_Item3")}),
                        "tabBasic");
    mode.keyword = 6;
    d.settings << mode;
    Setting tear = list("txtTearOff", "tear_off", Encoding::ValueText, {}, "tabBasic");
    tear.kind = ControlKind::Edit;
    tear.filter = KeyFilter::SignedDigits;
    // Four characters leave room for a sign and three digits, covering -120 to 120.
    tear.maxLength = 4;
    tear.min = -120;
    tear.max = 120;
    d.settings << tear;
    Setting sensor = radio("RadioGroup1", "sensor_select", {"reflective", "transmissive"}, 0,
                           {key("RadioGroup1_Item1"), key("RadioGroup1_Item2")});
    // The lid-close key is chosen on show from the firmware version.
    Setting lid = radio("g5", "platenin_enter_pause", {"off", "on"}, 0, {"_Off", "_On"});
    d.settings << sensor << lid;

    // The same permission rule decides whether the release value is read and written and whether
    // it can be edited.
    Setting release = custom("cmbReleasePaper", "stickers_times", ControlKind::List, "tabRelease");
    release.io = permissionIs(QStringLiteral("0135000001"), 1);
    release.enabled = release.io;
    release.rows = [](const SettingsContext &c) { return JuniperSettings::releasePaperRows(c); };
    // Both display controls have an empty value key, so neither appears in the write order; the
    // tip also has no caption.
    Setting state = custom("txtReleasePaperState", "", ControlKind::Display, "tabRelease");
    Setting tip = custom("txtReleasePaperTip", "", ControlKind::Display, "tabRelease");
    tip.caption.clear();
    d.settings << release << state << tip;

    // Names every non-empty key of the settings above exactly once, with ppl first and eth_dhcp
    // before the three address keys.
    d.writeOrder = QStringList{"ppl", "bt_name", "bt_pwd", "media_power_up", "sw_ribbon", "reprint_after_error",
                               "code_page", "media_sensor", "density", "eth_dhcp", "eth_ip", "eth_mask",
                               "eth_gateway", "heat_adj", "speed", "com_baud", "com_wordlength", "com_parity",
                               "com_stopbits", "sensor_select", "platenin_enter_pause", "print_mode", "tear_off",
                               "stickers_times"};
    return d;
}

} // namespace lu::settings
