/*
 * Describes the Pine parameter-block window as Setting entries, each naming a form control, its
 * encoding and a byte offset into the block. Local helpers fill the shared fields of number boxes,
 * lists, reprint radios and the Bluetooth group. The session constructor sets the Bluetooth flag
 * on its own copy of the context before BlockSettingsSession receives it, then applies the rules
 * once.
 */
#include "settings/PineSettings.h"
#include "settings/OptionTables.h"

namespace lu::settings {

namespace {
// Caption keys take the form prefix: "lblHOrigin" becomes "FormParaSet_Pine_lblHOrigin".
QString key(const char *control) { return QStringLiteral("FormParaSet_Pine_") + QLatin1String(control); }

Setting box(const char *control, const char *label, int offset, int max, const char *page = "tabsA")
{
    Setting s;
    s.control = QLatin1String(control);
    s.kind = ControlKind::Edit;
    s.encoding = Encoding::SmallNumber;
    s.offset = offset;
    s.max = max;
    // Three digits are enough for the maxima used here, 89 and 255.
    s.maxLength = 3;
    s.filter = KeyFilter::Digits;
    s.caption = key(label);
    s.page = QLatin1String(page);
    return s;
}

Setting list(const char *control, Encoding encoding, int offset, RowsSource rows)
{
    Setting s;
    s.control = QLatin1String(control);
    s.encoding = encoding;
    s.offset = offset;
    s.rows = std::move(rows);
    // The caption swaps "_cmb" for "_lbl": "cmbDensity" gets "FormParaSet_Pine_lblDensity".
    s.caption = key(control).replace(QStringLiteral("_cmb"), QStringLiteral("_lbl"));
    s.page = QStringLiteral("tabsA");
    return s;
}

Setting reprintSwitch(const char *control, int offset)
{
    Setting s;
    s.control = QLatin1String(control);
    s.kind = ControlKind::Radio;
    s.encoding = Encoding::Switch;
    s.offset = offset;
    s.caption = key(control);
    // Row 0 is Disable and row 1 is Enable.
    s.itemTexts = {QStringLiteral("_Disable"), QStringLiteral("_Enable")};
    s.page = QStringLiteral("tabsA");
    // Only paper with gaps or marks can be reprinted; some models never offer it.
    s.enabled = allOf({rowIsNot(QStringLiteral("cmbDetectMode"), 0), notInList(QStringLiteral("ReprintDisenable"))});
    return s;
}

Setting bluetooth(Setting s)
{
    s.group = QStringLiteral("gpbBT");
    s.page = QStringLiteral("tabsA");
    // Both io and enabled follow the Bluetooth flag, so one context decision governs transfer and
    // editing together.
    s.io = bluetoothFlag();
    s.enabled = bluetoothFlag();
    return s;
}
} // namespace

FamilyDescription pineDescription()
{
    FamilyDescription d;
    d.windowClass = QStringLiteral("T_frmParaSet_Pine");
    d.family = QStringLiteral("Pine");
    d.transport = Transport::ParameterBlock;
    d.pages = {{QStringLiteral("tabsA"), QStringLiteral("_ParaSet"), {}},
               // The print-to-stop page is never shown.
               {QStringLiteral("tabsB"), QStringLiteral("_ParaSet"),
                [](const SettingsContext &, const SettingsForm &) { return false; }}};

    d.settings << list("cmbDensity", Encoding::ListRow, 57, numberRowsSource(0, 15));
    Setting speed = list("cmbPrintSpeed", Encoding::Speed, 78,
                         [](const SettingsContext &c) {
                             return FillSpeedList(c.model, [&c](const QString &k) { return c.hasTrailing(k); });
                         });
    d.settings << speed;
    Setting heat = list("cmbHeatAdj", Encoding::HeatAdjust, 84, fixedRows(heatAdjustList()));
    // Heat adjustment takes two bytes at 84 and 85, and its 21 rows run from -50 to 50.
    heat.size = 2;
    d.settings << heat;
    d.settings << list("cmbCodepage", Encoding::CodePage, 58, fixedRows(escCodePageList()));
    d.settings << list("cmbDetectMode", Encoding::ListRow, 60,
                       textRows({key("cmbDetectMode_Item1"), key("cmbDetectMode_Item2"), key("cmbDetectMode_Item3")}));
    d.settings << reprintSwitch("gpbReprintWhenError", 76) << reprintSwitch("gpbPrintReprint", 80);
    // Origins sit at offsets 12 and 14 with a maximum of 89; stop-print sits at 82 and can reach
    // 255.
    d.settings << box("txtHOrigin", "lblHOrigin", 12, 89) << box("txtVOrigin", "lblVOrigin", 14, 89)
               << box("txtStopPrint", "lblStopPrint", 82, 255);

    Setting name;
    name.control = QStringLiteral("txtBTName");
    name.kind = ControlKind::Edit;
    name.encoding = Encoding::BtName;
    name.offset = 215;
    name.size = 16;
    // Up to 10 typed characters go into a 16-byte field spanning offsets 215 to 230, so the
    // password at 231 follows directly.
    name.maxLength = 10;
    name.filter = KeyFilter::Printable;
    name.caption = QStringLiteral("_BTName");
    d.settings << bluetooth(name);
    // The password starts as a copy of the name, so its kind is already set before its own fields
    // change.
    Setting pwd = name;
    pwd.control = QStringLiteral("txtBTPWD");
    pwd.encoding = Encoding::BtPassword;
    pwd.offset = 231;
    pwd.size = 4;
    pwd.maxLength = 4;
    pwd.filter = KeyFilter::Digits;
    pwd.caption = QStringLiteral("_BTPWD");
    d.settings << bluetooth(pwd);
    Setting pairing;
    pairing.control = QStringLiteral("chkSimplePairing");
    pairing.kind = ControlKind::Check;
    pairing.encoding = Encoding::Pairing;
    pairing.offset = 236;
    pairing.caption = QStringLiteral("Lang_Word_SimplePairing");
    d.settings << bluetooth(pairing);

    // Print-to-stop at offset 8 lives on tabsB, whose page rule always returns false.
    d.settings << box("txtPrintToStop", "lblPrintToStop", 8, 89, "tabsB");
    return d;
}

bool PineSettings::hasBluetooth(const SettingsContext &c)
{
    return c.has(QStringLiteral("PineWithBT")) || isBuiltInBluetoothModel(c.listedName);
}

PineSettings::PineSettings(SettingsContext context)
    : BlockSettingsSession(pineDescription(), [&context] {
          context.bluetooth = hasBluetooth(context);
          return context;
      }())
{
    applyRules();
}

} // namespace lu::settings
