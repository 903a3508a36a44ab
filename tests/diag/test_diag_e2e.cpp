// The diagnostics' printer work against the printer simulator over the real port libraries: every path of the
// printer information, the status flags and their read error, the scan test's cycles and label, the command
// test's sends and reads on the ESC library.
#include "comm/mdlPrinterLib.h"
#include "diag/CommandBytes.h"
#include "diag/CommandTestPort.h"
#include "diag/PrinterInformation.h"
#include "diag/PrinterStatus.h"
#include "diag/ScanTest.h"
#include "tests/diag/DiagSimFixture.h"

#include <QJsonArray>
#include <QTest>

using namespace lu::diag;
using lu::sim::SimulatorProcess;

namespace {
// hexDisplay's output is trimmed, so comparisons do not depend on leading or trailing spaces.
QString hexOf(const QByteArray &b) { return hexDisplay(b).trimmed(); }
}

// Calls the diagnostics functions in-process, against a simulator, through the real port
// libraries.
class TestDiagE2E : public QObject {
    Q_OBJECT
    std::unique_ptr<lu::test::DiagSimFixture> m_fx;

private Q_SLOTS:
    // Qt calls init before each test function and each data row, so every row gets a fresh library
    // state and printer objects. cleanup destroys the fixture, which closes them again.
    void init() { m_fx = std::make_unique<lu::test::DiagSimFixture>(); }
    void cleanup() { m_fx.reset(); }

    void information_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("protocol");
        // The column holds the expected date, or "-" when the date field must be hidden.
        QTest::addColumn<QString>("date");   // "-" hidden
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("version");
        // The protocol column goes to select as the library's protocol type. Every row uses 1
        // except the CPCL printer, which uses 3.
        QTest::newRow("journey in mm") << "Spruce S400" << QStringList{"--journey", "10000"} << 1 << "-"
                                       << "10 (m)" << "V 1.0.0";
        QTest::newRow("journey") << "Spruce S300" << QStringList{"--journey", "10000", "--version", "1.2.3"} << 1
                                 << "-" << "30 (m)" << "V 1.2.3";
        // A fourth version byte of 5 shows as ".Beta5", while 0 is dropped, leaving "V 1.2.3".
        QTest::newRow("four-byte version, beta") << "Larch L300" << QStringList{"--version", "1.2.3.5"} << 1 << "-"
                                                 << "30 (m)" << "V 1.2.3.Beta5";
        QTest::newRow("four-byte version, no beta") << "Larch L300" << QStringList{"--version", "1.2.3.0"} << 1
                                                    << "-" << "30 (m)" << "V 1.2.3";
        // The key/value printer shows its date, shows mileage 1000 as "25.4m" and shows version
        // 1.2.3 as "1.02.3", with no "V".
        QTest::newRow("key/value printer") << "Juniper J300"
                                           << QStringList{"--mileage", "1000", "--version", "1.2.3", "--produce-date",
                                                          "20230704"}
                                           << 1 << "20230704" << "25.4m" << "1.02.3";
        // With --ppl TSC, version 2.0.1 shows as "V2.00.1" with no space. Without --produce-date
        // the simulator's date 20240115 appears.
        QTest::newRow("type-1 version") << "Juniper J500" << QStringList{"--version", "2.0.1", "--ppl", "TSC"} << 1
                                        << "20240115" << "313.56m" << "V2.00.1";
        QTest::newRow("CPCL printer, mileage") << "Oak O310BT" << QStringList{"--mileage", "1000"} << 3 << "-"
                                               << "25.4m" << "V 1.0.0";
        QTest::newRow("production date read directly") << "Pine" << QStringList{"--lang", "TSPL"} << 1 << "20240115"
                                                       << "30 (m)" << "V 1.0.0";
        // A short or missing journey answer puts the failure text in the length field only, and
        // the version is still read.
        QTest::newRow("short journey") << "Spruce S300" << QStringList{"--fault", "journey=short:3"} << 1 << "-"
                                       << "Failed to read data" << "V 1.0.0";
        QTest::newRow("no journey") << "Spruce S300" << QStringList{"--fault", "journey=none"} << 1 << "-"
                                    << "Failed to read data" << "V 1.0.0";
        // A mileage answer that is not a number fails the length field, while the date and version
        // are still read.
        QTest::newRow("mileage not a number") << "Juniper J300"
                                              << QStringList{"--fault", "getval:mileage=corrupt:0", "--version",
                                                             "1.2.3"}
                                              << 1 << "20240115" << "Failed to read data" << "1.02.3";
        QTest::newRow("no version") << "Spruce S300" << QStringList{"--fault", "version=none"} << 1 << "-"
                                    << "30 (m)" << "Failed to read data";
    }
    // An empty openError means the port opened. Each field's text is then checked, and the date's
    // visibility too.
    void information()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, args);
        QFETCH(int, protocol);
        QFETCH(QString, date);
        QFETCH(QString, length);
        QFETCH(QString, version);
        SimulatorProcess sim;
        QVERIFY(m_fx->select(sim, model, args, protocol));
        const PrinterInformation info = readInformation();
        QCOMPARE(info.openError, QString());
        QCOMPARE(info.produceDate.visible, date != u"-");
        if (date != u"-")
            QCOMPARE(info.produceDate.text, date);
        QCOMPARE(info.printLength.text, length);
        QCOMPARE(info.firmwareVersion.text, version);
        // readInformation closes the port before it returns.
        QVERIFY(!lu::comm::PrinterLib::instance().comOpen());
    }

    void informationWithoutPrinter()
    {
        SimulatorProcess sim;
        QVERIFY(m_fx->select(sim, "Spruce S300"));
        // The simulator is stopped after selecting, so opening the port fails.
        sim.stop();
        const PrinterInformation info = readInformation();
        // When the open fails, openError starts with this prefix and no field text is filled.
        QVERIFY(info.openError.startsWith("Failed to open the port:"));
        QVERIFY(info.printLength.text.isEmpty());
    }

    void status_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("text");
        QTest::newRow("stand-by") << QStringList{} << "Standing by\r\n";
        QTest::newRow("flags of both bytes")
            << QStringList{"--status-byte", "18=0x11", "--status-byte", "17=0x30"}
            << "Print head too hot\r\nOut of labels\r\nIllegal commandCover open\r\n";
        // Both a 19-byte answer and no answer give the read error text with no line ending.
        QTest::newRow("19 bytes") << QStringList{"--fault", "getval:printer_status=short:19"} << "Failed to read data";
        QTest::newRow("no answer") << QStringList{"--fault", "getval:printer_status=none"} << "Failed to read data";
    }
    // Each readStatus sends one getval, so two reads give two inbound getval records.
    void status()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, text);
        SimulatorProcess sim;
        QVERIFY(m_fx->select(sim, "Spruce S400", args));
        QCOMPARE(readStatus().text, text);
        // The read released the printer object; a refresh makes it again and reads once more.
        QCOMPARE(readStatus().text, text);
        QCOMPARE(sim.records("in", "getval").size(), 2);
    }

    void scanCycles()
    {
        SimulatorProcess sim;
        // With --scan-silent 1, the first cycle comes back not scanned and the second returns the
        // lines.
        QVERIFY(m_fx->select(sim, "Acacia A400S",
                             {"--scan", "A\\r\\nB\"", "--scan-delay", "300", "--scan-silent", "1"}));
        ScanCycleResult first = runScanCycle("50", "30");
        QVERIFY(!first.scanned);
        ScanCycleResult second = runScanCycle("50", "30");
        QVERIFY(second.scanned);
        QCOMPARE(second.lines, QStringList({"A", "B\""}));
        QVERIFY(sim.waitForRecord([](const QJsonObject &r) { return r["dir"] == "in" && r["kind"] == "job"; }));
        const QList<QJsonObject> jobs = sim.records("in", "job");
        // The label's last job prints each line as a TEXT command at y 10 and then 50. The quote
        // in B" is written as \["].
        QCOMPARE(QByteArray::fromHex(jobs.last()["hex"].toString().toLatin1()),
                 QByteArray("CLS\r\nSIZE 50 mm,30 mm\r\nTEXT 10,10,\"9\",0,50,50,\"A\"\r\n"
                            "TEXT 10,50,\"9\",0,50,50,\"B\\[\"]\"\r\nPRINT 1\r\n"));
        // There are two trigger records, one for each cycle, and the first one holds scanTrigger's
        // bytes.
        QCOMPARE(sim.records("in", "do").size(), 2);
        QCOMPARE(QByteArray::fromHex(sim.records("in", "do").first()["hex"].toString().toLatin1()), scanTrigger());
    }

    void commandTestSendAndRead()
    {
        SimulatorProcess sim;
        QVERIFY(m_fx->select(sim, "Spruce S300", {"--version", "1.2.3"}));
        CommandTestPort port;
        // createPrinter and ensureOpen both return 0 on success.
        QCOMPARE(port.createPrinter(), 0);
        QCOMPARE(port.ensureOpen(), 0);
        const SendBytes bytes = CreateSendByteArray("5A 5A 5A 47 45 54 56 45 52 53 49 4F 4E 0D 0A");
        QVERIFY(bytes.ok);
        QCOMPARE(port.write(bytes.bytes), 0);
        // readAfterSend(256) returns the version answer and leaves the port open. readAndClose(3)
        // below reads the same three bytes and closes it.
        QCOMPARE(hexOf(port.readAfterSend(256)), QStringLiteral("01 02 03"));
        QVERIFY(port.isOpen()); // a send leaves the port open
        QCOMPARE(port.write(bytes.bytes), 0);
        QCOMPARE(hexOf(port.readAndClose(3)), QStringLiteral("01 02 03"));
        QVERIFY(!port.isOpen());
        const QList<QJsonObject> in = sim.records("in", "version");
        QCOMPARE(in.size(), 2);
        // The first inbound record matches the typed hex text exactly, so the parsed bytes reached
        // the printer unchanged.
        QCOMPARE(in.first()["hex"].toString(), QStringLiteral("5A 5A 5A 47 45 54 56 45 52 53 49 4F 4E 0D 0A"));
    }
};

// The tests only drive the libraries and the simulator process, so no GUI application is created.
QTEST_GUILESS_MAIN(TestDiagE2E)
#include "test_diag_e2e.moc"
