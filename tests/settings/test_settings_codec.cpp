// The settings codec on the families' descriptions, without a window or a printer: block bytes to shown values
// and back, named values to writes, the clamps and key filters of the boxes.
#include "settings/JuniperSettings.h"
#include "settings/PineSettings.h"

#include <QTest>

using namespace lu::settings;
using lu::comm::ParameterBlock;

namespace {
// A context with the given feature lists (model names per key) and permission values.
SettingsContext context(const QString &model, const QHash<QString, QStringList> &lists = {},
                        const QHash<QString, int> &permissions = {})
{
    // inList ignores its bool argument and only asks whether the model is in the list under the
    // key. permission gives 0 for any name not passed in. text returns the key itself, so shown
    // texts equal their keys, as the release paper tip below shows.
    SettingsContext c;
    c.model = model;
    c.listedName = model;
    c.inList = [lists, model](const QString &key, bool) { return lists.value(key).contains(model); };
    c.listText = [](const QString &) { return QString(); };
    c.permission = [permissions](const QString &n) { return permissions.value(n); };
    c.text = [](const QString &key) { return key; };
    return c;
}

// Starts from i*7+3 (mod 256) so neighbouring bytes differ. It then sets the bytes the Pine window
// reads as list rows, switches or boxes to values inside their ranges, so decoding and re-encoding
// an untouched block can give the same bytes back.
ParameterBlock patterned()
{
    ParameterBlock b{};
    for (int i = 0; i < 256; ++i)
        b[i] = uint8_t(i * 7 + 3);
    b[0] = 0x78;
    b[57] = 3;  // density
    b[58] = 1;  // Katakana
    b[60] = 1;  // paper type
    b[78] = 3;  // speed
    // Bytes 84 and 85 hold the heat adjustment, low byte first; 0 and 0 read as 0.
    b[84] = 0;
    b[85] = 0;
    // Switches, boxes and pairing hold what the window itself writes.
    b[8] = 3;
    b[12] = 5;
    b[14] = 6;
    b[76] = 1;
    b[80] = 0;
    b[82] = 10;
    b[236] = 1;
    return b;
}

// Listing the model under PineWithBT is what the Bluetooth name tests rely on. untouchedBytes uses
// a context without it and sees context().bluetooth as false.
SettingsContext pineWithBt() { return context("Pine P200", {{"PineWithBT", {"Pine P200"}}, {"IPS4", {"Pine P200"}}}); }
} // namespace

class TestSettingsCodec : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void heatAdjustment_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        // Two's complement in 16 bits, low byte first: -5 is 0xFFFB, 5 is 0x0005 and -50 is
        // 0xFFCE.
        QTest::newRow("-5") << "-5" << 0xFB << 0xFF;
        QTest::newRow("5") << "5" << 0x05 << 0x00;
        QTest::newRow("-50") << "-50" << 0xCE << 0xFF;
    }
    void heatAdjustment()
    {
        QFETCH(QString, chosen);
        QFETCH(int, low);
        QFETCH(int, high);
        PineSettings pine(pineWithBt());
        ParameterBlock b = patterned();
        // 0xF1 then 0xFF is 0xFFF1, which is -15. The decode must show -15 before the new choice
        // overwrites both bytes.
        b[84] = 0xF1;
        b[85] = 0xFF;
        decodeBlock(pine.description(), b, pine.context(), pine.form());
        QCOMPARE(pine.form().rowText("cmbHeatAdj"), QStringLiteral("-15"));
        QString problem;
        QVERIFY2(pine.applyText("cmbHeatAdj", chosen, &problem), qPrintable(problem));
        const ParameterBlock out = encodeBlock(pine.description(), pine.form(), pine.context(), b);
        QCOMPARE(int(out[84]), low);
        QCOMPARE(int(out[85]), high);
    }

    void speedRows_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("written");
        // Stored values 2 to 4 are rows 0 to 2. Any other value, above or below that range, shows
        // row 0 and so writes back 2.
        QTest::newRow("2 is the first row") << 2 << 0 << 2;
        QTest::newRow("4 is the last row") << 4 << 2 << 4;
        QTest::newRow("beyond the list") << 5 << 0 << 2;
        QTest::newRow("0 shows and writes the first row") << 0 << 0 << 2;
        QTest::newRow("1 too") << 1 << 0 << 2;
    }
    void speedRows()
    {
        QFETCH(int, stored);
        QFETCH(int, row);
        QFETCH(int, written);
        PineSettings pine(pineWithBt());
        QCOMPARE(pine.form().value("cmbPrintSpeed").rows, (QStringList{"2", "3", "4"}));
        ParameterBlock b = patterned();
        b[78] = uint8_t(stored);
        decodeBlock(pine.description(), b, pine.context(), pine.form());
        QCOMPARE(pine.form().index("cmbPrintSpeed"), row);
        QCOMPARE(int(encodeBlock(pine.description(), pine.form(), pine.context(), b)[78]), written);
    }

    void bluetoothName()
    {
        PineSettings pine(pineWithBt());
        ParameterBlock b = patterned();
        // Sixteen bytes from offset 215. The shown name stops at the blank, so "AB CD" reads as
        // "AB".
        const QByteArray stored("AB CD\0\0\0\0\0\0\0\0\0\0\0", 16);
        std::copy(stored.begin(), stored.end(), b.begin() + 215);
        decodeBlock(pine.description(), b, pine.context(), pine.form());
        QCOMPARE(pine.form().text("txtBTName"), QStringLiteral("AB"));

        QString problem;
        QVERIFY(pine.applyText("txtBTName", "ABCDEFGHIJ", &problem));
        QVERIFY(!pine.applyText("txtBTName", "ABCDEFGHIJK", &problem)); // the box holds 10 characters
        QVERIFY(!pine.applyText("txtBTName", "AB CD", &problem));       // the key filter swallows the blank
        const ParameterBlock out = encodeBlock(pine.description(), pine.form(), pine.context(), b);
        // The written name fills the rest of its 16 bytes with zeros after its 10 characters.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(out.data()) + 215, 16),
                 QByteArray("ABCDEFGHIJ\0\0\0\0\0\0", 16));
        QVERIFY(pine.check());
        // setText goes around applyText's key filter, so only check() catches a character that has
        // no byte.
        pine.form().setText("txtBTName", QString::fromUtf8("Ab\xC3\xA9")); // pasted: no byte for it
        QVERIFY(!pine.check());
    }

    void untouchedBytes()
    {
        // A model without Bluetooth leaves 215 to 236 alone; an unchanged read writes back the same block.
        PineSettings pine(context("Pine", {{"IPS3", {"Pine"}}}));
        // Without PineWithBT the context has no Bluetooth, so the Bluetooth name and pairing
        // controls do not write even when their values change.
        QVERIFY(!pine.context().bluetooth);
        const ParameterBlock b = patterned();
        decodeBlock(pine.description(), b, pine.context(), pine.form());
        QCOMPARE(encodeBlock(pine.description(), pine.form(), pine.context(), b), b);
        QString problem;
        QVERIFY(!pine.applyText("txtBTName", "X", &problem)); // disabled
        pine.form().setText("txtBTName", "CHANGED");
        pine.form().setIndex("chkSimplePairing", 1);
        // "#9" picks row 9 of the density list. It is written as 9 to byte 57, the only byte that
        // may differ from the read block.
        QVERIFY(pine.applyText("cmbDensity", "#9", &problem));
        const ParameterBlock out = encodeBlock(pine.description(), pine.form(), pine.context(), b);
        for (int i = 0; i < 256; ++i)
            if (i != 57)
                QVERIFY2(out[i] == b[i], qPrintable(QString::number(i)));
        QCOMPARE(int(out[57]), 9);
    }

    void codePageRoundTrip()
    {
        PineSettings pine(pineWithBt());
        ParameterBlock b = patterned();
        QString problem;
        // PC437 is written as 0, and 0 reads back as the row "Default", so this choice does not
        // come back under its own name. ABICOMP is 67 in both directions.
        QVERIFY(pine.applyText("cmbCodepage", "PC437(USA:Standard Europe)", &problem));
        b = encodeBlock(pine.description(), pine.form(), pine.context(), b);
        QCOMPARE(int(b[58]), 0);
        decodeBlock(pine.description(), b, pine.context(), pine.form());
        QCOMPARE(pine.form().rowText("cmbCodepage"), QStringLiteral("Default"));
        QVERIFY(pine.applyText("cmbCodepage", "ABICOMP", &problem));
        b = encodeBlock(pine.description(), pine.form(), pine.context(), b);
        QCOMPARE(int(b[58]), 67);
        decodeBlock(pine.description(), b, pine.context(), pine.form());
        QCOMPARE(pine.form().rowText("cmbCodepage"), QStringLiteral("ABICOMP"));
    }

    void reprintRule()
    {
        PineSettings pine(pineWithBt());
        QString problem;
        // Detect mode row 0 disables the reprint-on-error group, and row 1 enables the reprint
        // group. A model in ReprintDisenable keeps the error group disabled for any row, and
        // applyText on a disabled control fails.
        QVERIFY(pine.applyText("cmbDetectMode", "#0", &problem));
        QVERIFY(!pine.form().value("gpbReprintWhenError").enabled);
        QVERIFY(pine.applyText("cmbDetectMode", "#1", &problem));
        QVERIFY(pine.form().value("gpbPrintReprint").enabled);
        PineSettings never(context("Pine P200", {{"ReprintDisenable", {"Pine P200"}}}));
        QVERIFY(never.applyText("cmbDetectMode", "#2", &problem));
        QVERIFY(!never.form().value("gpbReprintWhenError").enabled);
        QVERIFY(!never.applyText("gpbReprintWhenError", "1", &problem));
    }

    void clamps_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Typed values are clamped when applied: 95 is above the range and becomes 89, empty
        // becomes 0, a tear-off of -130 becomes -120, and a lone minus becomes 0.
        QTest::newRow("above the range") << "Pine" << "txtHOrigin" << "95" << "89";
        QTest::newRow("empty") << "Pine" << "txtStopPrint" << "" << "0";
        QTest::newRow("in range") << "Pine" << "txtStopPrint" << "255" << "255";
        QTest::newRow("tear-off below") << "Juniper" << "txtTearOff" << "-130" << "-120";
        QTest::newRow("tear-off minus alone") << "Juniper" << "txtTearOff" << "-" << "0";
    }
    void clamps()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // Both families go through the SettingsSession base, so applyText and form() are the same
        // calls for each.
        std::unique_ptr<SettingsSession> s;
        if (window == u"Pine")
            s = std::make_unique<PineSettings>(pineWithBt());
        else
            s = std::make_unique<JuniperSettings>(context("Juniper J300"));
        QString problem;
        QVERIFY2(s->applyText(control, typed, &problem), qPrintable(problem));
        QCOMPARE(s->form().text(control), shown);
    }

    void pastedTextIsClampedLikeEmpty()
    {
        PineSettings pine(pineWithBt());
        // setText skips the key filter. leaveBox then clamps text that is not a number the same
        // way it clamps an empty box.
        pine.form().setText("txtVOrigin", "12abc");
        pine.leaveBox("txtVOrigin");
        QCOMPARE(pine.form().text("txtVOrigin"), QStringLiteral("0"));
        QString problem;
        QVERIFY(!pine.applyText("txtVOrigin", "1a", &problem)); // the key filter would not let "a" through
        QVERIFY(!pine.applyText("txtPrintToStop", "5", &problem)); // its page is never shown
    }

    void juniperAddresses()
    {
        JuniperSettings j(context("Juniper J300"));
        QString problem;
        // Box i of each address gets IP i, mask 255 and gateway 10+i, so the gateway boxes read
        // 11, 12, 13 and 14.
        for (int i = 1; i <= 4; ++i) {
            j.form().setText(QStringLiteral("txtIP%1").arg(i), QString::number(i));
            j.form().setText(QStringLiteral("txtMask%1").arg(i), "255");
            j.form().setText(QStringLiteral("txtGateway%1").arg(i), QString::number(10 + i));
        }
        // With DHCP on, the address boxes are disabled and none of the three address keys is
        // written.
        QVERIFY(j.applyText("cmbDHCP", "ON", &problem));
        QVERIFY(!j.applyText("txtIP1", "7", &problem)); // disabled with DHCP on
        auto keys = [&j] {
            QStringList out;
            for (const NamedWrite &w : j.writes())
                out << w.key;
            return out;
        };
        QVERIFY(!keys().contains("eth_ip") && !keys().contains("eth_mask") && !keys().contains("eth_gateway"));

        QVERIFY(j.applyText("cmbDHCP", "OFF", &problem));
        QVERIFY(j.applyText("txtIP3", "", &problem)); // one blank octet box
        QCOMPARE(j.form().text("txtIP3"), QStringLiteral("0")); // the clamp fills it on leaving the box
        // setText puts a blank back after the clamp. One blank octet leaves eth_ip out, while the
        // complete mask and gateway are still written.
        j.form().setText("txtIP3", " ");
        QStringList k = keys();
        QVERIFY(!k.contains("eth_ip"));
        QVERIFY(k.contains("eth_mask") && k.contains("eth_gateway"));
        for (const NamedWrite &w : j.writes())
            if (w.key == u"eth_gateway")
                QCOMPARE(w.value, QStringLiteral("11.12.13.14."));
    }

    void juniperModelRules()
    {
        // A model without Bluetooth, with EPL, release paper up to 255 and its page shown.
        JuniperSettings j(context("Juniper J500", {{"NotHaveBT", {"Juniper J500"}}, {"HaveEPL", {"Juniper J500"}}},
                                  {{"0135000001", 1}, {"0135000052", 1}, {"9902010002", 1}}));
        QCOMPARE(j.form().value("cmbProtocol").rows, (QStringList{"TSPL", "ZPL", "EPL"}));
        // 256 rows, for the values 0 to 255.
        QCOMPARE(j.form().value("cmbReleasePaper").rows.size(), 256);
        QVERIFY(j.form().value("cmbReleasePaper").enabled && j.form().value("cmbReleasePaper").visible);
        QVERIFY(!j.form().value("txtBTName").visible);
        QVERIFY(j.check()); // no password to check
        QString problem;
        QVERIFY(j.applyText("cmbReleasePaper", "200", &problem));
        // The context's text returns each key, so the tip is three text keys run together.
        QCOMPARE(j.form().text("txtReleasePaperTip"),
                 QStringLiteral("Lang_All_00210024_11Lang_All_00010002_11Lang_All_00210027_11"));
        // Switching the protocol to EPL changes the code page list to 29 rows and the density row
        // to 7. Under ZPL, in juniperValues, these are 21 rows and 15.
        QVERIFY(j.applyText("cmbProtocol", "EPL", &problem));
        QCOMPARE(j.form().value("cmbCodepage").rows.size(), 29);
        QCOMPARE(j.form().rowText("cmbDensity"), QStringLiteral("7"));
        QStringList keys;
        for (const NamedWrite &w : j.writes())
            keys << w.key + u'=' + w.value;
        QVERIFY(!keys.join(' ').contains("bt_"));
        QVERIFY(keys.contains("stickers_times=200"));
        QVERIFY(keys.contains("ppl=EPL"));

        JuniperSettings withBt(context("Juniper J300"));
        // Without NotHaveBT the Bluetooth password box counts, and an empty one fails check().
        QVERIFY(!withBt.check()); // the password box is empty
    }

    void juniperShortAddressAnswer()
    {
        JuniperSettings j(context("Juniper J300"));
        // The eth_ip boxes in description order, which decodeAddress fills octet by octet.
        QList<const Setting *> boxes;
        for (const Setting &s : j.description().settings)
            if (s.key == u"eth_ip")
                boxes << &s;
        // "10.20.30" has three octets: boxes 1 to 3 take them, and box 4 is left empty.
        decodeAddress(boxes, "10.20.30", j.form());
        QCOMPARE(j.form().text("txtIP3"), QStringLiteral("30"));
        QCOMPARE(j.form().text("txtIP4"), QString());
        j.form().setText("txtIP1", "9");
        decodeAddress(boxes, "1.2.3", j.form()); // 6 characters or fewer is no address
        QCOMPARE(j.form().text("txtIP1"), QStringLiteral("9"));
    }

    void juniperValues()
    {
        // "Printer-A1B2" and "P-A1B2" lose their dash and what follows it. "-A1B2", with nothing
        // before the dash, and "Printer", with no dash at all, stay as they are.
        QCOMPARE(JuniperSettings::shownBluetoothName("Printer-A1B2"), QStringLiteral("Printer"));
        QCOMPARE(JuniperSettings::shownBluetoothName("P-A1B2"), QStringLiteral("P"));
        QCOMPARE(JuniperSettings::shownBluetoothName("-A1B2"), QStringLiteral("-A1B2"));
        QCOMPARE(JuniperSettings::shownBluetoothName("Printer"), QStringLiteral("Printer"));

        JuniperSettings j(context("Juniper J300"));
        SettingsForm &f = j.form();
        // decodeValue maps a stored text to a row: "calibation" to 1 and "none" to 0. For
        // RadioGroup1, "something" shows as row 1.
        decodeValue(*j.description().find("gpbAutoPosition"), "calibation", f);
        QCOMPARE(f.index("gpbAutoPosition"), 1);
        decodeValue(*j.description().find("gpbAutoPosition"), "none", f);
        QCOMPARE(f.index("gpbAutoPosition"), 0);
        decodeValue(*j.description().find("RadioGroup1"), "something", f);
        QCOMPARE(f.index("RadioGroup1"), 1);
        decodeValue(*j.description().find("cmbJudgePaperMode"), "black mark", f);
        QCOMPARE(f.index("cmbJudgePaperMode"), 1);
        QString problem;
        // Choosing label paper (row 0) sets RadioGroup1 to 1, the transmissive sensor, which is
        // later sent as media_sensor=gap.
        QVERIFY(j.applyText("cmbJudgePaperMode", "#0", &problem));
        QCOMPARE(f.index("RadioGroup1"), 1); // label paper: transmissive
        QVERIFY(j.applyText("gpbAutoPosition", "1", &problem));
        QVERIFY(j.applyText("cmbProtocol", "ZPL", &problem));
        QCOMPARE(f.rowText("cmbDensity"), QStringLiteral("15"));
        QCOMPARE(f.value("cmbCodepage").rows.size(), 21);
        QVERIFY(j.applyText("cmbCodepage", "Latin(1252)", &problem));
        QMap<QString, QString> sent;
        for (const NamedWrite &w : j.writes())
            sent.insert(w.key, w.value);
        QCOMPARE(sent.value("ppl"), QStringLiteral("ZPL"));
        QCOMPARE(sent.value("code_page"), QStringLiteral("1252"));
        QCOMPARE(sent.value("media_power_up"), QStringLiteral("calibation"));
        QCOMPARE(sent.value("media_sensor"), QStringLiteral("gap"));
        QVERIFY(!sent.contains("stickers_times")); // release paper off for this model
        // The protocol write comes first among all the writes.
        QCOMPARE(j.writes().first().key, QStringLiteral("ppl"));
    }

    // The encodings the other families need, on small descriptions of their own: a control with two store
    // places, row offsets, voltage, lengths, and a numbered key's signed length.
    void otherFamilyEncodings()
    {
        const SettingsContext c = context("Any");
        Setting row;
        row.control = "cmbPaper";
        // The row and the sensor share the control cmbPaper. The row is stored at 59, and the
        // secondary copy maps the row through valueMap into 58, so storeOf lists "59;58".
        row.offset = 59;
        row.rows = fixedRows({"auto", "label", "receipt", "mark"});
        Setting sensor = row;
        sensor.offset = 58;
        sensor.encoding = Encoding::RowMap;
        sensor.valueMap = {0, 1, 0, 2};
        sensor.secondary = true;
        Setting volts;
        volts.control = "txtVoltage";
        volts.kind = ControlKind::Edit;
        volts.encoding = Encoding::Voltage;
        volts.offset = 62;
        volts.size = 2;
        volts.max = 3.3;
        volts.filter = KeyFilter::Decimal;
        Setting length = volts;
        length.control = "txtLabelLength";
        length.encoding = Encoding::Length;
        length.offset = 70;
        length.max = 500;
        length.filter = KeyFilter::Digits;
        Setting alder = row;
        alder.control = "cmbAlderPaper";
        alder.offset = 100;
        // base 1 adds one to the row index when it is stored, so row 0 is written as 1.
        alder.base = 1;
        alder.rows = fixedRows({"label", "continuous", "mark"});
        FamilyDescription d;
        d.settings = {row, sensor, volts, length, alder};
        BlockSettingsSession s(d, c);
        QCOMPARE(s.description().storeOf("cmbPaper"), QStringLiteral("59;58"));

        ParameterBlock b{};
        // 0x78 at byte 0, as patterned() sets it; every other byte starts at zero.
        b[0] = 0x78;
        QString problem;
        // Row 2 goes to byte 59 as 2, and to byte 58 as valueMap[2], which is 0.
        QVERIFY(s.applyText("cmbPaper", "#2", &problem));
        QVERIFY(s.applyText("txtVoltage", "1.65", &problem));
        QVERIFY(s.applyText("txtLabelLength", "100", &problem));
        QVERIFY(s.applyText("cmbAlderPaper", "#0", &problem));
        b = encodeBlock(d, s.form(), c, b);
        QCOMPARE(int(b[58]), 0);
        QCOMPARE(int(b[59]), 2);
        // 1.65 against a 3.3 maximum comes out as 0x0800, low byte first, and the decode below
        // reads it back as 1.65.
        QCOMPARE(int(b[62]), 0x00);
        QCOMPARE(int(b[63]), 0x08);
        // A length of 100 is stored as 0x0320, which is 800, eight times the typed value.
        // SignedLength below scales the same way.
        QCOMPARE(int(b[70]), 0x20);
        QCOMPARE(int(b[71]), 0x03);
        QCOMPARE(int(b[100]), 1);

        // A new form built from the same description reads every value back from the encoded
        // block.
        SettingsForm fresh(d, c);
        decodeBlock(d, b, c, fresh);
        QCOMPARE(fresh.index("cmbPaper"), 2);
        QCOMPARE(fresh.text("txtLabelLength"), QStringLiteral("100"));
        QCOMPARE(fresh.text("txtVoltage"), QStringLiteral("1.65"));
        QCOMPARE(fresh.index("cmbAlderPaper"), 0);

        Setting stop;
        stop.control = "txtPrintToStop";
        stop.kind = ControlKind::Edit;
        stop.encoding = Encoding::SignedLength;
        stop.keyNumber = 208;
        stop.size = 2;
        stop.min = -10;
        stop.max = 10;
        stop.filter = KeyFilter::SignedDigits;
        FamilyDescription oak;
        // Numbered-key families write each setting under its own key number and value, not into a
        // block.
        oak.transport = Transport::NumberedKeys;
        oak.settings = {stop};
        SettingsForm form(oak, c);
        form.setText("txtPrintToStop", "-3");
        // One write per setting: key 208 with -3 * 8 = -24 as two bytes, low byte first, 0xE8 then
        // 0xFF.
        const QList<KeyWrite> writes = encodeNumbered(oak, form, c);
        QCOMPARE(writes.size(), 1);
        QCOMPARE(writes[0].keyNumber, 208);
        QCOMPARE(writes[0].value, QByteArray("\xE8\xFF", 2)); // -24 dots
        SettingsForm back(oak, c);
        // decodeNumbered reads through the callback and returns -1 when every key answered. When
        // the read gives nothing, it returns the key that failed, 208.
        QCOMPARE(decodeNumbered(oak, c, back, [](int, int) { return std::optional<QByteArray>(QByteArray("\xE8\xFF", 2)); }), -1);
        QCOMPARE(back.text("txtPrintToStop"), QStringLiteral("-3"));
        QCOMPARE(decodeNumbered(oak, c, back, [](int, int) { return std::optional<QByteArray>(); }), 208);
    }
};

QTEST_GUILESS_MAIN(TestSettingsCodec)
#include "test_settings_codec.moc"
