// The block families through their descriptions, as one table: a model of the family, the block as the printer
// holds it, the user's changes, and what is shown and written. Then the checks of "Set" that differ per family
// and the numbered-key windows' encodings.
#include "platform/MessageService.h"
#include "settings/BlockFamilies.h"
#include "settings/Families.h"
#include "settings/NumberedKeySettings.h"

#include <QTest>

using namespace lu::settings;
using lu::comm::ParameterBlock;
using Lists = QHash<QString, QStringList>;

namespace {
// Builds the context a session sees for one model: a list check is true when the list named by the
// key holds the model (the second argument is ignored), list text is always empty, a permission
// not in the hash reads as 0, and text lookups return the key itself, which is why shown values in
// the tables are keys such as "_PaperType_Label".
SettingsContext context(const QString &model, const Lists &lists = {}, const QHash<QString, int> &permissions = {})
{
    SettingsContext c;
    c.model = model;
    c.listedName = model;
    c.inList = [lists, model](const QString &key, bool) { return lists.value(key).contains(model); };
    c.listText = [](const QString &) { return QString(); };
    c.permission = [permissions](const QString &n) { return permissions.value(n); };
    c.text = [](const QString &key) { return key; };
    return c;
}

// Every byte different, so a byte written by mistake shows.
ParameterBlock patterned()
{
    // Fills all 256 bytes from i * 7 + 3, truncated to 8 bits, so a byte the encoder should have
    // left alone differs from whatever it might have been set to.
    ParameterBlock b{};
    for (int i = 0; i < 256; ++i)
        b[i] = uint8_t(i * 7 + 3);
    b[0] = 0x78;
    return b;
}

// "offset=value" pairs.
QMap<int, int> bytes(const QStringList &pairs)
{
    // Parses "offset=value" pairs: the offset is decimal, and the value uses base 0 so "0x30"
    // reads as 48. Text that does not parse gives 0, and a repeated offset keeps its last value.
    QMap<int, int> out;
    for (const QString &p : pairs)
        out.insert(p.section(u'=', 0, 0).toInt(), p.section(u'=', 1).toInt(nullptr, 0));
    return out;
}
} // namespace

// Data-driven checks of the settings families: each test builds a session with
// createSettingsSession, feeds it stored bytes or key values, compares what the form shows,
// applies text changes and checks the encoded result.
class TestSettingsFamilies : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Installs the recording service once, so every test in the class shares m_messages and must
    // clear it when it counts messages.
    void initTestCase() { lu::platform::MessageService::install(&m_messages); }

    // One row per block family: stored bytes are laid over the patterned block, decoded, compared
    // as shown, changed as a user would, encoded, then checked both at the written offsets and at
    // offsets expected to keep their read value.
    void blockFamilies_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("model");
        QTest::addColumn<Lists>("lists");
        QTest::addColumn<QStringList>("stored");  // offset=value over the patterned block
        QTest::addColumn<QStringList>("shown");   // control=value after the read
        QTest::addColumn<QStringList>("changes"); // control=value, as a user's changes
        QTest::addColumn<QStringList>("written"); // offset=value after "Set"
        QTest::addColumn<QStringList>("untouched"); // offsets written back as read

        // Rows pass this empty table when the model must be in no list.
        const Lists none;
        QTest::newRow("Maple paper row 2 is sensor code 0")
            << "T_frmParaSet_Maple" << "Holly H100" << none << QStringList{"59=1", "58=1"}
            << QStringList{"cmbDetectMode=_PaperType_Label", "cmbProtocol=ESC Protocol"}
            << QStringList{"cmbDetectMode=#2"} << QStringList{"58=0", "59=2"} << QStringList{"57", "60"};
        QTest::newRow("Maple black mark is sensor code 2")
            << "T_frmParaSet_Maple" << "Sugar Maple M200" << Lists{{"Maple_ParameterSetting", {"Sugar Maple M200"}}}
            << QStringList{"59=7"} << QStringList{"cmbDetectMode=_PaperType_Auto"} << QStringList{"cmbDetectMode=#3"}
            << QStringList{"58=2", "59=3"} << QStringList{"61"};
        // Bytes 62 and 63 read low byte first as 0x0800, 2048, shown as 1.65; changes apply in
        // order, so after 3.9 and then 1.65 the same two bytes are expected back.
        QTest::newRow("Maple voltage 1.65 is 2048")
            << "T_frmParaSet_Maple" << "Holly H100" << none << QStringList{"62=0", "63=8"}
            << QStringList{"txtVoltage=1.65"} << QStringList{"txtVoltage=3.9", "txtVoltage=1.65"}
            << QStringList{"62=0", "63=8"} << QStringList{"60", "67"};
        // At 8 dots per mm, 0x0130 is 304 dots, 38 mm; a maximum of 10 mm is raised to 38 mm and
        // written as 0x30 and 1 at 70 and 71, and a noise threshold of 250 is expected as 100 at
        // 66.
        QTest::newRow("Maple lengths are held to 38..400 mm")
            << "T_frmParaSet_Maple" << "Holly H100" << none << QStringList{"64=0x30", "65=1"}
            << QStringList{"txtMinLabelLen=38"} << QStringList{"txtMaxLabelLen=10", "txtNoiseThreshold=250"}
            << QStringList{"70=0x30", "71=1", "66=100"} << QStringList{};
        QTest::newRow("Alder label row is 1 and 1")
            << "T_frmParaSet_Alder" << "Larch L300" << none << QStringList{"59=3", "58=2"}
            << QStringList{"cmbDetectMode=_PaperType_BlackMark"} << QStringList{"cmbDetectMode=#0"}
            << QStringList{"58=1", "59=1"} << QStringList{"126", "128"};
        QTest::newRow("Alder continuous is 0 and 2")
            << "T_frmParaSet_Alder_Rowan" << "Larch L200" << none << QStringList{"59=0"}
            << QStringList{"cmbDetectMode=_PaperType_Label"} << QStringList{"cmbDetectMode=#1"}
            << QStringList{"58=0", "59=2"} << QStringList{"84", "88"};
        // The heat word is two's complement, low byte first: 0xFFF6 is -10, and 15 is written as
        // 15 then 0.
        QTest::newRow("Alder Gannet heat and speed at 128 and 126")
            << "T_frmParaSet_Alder_Gannet" << "Larch L300" << none << QStringList{"128=0xF6", "129=0xFF", "126=3"}
            << QStringList{"cmbHeatAdj=-10", "cmbPrintSpeed=3"} << QStringList{"cmbHeatAdj=15"}
            << QStringList{"128=15", "129=0", "126=3"} << QStringList{"130", "132"};
        QTest::newRow("Alder density rows 0 to 4, a static address")
            << "T_frmParaSet_Alder" << "Larch L300" << none << QStringList{"34=5", "84=0", "88=10"}
            << QStringList{"cmbDensity=0", "txtIP1=10"} << QStringList{"txtIP1=192", "txtGateway4=300"}
            << QStringList{"34=0", "88=192", "99=255"} << QStringList{"85"};
        // 0x0320 is 800 dots, 100 mm; a minimum of 600 mm comes out as 0x0FA0, 4000 dots, 500 mm.
        QTest::newRow("Beech 100 mm is 800 dots")
            << "T_frmParaSet_Beech" << "Beech B300" << none << QStringList{"70=0x20", "71=3"}
            << QStringList{"txtMaxLabelLen=100"} << QStringList{"txtMaxLabelLen=100", "txtMinLabelLen=600"}
            << QStringList{"70=0x20", "71=3", "134=0xA0", "135=0x0F"} << QStringList{"72", "133"};
        QTest::newRow("Aspen heat 10 at 90")
            << "T_frmParaSet_Aspen" << "Aspen A310" << none << QStringList{"92=3", "90=0", "91=0", "67=1"}
            << QStringList{"cmbPrintSpeed=3", "cmbCharacterMode=Codepage"} << QStringList{"cmbHeatAdj=10"}
            << QStringList{"90=10", "91=0", "92=3"} << QStringList{"10", "20", "23", "25"};
        // Name and password are written as ASCII: "ABCDEFGHI" fills 10 to 18 with a 0 at 19, and
        // "1234" fills 20 to 23 with 0 at 24 and 25.
        QTest::newRow("Aspen Bluetooth name and password share bytes")
            << "T_frmParaSet_Aspen" << "Aspen A300" << Lists{{"Aspen_ParameterSetting_WithBT", {"Aspen A300"}}}
            << QStringList{} << QStringList{}
            << QStringList{"txtBTName=ABCDEFGHI", "txtBTPWD=1234"}
            << QStringList{"10=65", "18=73", "19=0", "20=49", "23=52", "24=0", "25=0"} << QStringList{"26", "9"};
        QTest::newRow("Fir density equal to the row count shows row 0")
            << "T_frmParaSet_Fir" << "Fir F200" << none << QStringList{"34=16", "132=2"}
            << QStringList{"cmbDensity=0", "cmbPrintSpeed=2"} << QStringList{"gpbSmallLabel=1"}
            << QStringList{"34=0", "101=1", "132=2"} << QStringList{"55", "56", "68"};
        // A stop value of 300 does not fit the byte and is expected as 255 at 114.
        QTest::newRow("Willow keeps what it does not show")
            << "T_frmParaSet_Willow" << "Willow W200" << none << QStringList{"58=2", "114=12"}
            << QStringList{"cmbDetectMode=_PaperType_BlackMark", "txtStopPrint=12"} << QStringList{"txtStopPrint=300"}
            << QStringList{"114=255", "58=2"} << QStringList{"55", "56", "101", "9"};
        // "AB" lands at 9 and 10 with a 0 after it, "0000" as 48s from 25 to 28, and turning
        // simple pairing off writes 0 at 31.
        QTest::newRow("Cedar Bluetooth fields at 9, 25 and 31")
            << "T_frmParaSet_Cedar" << "Cedar C200" << Lists{{"PineWithBT", {"Cedar C200"}}} << QStringList{"31=1"}
            << QStringList{"chkSimplePairing=1"} << QStringList{"txtBTName=AB", "txtBTPWD=0000", "chkSimplePairing=0"}
            << QStringList{"9=65", "10=66", "11=0", "24=0", "25=48", "28=48", "31=0"} << QStringList{"29", "30"};
        QTest::newRow("Cedar without Bluetooth leaves its bytes")
            << "T_frmParaSet_Cedar" << "Cedar C200" << none << QStringList{"55=1"}
            << QStringList{"cmbCodepage=Katakana"} << QStringList{} << QStringList{"55=1"}
            << QStringList{"9", "24", "25", "31"};
        QTest::newRow("Birch Bluetooth fields at 199, 20 and 162")
            << "T_frmParaSet_Birch" << "Birch B200" << Lists{{"PineWithBT", {"Birch B200"}}} << QStringList{"56=3"}
            << QStringList{"cmbCharacterSet=#3"} << QStringList{"txtBTName=XY", "txtBTPWD=9876", "chkSimplePairing=1"}
            << QStringList{"199=88", "200=89", "201=0", "20=57", "23=54", "162=1", "56=3"} << QStringList{"24", "9"};
        // 501 mm is held to 500 mm, written as 4000 dots, 0x0FA0, at 68 and 69.
        QTest::newRow("Acacia lengths 0 to 500 mm")
            << "T_frmParaSet_Acacia" << "Acacia A200" << none << QStringList{} << QStringList{}
            << QStringList{"txtMaxBlackMarkLen=501"} << QStringList{"68=0xA0", "69=0x0F"} << QStringList{"55"};
        QTest::newRow("Myrtle serial, DHCP and lengths 38 to 400")
            << "T_frmParaSet_Myrtle" << "Myrtle M300" << none << QStringList{"4=4", "84=1", "105=2", "107=1"}
            << QStringList{"cmbComBaud=115200", "cmbComParity=EVEN", "cmbComStopBits=2",
                           "cmbDHCP=FormParaSet_Alder_cmbDHCP_Item2"}
            << QStringList{"cmbDHCP=#0", "txtMask1=255", "txtMinLabelLen=1"}
            << QStringList{"84=0", "92=255", "134=0x30", "135=1", "4=4"} << QStringList{"85", "86"};
        // The density is stored as 6 and shown as row 7, and is expected back as 6.
        QTest::newRow("Spruce density rows 1 to 7, no heat or speed")
            << "T_frmParaSet_Spruce" << "Spruce S300" << none << QStringList{"34=6", "84=1"}
            << QStringList{"cmbDensity=7", "cmbDHCP=OFF"} << QStringList{"txtIP4=7", "gpbPrintType=1"}
            << QStringList{"34=6", "91=7", "76=1", "84=1"} << QStringList{"130", "131", "132"};
        // -50 in 16-bit two's complement is 0xFFCE, so 130 gets 0xCE and 131 gets 0xFF.
        QTest::newRow("Spruce Gannet heat and speed, no lengths")
            << "T_frmParaSet_Spruce_Gannet" << "Spruce S300" << none << QStringList{"130=5", "131=0"}
            << QStringList{"cmbHeatAdj=5"} << QStringList{"cmbHeatAdj=-50"}
            << QStringList{"130=0xCE", "131=0xFF"} << QStringList{"68", "70", "134"};
        QTest::newRow("Hazel character set and code page")
            << "T_frmParaSet_Hazel" << "Hazel" << none << QStringList{"55=1", "56=2"}
            << QStringList{"cmbCodepage=Katakana", "cmbCharacterSet=#2"} << QStringList{"cmbCharacterSet=#0"}
            << QStringList{"55=1", "56=0"} << QStringList{"101"};
        // A stored density of 5 shows an empty row and is still written back as 5; a print-to-stop
        // of 95 is expected as 89 at offset 8.
        QTest::newRow("Cypress density 1 to 5 and an empty row")
            << "T_frmParaSet_Cypress" << "Cypress C300" << none << QStringList{"57=5", "52=2", "68=3", "8=100"}
            << QStringList{"cmbDensity=", "cmbComBaud=38400", "cmbBuzzer=3", "txtPrintToStop=100"}
            << QStringList{"txtPrintToStop=95", "cmbSenserLoaction=#1"}
            << QStringList{"57=5", "8=89", "79=1", "68=3"} << QStringList{"78", "81", "84", "85"};
        QTest::newRow("Cypress Gannet power protection and speed")
            << "T_frmParaSet_Cypress_Gannet" << "Tamarack T100" << none << QStringList{"81=0", "78=2"}
            << QStringList{"RadioGroup1=0", "cmbPrintSpeed=2"} << QStringList{"RadioGroup1=1", "cmbBacklight=#2"}
            << QStringList{"81=1", "69=2", "78=2"} << QStringList{"60", "215"};
    }
    // Runs one row end to end on a copy of the patterned block, so every failure names its control
    // or offset.
    void blockFamilies()
    {
        QFETCH(QString, window);
        QFETCH(QString, model);
        QFETCH(Lists, lists);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, changes);
        QFETCH(QStringList, written);
        QFETCH(QStringList, untouched);

        std::unique_ptr<SettingsSession> session = createSettingsSession(window, context(model, lists));
        QVERIFY(session);
        // The row is meaningful only for block families; a session of another kind fails here
        // rather than in the byte checks.
        auto *blockSession = dynamic_cast<BlockSettingsSession *>(session.get());
        QVERIFY(blockSession);
        ParameterBlock b = patterned();
        const QMap<int, int> before = bytes(stored);
        // The stored pairs overwrite the pattern before decoding, and this same block b is the
        // base the untouched offsets are later compared against.
        for (auto it = before.begin(); it != before.end(); ++it)
            b[it.key()] = uint8_t(it.value());
        // Decoding fills the session's form from the block; the change call with an empty name
        // comes after the read and before any comparison.
        decodeBlock(session->description(), b, session->context(), session->form());
        session->changed(QString());
        for (const QString &s : shown) {
            const QString control = s.section(u'=', 0, 0), value = s.section(u'=', 1);
            const Setting *setting = session->description().find(control);
            QVERIFY2(setting, qPrintable(control));
            // A value beginning with '#' is checked as a row index, any other value as the text
            // shownValue gives for that setting.
            const QString got = value.startsWith(u'#') ? u'#' + QString::number(session->form().index(control))
                                                       : shownValue(*setting, session->form());
            QCOMPARE(got, value);
        }
        // Each change must be accepted; a refusal fails the row with the problem text applyText
        // returned.
        for (const QString &c : changes) {
            QString problem;
            QVERIFY2(session->applyText(c.section(u'=', 0, 0), c.section(u'=', 1), &problem), qPrintable(problem));
        }
        // Encoding starts from b, so offsets the description does not write keep the read value;
        // the untouched list relies on this.
        const ParameterBlock out = encodeBlock(session->description(), session->form(), session->context(), b);
        const QMap<int, int> after = bytes(written);
        for (auto it = after.begin(); it != after.end(); ++it)
            QVERIFY2(out[it.key()] == it.value(),
                     qPrintable(QStringLiteral("offset %1: %2, not %3").arg(it.key()).arg(out[it.key()]).arg(it.value())));
        // Offsets are compared as whole bytes against the block before encoding, not against the
        // pattern alone.
        for (const QString &o : untouched)
            QVERIFY2(out[o.toInt()] == b[o.toInt()], qPrintable(QStringLiteral("offset %1 changed").arg(o)));
    }

    // Controls a model does not offer are refused, as the hidden or disabled control would be.
    void refusedControls_data()
    {
        // Each row names one change, as control=value, that applyText must refuse for that window
        // and model.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("model");
        QTest::addColumn<Lists>("lists");
        QTest::addColumn<QString>("change");
        QTest::newRow("Beech only Chinese: no code page")
            << "T_frmParaSet_Beech" << "Beech B300" << Lists{{"OnlyChinese", {"Beech B300"}}} << "cmbCodepage=#1";
        QTest::newRow("Cypress only Chinese: code page disabled")
            << "T_frmParaSet_Cypress" << "Cypress C300" << Lists{{"OnlyChinese", {"Cypress C300"}}} << "cmbCodepage=#1";
        QTest::newRow("Hazel Sedge: language disabled") << "T_frmParaSet_Hazel" << "Sedge" << Lists{} << "cmbCharacterSet=#1";
        QTest::newRow("Cedar without Bluetooth") << "T_frmParaSet_Cedar" << "Cedar C200" << Lists{} << "txtBTName=AB";
        QTest::newRow("Birch without Bluetooth") << "T_frmParaSet_Birch" << "Birch B200" << Lists{} << "txtBTPWD=1234";
        QTest::newRow("Maple list model: no protocol")
            << "T_frmParaSet_Maple" << "Sugar Maple M200" << Lists{{"Maple_ParameterSetting", {"Sugar Maple M200"}}}
            << "cmbProtocol=#1";
        QTest::newRow("Aspen without the protocol list") << "T_frmParaSet_Aspen" << "Aspen A310" << Lists{} << "cmbProtocol=#1";
        QTest::newRow("Myrtle automatic address") << "T_frmParaSet_Myrtle" << "Myrtle M300" << Lists{} << "txtIP1=1";
        QTest::newRow("Maple voltage is a decimal") << "T_frmParaSet_Maple" << "Holly H100" << Lists{} << "txtVoltage=1,5";
    }
    void refusedControls()
    {
        QFETCH(QString, window);
        QFETCH(QString, model);
        QFETCH(Lists, lists);
        QFETCH(QString, change);
        std::unique_ptr<SettingsSession> session = createSettingsSession(window, context(model, lists));
        QVERIFY(session);
        // Myrtle's address fields are refused only after its DHCP combo is set to row 1 and the
        // change is reported; the comma joins both calls under the if.
        if (window == u"T_frmParaSet_Myrtle")
            session->form().setIndex("cmbDHCP", 1), session->changed("cmbDHCP");
        QString problem;
        // Only the refusal is checked; the problem text is not compared.
        QVERIFY(!session->applyText(change.section(u'=', 0, 0), change.section(u'=', 1), &problem));
    }

    // Aspen and Birch check the password only when the model has Bluetooth; Aspen used to refuse every write
    // of a model without it.
    void passwordCheck_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("model");
        QTest::addColumn<Lists>("lists");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("passes");
        // Only "Aspen A300" is in the Bluetooth list, so the Aspen row with an empty password and
        // "Aspen A310" passes without a length check.
        const Lists aspenBt{{"Aspen_ParameterSetting_WithBT", {"Aspen A300"}}};
        QTest::newRow("Aspen without Bluetooth") << "T_frmParaSet_Aspen" << "Aspen A310" << Lists{} << "" << true;
        QTest::newRow("Aspen, 3 digits") << "T_frmParaSet_Aspen" << "Aspen A300" << aspenBt << "123" << false;
        QTest::newRow("Aspen, 4 digits") << "T_frmParaSet_Aspen" << "Aspen A300" << aspenBt << "1234" << true;
        QTest::newRow("Birch, empty") << "T_frmParaSet_Birch" << "Birch B200" << Lists{{"PineWithBT", {"Birch B200"}}}
                                      << "" << false;
        QTest::newRow("Cedar does not check") << "T_frmParaSet_Cedar" << "Cedar C200"
                                              << Lists{{"PineWithBT", {"Cedar C200"}}} << "" << true;
    }
    void passwordCheck()
    {
        QFETCH(QString, window);
        QFETCH(QString, model);
        QFETCH(Lists, lists);
        QFETCH(QString, password);
        QFETCH(bool, passes);
        // The message service is shared across rows, so earlier rows' messages are dropped before
        // this check.
        m_messages.clear();
        std::unique_ptr<SettingsSession> session = createSettingsSession(window, context(model, lists));
        // The password goes straight into the form, bypassing applyText, so only check() decides.
        session->form().setText("txtBTPWD", password);
        QCOMPARE(session->check(), passes);
        // A failing check must record exactly one message, "_Err_BTPWD_Len", and a passing one
        // none.
        QCOMPARE(m_messages.texts(), passes ? QStringList{} : QStringList{"_Err_BTPWD_Len"});
    }

    // A named-value window's password box keeps its digits on leaving it (it used to be clamped to 255).
    void passwordBoxKeepsItsDigits_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("Juniper") << "T_frmParaSet_Juniper";
        QTest::newRow("Yew") << "T_frmParaSet_Yew";
    }
    void passwordBoxKeepsItsDigits()
    {
        QFETCH(QString, window);
        // Both windows are built for the same model, "Yew Y400".
        std::unique_ptr<SettingsSession> session = createSettingsSession(window, context("Yew Y400"));
        QString problem;
        // "0123" must be accepted and kept as text, leading zero included; a numeric clamp or
        // conversion would break the comparison below.
        QVERIFY2(session->applyText("txtBTPWD", "0123", &problem), qPrintable(problem));
        QCOMPARE(session->form().text("txtBTPWD"), QStringLiteral("0123"));
    }

    // Yew's protocol rows: ZPL and EPL both take densities to 30 with "15" chosen (Juniper keeps EPL at 15).
    void yewProtocolRows_data()
    {
        // Each row picks a protocol and expects the density combo's row count and its chosen row
        // text.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<int>("densities");
        QTest::addColumn<QString>("density");
        QTest::newRow("Yew ZPL") << "T_frmParaSet_Yew" << "ZPL" << 31 << "15";
        QTest::newRow("Yew EPL") << "T_frmParaSet_Yew" << "EPL" << 31 << "15";
        QTest::newRow("Yew TSPL") << "T_frmParaSet_Yew" << "TSPL" << 16 << "7";
        QTest::newRow("Juniper EPL") << "T_frmParaSet_Juniper" << "EPL" << 16 << "7";
    }
    void yewProtocolRows()
    {
        QFETCH(QString, window);
        QFETCH(QString, protocol);
        QFETCH(int, densities);
        QFETCH(QString, density);
        // The model is in the HaveEPL list, so the EPL protocol row is available.
        std::unique_ptr<SettingsSession> session =
            createSettingsSession(window, context("Yew Y400", {{"HaveEPL", {"Yew Y400"}}}));
        QString problem;
        // The protocol is set by row first and then by text; the density rows are checked after
        // the second change.
        QVERIFY2(session->applyText("cmbProtocol", "#1", &problem), qPrintable(problem));
        QVERIFY2(session->applyText("cmbProtocol", protocol, &problem), qPrintable(problem));
        // 31 rows covers densities 0 to 30, and 16 rows covers 0 to 15.
        QCOMPARE(session->form().value("cmbDensity").rows.size(), densities);
        QCOMPARE(session->form().rowText("cmbDensity"), density);
    }

    // The key windows: the value bytes each control reads and writes.
    void numberedKeys_data()
    {
        // Each row is one numbered key: the stored value bytes, the text shown for them, a change,
        // and the bytes expected for that key after encoding.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QByteArray>("written");
        // 0x0010 is 16 dots, 2 mm at 8 dots per mm; -3 mm is -24 dots, 0xFFE8, written low byte
        // first as e8 ff.
        QTest::newRow("Oak -3 mm is -24 dots") << "T_frmParaSet_Oak" << "Oak O600" << "txtPrintToStop"
                                               << QByteArray::fromHex("1000") << "2" << "-3" << QByteArray::fromHex("e8ff");
        // 0xFFB0 is -80 dots, -10 mm; -12 mm is held to -10 and gives the same bytes.
        QTest::newRow("Oak print-to-stop held to -10 mm") << "T_frmParaSet_Oak" << "Oak O600" << "txtPrintToStop"
                                                          << QByteArray::fromHex("b0ff") << "-10" << "-12"
                                                          << QByteArray::fromHex("b0ff");
        QTest::newRow("Oak paper 1 is row 2") << "T_frmParaSet_Oak" << "Oak O600" << "cmbDetectMode"
                                              << QByteArray::fromHex("01") << "FormParaSet_Pine_cmbDetectMode_Item3"
                                              << "#1" << QByteArray::fromHex("02");
        QTest::newRow("Oak speed by its text") << "T_frmParaSet_Oak" << "Oak O600" << "cmbPrintSpeed"
                                               << QByteArray::fromHex("06") << "6" << "4" << QByteArray::fromHex("04");
        // A stored 9 is shown as "4"; a change to "7" still writes 7.
        QTest::newRow("Oak speed outside the rows") << "T_frmParaSet_Oak" << "Oak O600" << "cmbPrintSpeed"
                                                    << QByteArray::fromHex("09") << "4" << "7" << QByteArray::fromHex("07");
        QTest::newRow("Sequoia speed 5 to 10") << "T_frmParaSet_Sequoia" << "Sequoia" << "cmbPrintSpeed"
                                               << QByteArray::fromHex("07") << "7" << "10" << QByteArray::fromHex("0a");
        // 0xFF9C reads as -100 even though writes are held to -99..99: 999 becomes 99, 0x0063.
        QTest::newRow("Sequoia print-to-stop -99..99") << "T_frmParaSet_Sequoia" << "Sequoia" << "txtPrintToStop"
                                                       << QByteArray::fromHex("9cff") << "-100" << "999"
                                                       << QByteArray::fromHex("6300");
        // Another model: the plain 16-bit two's complement both ways.
        QTest::newRow("Sequoia, another model, -300") << "T_frmParaSet_Sequoia" << "Sequoia S2" << "txtPrintToStop"
                                                      << QByteArray::fromHex("d4fe") << "-300" << "-1"
                                                      << QByteArray::fromHex("ffff");
        // 0x012C is 300 and -256 is 0xFF00, stored low byte first as 00 ff.
        QTest::newRow("Sequoia, another model, 300") << "T_frmParaSet_Sequoia" << "Sequoia S2" << "txtPrintToStop"
                                                     << QByteArray::fromHex("2c01") << "300" << "-256"
                                                     << QByteArray::fromHex("00ff");
        // The baud key holds a row number: 0 shows 4800, and 115200 is written as 5.
        QTest::newRow("Sequoia baud row") << "T_frmParaSet_Sequoia" << "Sequoia" << "cmbComBaud"
                                          << QByteArray::fromHex("00") << "4800" << "115200" << QByteArray::fromHex("05");
    }
    // Checks one numbered key without a block: its bytes are decoded on their own, shown, changed,
    // then found among the encoder's key writes.
    void numberedKeys()
    {
        QFETCH(QString, window);
        QFETCH(QString, model);
        QFETCH(QString, control);
        QFETCH(QByteArray, stored);
        QFETCH(QString, shown);
        QFETCH(QString, change);
        QFETCH(QByteArray, written);
        std::unique_ptr<SettingsSession> session = createSettingsSession(window, context(model));
        QVERIFY(session);
        const Setting *s = session->description().find(control);
        // A negative key number marks a setting that is not a numbered key.
        QVERIFY(s && s->keyNumber >= 0);
        // Decodes the stored bytes from offset 0 into the form for this one setting only.
        decodeBytes(*s, stored, 0, session->form());
        QCOMPARE(shownValue(*s, session->form()), shown);
        QString problem;
        QVERIFY2(session->applyText(control, change, &problem), qPrintable(problem));
        // The encoder returns one write per key it emits; only the write for this setting's key
        // number is compared.
        const QList<KeyWrite> writes = encodeNumbered(session->description(), session->form(), session->context());
        for (const KeyWrite &w : writes)
            if (w.keyNumber == s->keyNumber)
                QCOMPARE(w.value.toHex(), written.toHex());
    }

    // Sequoia's reprint, paper and release keys are there only with their permissions; Oak's Bluetooth only
    // with Oak_WithBT.
    void keyGuards()
    {
        // Collects the key numbers in the order the encoder emits them, so the comparisons below
        // also check that order.
        auto keys = [](const SettingsSession &s) {
            QList<int> out;
            for (const KeyWrite &w : encodeNumbered(s.description(), s.form(), s.context()))
                out << w.keyNumber;
            return out;
        };
        std::unique_ptr<SettingsSession> plain = createSettingsSession("T_frmParaSet_Sequoia", context("Sequoia"));
        // With no permissions, the default context grants none and only these six keys are
        // written.
        QCOMPARE(keys(*plain), (QList<int>{203, 202, 108, 404, 414, 208}));
        std::unique_ptr<SettingsSession> all = createSettingsSession(
            "T_frmParaSet_Sequoia",
            context("Sequoia", {}, {{"0125000001", 1}, {"0121000001", 1}, {"0135000001", 1}}));
        // Granting the three permissions adds keys 236, 206 and 416 after the six plain keys.
        QCOMPARE(keys(*all), (QList<int>{203, 202, 108, 404, 414, 208, 236, 206, 416}));
        std::unique_ptr<SettingsSession> oak = createSettingsSession("T_frmParaSet_Oak", context("Oak O600"));
        // Without the Bluetooth list, Oak writes four keys and its name box is hidden.
        QCOMPARE(keys(*oak), (QList<int>{206, 203, 202, 208}));
        QVERIFY(!oak->form().value("txtBTName").visible);
        std::unique_ptr<SettingsSession> oakBt =
            createSettingsSession("T_frmParaSet_Oak", context("Oak O310BT", {{"Oak_WithBT", {"Oak O310BT"}}}));
        // With the model in Oak_WithBT, keys 104, 105 and 106 come first, ahead of the four plain
        // keys.
        QCOMPARE(keys(*oakBt), (QList<int>{104, 105, 106, 206, 203, 202, 208}));
        // Pairing is stored inverted: 0 is on.
        oakBt->form().setIndex("chkSimplePairing", 1);
        // Index 2 is key 106, given the order just checked; with pairing set to row 1 its value
        // must be a single zero byte.
        QCOMPARE(encodeNumbered(oakBt->description(), oakBt->form(), oakBt->context()).at(2).value, QByteArray(1, '\0'));
    }

private:
    // Records the texts of messages raised through the platform service, for passwordCheck to
    // compare.
    lu::platform::RecordingMessageService m_messages;
};

// Runs the tests without a GUI application; the moc include below is needed because the Q_OBJECT
// class lives in this .cpp file.
QTEST_GUILESS_MAIN(TestSettingsFamilies)
#include "test_settings_families.moc"
