// The Pine and Juniper settings windows, offscreen, opened by the main window's settings button against the
// printer simulator on TCP loopback: what they read and show, what "Set" writes, the failing reads, and that the
// CLI's settings set sends the same bytes as the window for the same change.
#include "app/Startup.h"
#include "comm/mdlPrinterLib.h"
#include "printers/FormMain_Label.h"
#include "settings/T_frmParaSet_Juniper.h"
#include "settings/T_frmParaSet_Pine.h"
#include "settings/Windows.h"
#include "sim/testing/SimulatorProcess.h"
#include "tests/TestSupport.h"
#include "tests/cli/CliProcess.h"
#include "tests/settings/SettingsWindowTool.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace lu;
using platform::MessageService;
using Tool = test::SettingsWindowTool;
using test::choose;
using test::type;

namespace {
// Drives the Pine and Juniper settings windows through the shared SettingsWindowTool, which opens
// them from the main window against a printer simulator, checks what they read and show, and
// presses Set. Each write test then replays the same change through the CLI against a second
// simulator started in the same state and compares the received frames, so window and CLI must
// send identical bytes. blockHex and blockByte read the simulator's reported block. The failure
// tests check the message, the Set button and the CLI exit code, and the refusal tests check that
// nothing reaches the printer.
QString blockHex(const sim::SimulatorProcess &sim) { return sim.state()["block_hex"].toString(); }
// at() gives a char, which may be signed, so & 0xFF turns byte 0xFB into 251 rather than -5,
// matching the 0xFB comparisons.
int blockByte(const sim::SimulatorProcess &sim, int offset)
{
    return QByteArray::fromHex(blockHex(sim).toLatin1()).at(offset) & 0xFF;
}
} // namespace

class TestSettingsWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { settings::registerWindows(); }

    void pineReadChangeSet()
    {
        sim::SimulatorProcess printer;
        // Bytes 84 and 85 hold the heat adjustment low byte first: 241 + 255 × 256 = 0xFFF1, -15
        // as a signed 16-bit value; byte 60 = 1 is code page 1, shown as Katakana.
        QVERIFY2(printer.start("Pine P210BT", {"--block-byte", "84=241", "--block-byte", "85=255", "--block-byte",
                                               "60=1", "--block-byte", "58=1"}),
                 qPrintable(printer.errorString()));
        Tool tool("Pine P210BT", printer.descriptor());
        tool.openSettings([](QDialog *w) {
            QCOMPARE(w->objectName(), QStringLiteral("T_frmParaSet_Pine"));
            QCOMPARE(w->findChild<QComboBox *>("cmbHeatAdj")->currentText(), QStringLiteral("-15"));
            QCOMPARE(w->findChild<QComboBox *>("cmbCodepage")->currentText(), QStringLiteral("Katakana"));
            QCOMPARE(w->findChild<QComboBox *>("cmbDetectMode")->currentText(), QStringLiteral("Label paper"));
            QVERIFY(w->findChild<QWidget *>("gpbReprintWhenError")->isEnabled());
            QVERIFY(w->findChild<QWidget *>("gpbBT")->isEnabled());
            QVERIFY(!w->findChild<QLineEdit *>("txtPrintToStop")->isVisible());
            choose(w, "cmbHeatAdj", "-5");
            type(w, "txtHOrigin", "95");
            // 95 lies above the box's maximum and is clamped to 89, the value later found in byte
            // 12.
            QCOMPARE(w->findChild<QLineEdit *>("txtHOrigin")->text(), QStringLiteral("89"));
            type(w, "txtBTName", "My Pine"); // the blank never reaches the box
            QCOMPARE(w->findChild<QLineEdit *>("txtBTName")->text(), QStringLiteral("MyPine"));
            w->findChild<QRadioButton *>("gpbReprintWhenError_1")->click();
            w->findChild<QPushButton *>("btnSet")->click();
        });
        QCOMPARE(tool.folder.messages().entries().last().kind, MessageService::Kind::Information);
        QCOMPARE(tool.folder.messages().entries().last().text, QStringLiteral("The parameters were set successfully."));
        QVERIFY(printer.waitForRecord([](const QJsonObject &r) { return r["kind"] == "block-write"; }));
        // The hex string has three characters per byte, two digits and a separator, so byte 84
        // starts at 84 × 3; -5 is 0xFFFB, low byte FB.
        QVERIFY(printer.waitForState([](const QJsonObject &s) { return s["block_hex"].toString().mid(84 * 3, 2) == "FB"; }));
        QCOMPARE(blockByte(printer, 84), 0xFB);
        QCOMPARE(blockByte(printer, 85), 0xFF);
        QCOMPARE(blockByte(printer, 12), 89);
        QCOMPARE(blockByte(printer, 76), 1);
        // The name field is 16 bytes from offset 215, zero padded: MyPine followed by ten zero
        // bytes.
        QCOMPARE(QByteArray::fromHex(blockHex(printer).toLatin1()).mid(215, 16), QByteArray("MyPine\0\0\0\0\0\0\0\0\0\0", 16));
        const QStringList windowWrites = printer.receivedHex("block-write");
        // Exactly one block write, kept to compare with the CLI's.
        QCOMPARE(windowWrites.size(), 1);

        // The CLI, the same change on a printer in the same state: the same block on the wire.
        sim::SimulatorProcess second;
        // The second simulator starts with the same bytes, so the CLI's write can match the
        // window's byte for byte.
        QVERIFY(second.start("Pine P210BT", {"--block-byte", "84=241", "--block-byte", "85=255", "--block-byte",
                                             "60=1", "--block-byte", "58=1"}));
        test::CliProcess cli;
        cli.setPrinterList(QStringLiteral("Pine P210BT|NET|%1\r\n").arg(second.descriptor()).toUtf8());
        const test::CliResult r = cli.run({"--lang", "EN", "settings", "set", "cmbHeatAdj=-5", "txtHOrigin=95",
                                           "txtBTName=MyPine", "gpbReprintWhenError=1"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.out.trimmed(), QStringLiteral("The parameters were set successfully."));
        QVERIFY(second.waitForRecord([](const QJsonObject &r) { return r["kind"] == "block-write"; }));
        // The CLI got 95 for txtHOrigin; equal blocks mean it clamped to 89 as the window did.
        QCOMPARE(second.receivedHex("block-write"), windowWrites);

        // What the window now shows, the CLI shows too.
        const test::CliResult shown = cli.run({"--lang", "EN", "settings", "show"});
        QCOMPARE(shown.exitCode, 0);
        QVERIFY2(shown.out.contains("cmbHeatAdj\t-5\n") && shown.out.contains("txtBTName\tMyPine\n"), qPrintable(shown.out));
        QVERIFY(!shown.out.contains("txtPrintToStop"));
        const test::CliResult json = cli.run({"--lang", "EN", "--json", "settings", "show"});
        const QJsonArray controls = QJsonDocument::fromJson(json.out.toUtf8()).array();
        // --json lists 13 controls with the block offsets each is stored in, its choices and its
        // value; 84,85 is the two-byte heat adjustment and 215-230 the 16-byte name.
        QCOMPARE(controls.size(), 13);
        for (const QJsonValue &v : controls) {
            const QJsonObject o = v.toObject();
            if (o["control"] == "cmbHeatAdj") {
                QCOMPARE(o["store"].toString(), QStringLiteral("84,85"));
                QCOMPARE(o["choices"].toArray().size(), 21);
                QCOMPARE(o["value"].toString(), QStringLiteral("-5"));
            }
            if (o["control"] == "txtBTName")
                QCOMPARE(o["store"].toString(), QStringLiteral("215-230"));
        }
        // A hidden control, a value the box would not take: refused, nothing sent.
        QCOMPARE(cli.run({"settings", "set", "txtPrintToStop=5"}).exitCode, 2);
        QCOMPARE(cli.run({"settings", "set", "txtHOrigin=-1"}).exitCode, 2);
        QCOMPARE(second.receivedHex("block-write").size(), 1);
    }

    void pineFailedRead_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("bad checksum") << "block-read=checksum" << "Checksum error.";
        QTest::newRow("connection dropped") << "block-read=disconnect" << "Failed to read data";
    }
    void pineFailedRead()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        sim::SimulatorProcess printer;
        // The fault hits the block read itself, so the window never gets the printer's values.
        QVERIFY(printer.start("Pine P200", {"--fault", fault}));
        Tool tool("Pine P200", printer.descriptor());
        tool.openSettings([&](QDialog *w) {
            QTRY_VERIFY(!tool.folder.messages().entries().isEmpty());
            QCOMPARE(tool.folder.messages().entries().last().kind, MessageService::Kind::Error);
            QCOMPARE(tool.folder.messages().entries().last().text, message);
            // The window stays open with its defaults and "Set" disabled.
            QTest::qWait(200);
            QVERIFY(w->isVisible());
            // Set is disabled, so the defaults shown cannot be written to the printer.
            QVERIFY(!w->findChild<QPushButton *>("btnSet")->isEnabled());
        });
        QVERIFY(printer.receivedHex("block-write").isEmpty());
        test::CliProcess cli;
        cli.setPrinterList(QStringLiteral("Pine P200|NET|%1\r\n").arg(printer.descriptor()).toUtf8());
        const test::CliResult r = cli.run({"--lang", "EN", "settings", "show"});
        // The CLI reports the same failure text on stderr with exit code 1, distinct from the 2 of
        // a refused change.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    void closedPort()
    {
        // The printer went away after the settings button: both windows report the port and stay open.
        QTcpServer closed;
        // Listening on port 0 takes a free loopback port, and closing it at once leaves a port
        // where connecting fails.
        closed.listen(QHostAddress::LocalHost, 0);
        const QString descriptor = QStringLiteral("NET,127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        {
            // Here the windows are built and shown directly, not through the settings button; the
            // messages are cleared first so the entry checked is the window's own.
            Tool tool("Pine P200", descriptor);
            tool.folder.messages().clear();
            settings::T_frmParaSet_Pine pine;
            pine.show();
            QTRY_VERIFY(!tool.folder.messages().entries().isEmpty());
            QCOMPARE(tool.folder.messages().entries().last().text, QStringLiteral("Failed to open the port"));
            QVERIFY(!pine.findChild<QPushButton *>("btnSet")->isEnabled());
            QVERIFY(pine.isVisible());
        }
        {
            Tool tool("Juniper J300", descriptor);
            tool.folder.messages().clear();
            settings::T_frmParaSet_Juniper juniper;
            juniper.show();
            QTRY_VERIFY(!tool.folder.messages().entries().isEmpty());
            // Juniper's text goes on after the colon, while Pine's is the bare text.
            QVERIFY(tool.folder.messages().entries().last().text.startsWith("Failed to open the port:"));
            // Juniper keeps its default density 0 when the port cannot be opened.
            QCOMPARE(juniper.findChild<QComboBox *>("cmbDensity")->currentText(), QStringLiteral("0"));
            QVERIFY(juniper.isVisible());
        }
    }

    void juniperReadChangeSet()
    {
        sim::SimulatorProcess printer;
        // bt_name starts with a suffix after a hyphen; the window shows and writes back only
        // JPrinter.
        QVERIFY(printer.start("Juniper J300", {"--set", "bt_name=JPrinter-1A2B", "--set", "stickers_times=5"}));
        Tool tool("Juniper J300", printer.descriptor());
        tool.openSettings([](QDialog *w) {
            QCOMPARE(w->objectName(), QStringLiteral("T_frmParaSet_Juniper"));
            QCOMPARE(w->findChild<QLineEdit *>("txtBTName")->text(), QStringLiteral("JPrinter"));
            QCOMPARE(w->findChild<QComboBox *>("cmbProtocol")->currentText(), QStringLiteral("TSPL"));
            QCOMPARE(w->findChild<QComboBox *>("cmbCodepage")->currentText(), QStringLiteral("United States(437)"));
            QCOMPARE(w->findChild<QComboBox *>("cmbReleasePaper")->currentText(), QStringLiteral("5"));
            QVERIFY(w->findChild<QLineEdit *>("txtReleasePaperTip")->text().contains("every 5 labels"));
            QVERIFY(!w->findChild<QLineEdit *>("txtIP1")->isEnabled());
            // Turning DHCP off enables the IP boxes, which stay disabled while it is on.
            choose(w, "cmbDHCP", "OFF");
            QVERIFY(w->findChild<QLineEdit *>("txtIP1")->isEnabled());
            type(w, "txtIP4", "77");
            choose(w, "cmbProtocol", "ZPL");
            // Switching the protocol to ZPL changes the density shown to 15.
            QCOMPARE(w->findChild<QComboBox *>("cmbDensity")->currentText(), QStringLiteral("15"));
            choose(w, "cmbCodepage", "Latin(1252)");
            type(w, "txtTearOff", "-130");
            // -130 is clamped to -120, the value the printer then stores.
            QCOMPARE(w->findChild<QLineEdit *>("txtTearOff")->text(), QStringLiteral("-120"));
            w->findChild<QPushButton *>("btnSet")->click();
        });
        QVERIFY(printer.waitForState([](const QJsonObject &s) { return s["actions"].toObject()["reset_printer"].toInt() == 1; }));
        const QJsonObject values = printer.state()["values"].toObject();
        QCOMPARE(values["eth_ip"].toString(), QStringLiteral("192.168.0.77."));
        QCOMPARE(values["ppl"].toString(), QStringLiteral("zpl"));
        QCOMPARE(values["code_page"].toString(), QStringLiteral("1252"));
        QCOMPARE(values["tear_off"].toString(), QStringLiteral("-120"));
        QCOMPARE(values["bt_name"].toString(), QStringLiteral("JPrinter"));
        QCOMPARE(values["stickers_times"].toString(), QStringLiteral("5"));
        // Every setval frame the window sent, in order, for comparison with the CLI's.
        const QStringList windowWrites = printer.receivedHex("setval");

        sim::SimulatorProcess second;
        QVERIFY(second.start("Juniper J300", {"--set", "bt_name=JPrinter-1A2B", "--set", "stickers_times=5"}));
        test::CliProcess cli;
        cli.setPrinterList(QStringLiteral("Juniper J300|NET|%1\r\n").arg(second.descriptor()).toUtf8());
        const test::CliResult r = cli.run({"--lang", "EN", "settings", "set", "cmbDHCP=OFF", "txtIP4=77",
                                           "cmbProtocol=ZPL", "cmbCodepage=Latin(1252)", "txtTearOff=-130"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(second.waitForState([](const QJsonObject &s) { return s["actions"].toObject()["reset_printer"].toInt() == 1; }));
        // The CLI sends 24 setval frames, identical in content and order to the window's.
        QCOMPARE(second.receivedHex("setval").size(), 24);
        QCOMPARE(second.receivedHex("setval"), windowWrites);
    }

    void juniperRefusals()
    {
        sim::SimulatorProcess printer;
        QVERIFY(printer.start("Juniper J300"));
        Tool tool("Juniper J300", printer.descriptor());
        tool.openSettings([&](QDialog *w) {
            // A 2-character password is refused with one message and the window stays open.
            type(w, "txtBTPWD", "12");
            tool.folder.messages().clear();
            w->findChild<QPushButton *>("btnSet")->click();
            QCOMPARE(tool.folder.messages().entries().size(), 1);
            QCOMPARE(tool.folder.messages().entries().last().text,
                     QStringLiteral("The Bluetooth password must have 4 characters."));
            QVERIFY(w->isVisible());
            // A double quote passes the name's key filter but cannot travel in a frame: refused before sending.
            type(w, "txtBTPWD", "1234");
            type(w, "txtBTName", "a\"b");
            w->findChild<QPushButton *>("btnSet")->click();
            QCOMPARE(tool.folder.messages().entries().last().kind, MessageService::Kind::Error);
            QVERIFY(w->isVisible());
        });
        QVERIFY(printer.receivedHex("setval").isEmpty());

        test::CliProcess cli;
        cli.setPrinterList(QStringLiteral("Juniper J300|NET|%1\r\n").arg(printer.descriptor()).toUtf8());
        QCOMPARE(cli.run({"settings", "set", "txtIP1=10"}).exitCode, 2);     // disabled with DHCP on
        QCOMPARE(cli.run({"settings", "set", "txtTearOff=1x"}).exitCode, 2); // the key filter refuses "x"
        // An unknown control name is refused the same way, and still no setval frame reaches the
        // printer.
        QCOMPARE(cli.run({"settings", "set", "cmbNothing=1"}).exitCode, 2);
        QVERIFY(printer.receivedHex("setval").isEmpty());
    }

    void spruceIsChosenByItsFirmware()
    {
        sim::SimulatorProcess printer;
        QVERIFY(printer.start("Spruce S300"));
        test::CliProcess cli;
        cli.setPrinterList(QStringLiteral("Spruce S300|NET|%1\r\n").arg(printer.descriptor()).toUtf8());
        // settings window prints the class chosen for the printer; this simulator runs without
        // --version, and the plain Spruce window is chosen.
        const test::CliResult w = cli.run({"settings", "window"});
        QCOMPARE(w.exitCode, 0);
        QCOMPARE(w.out.trimmed(), QStringLiteral("T_frmParaSet_Spruce"));
        QCOMPARE(cli.run({"settings", "show"}).exitCode, 0);
    }
};

QTEST_MAIN(TestSettingsWindows)
#include "test_settings_windows.moc"
