// The key/value protocol and the printer queries against the printer simulator, over the real port libraries.
#include "app/CommonTexts.h"
#include "app/TFTNVar.h"
#include "app/mdlGlobal.h"
#include "comm/PrinterQueries.h"
#include "comm/mdlDevBasePrt.h"
#include "comm/mdlPrinterLib.h"
#include "platform/IniFile.h"
#include "platform/Sleep.h"
#include "sim/testing/SimulatorProcess.h"
#include "tests/TestSupport.h"

#include <QJsonArray>
#include <QTest>

using namespace lu::comm;
using lu::sim::SimulatorProcess;

// Each test starts a simulator process for a catalog model and talks to it over the loaded port
// libraries. The simulator records the frames it receives and reports its state as JSON, and tests
// wait on either.
class TestProtocolE2E : public QObject {
    Q_OBJECT
    std::unique_ptr<lu::test::TestProgramFolder> m_folder;

    // Starts a simulator for a catalog model and makes it the selected printer, its port open.
    bool select(SimulatorProcess &sim, const QString &model, const QStringList &args = {})
    {
        // On failure, the simulator's error and standard error are logged, so the failing QVERIFY
        // shows why.
        if (!sim.start(model, args)) {
            qWarning() << sim.errorString() << sim.standardError();
            return false;
        }
        PrinterLib &lib = PrinterLib::instance();
        // reset clears whatever an earlier test left behind before the descriptor and model name
        // are set; success means CreatePrinter returned kPortOk.
        lib.reset();
        lib.CurrentPort = sim.descriptor();
        lu::app::state().baseModelName = model;
        return lib.CreatePrinter(PortSet::TSPL, QStringLiteral("Spruce")) == kPortOk;
    }

private Q_SLOTS:
    // Libraries are loaded once for all tests.
    void initTestCase() { PrinterLib::instance().loadLibraries(lu::test::binDir()); }

    void init()
    {
        m_folder = std::make_unique<lu::test::TestProgramFolder>(true, false);
        // An empty function restores real sleeping, so pauses such as GetVal's 50 ms actually pass
        // while the simulator answers.
        lu::platform::setSleepFunction({}); // real pauses: the printer needs them
        const QString protocols = m_folder->filesPath() + "ProtocolType.ini";
        lu::app::RunState &s = lu::app::state();
        // Protocol lists come from the folder's ProtocolType.ini, so DetectProtocol sees the lists
        // the program uses.
        s.protocolListTSPL = lu::platform::IniFile::read(protocols, "Protocol", "TSPL");
        s.protocolListCPCL = lu::platform::IniFile::read(protocols, "Protocol", "CPCL");
        s.protocolListESC = lu::platform::IniFile::read(protocols, "Protocol", "ESC");
        s.protocolListZPL = lu::platform::IniFile::read(protocols, "Protocol", "ZPL");
        lu::app::featureTable().readMainLists();
        for (const char *k : {"_Err_OpenPort", "_Err_WriteData", "_Err_ReadData", "_Err_CheckSum"})
            lu::app::CommonTexts::set(k, QString::fromLatin1(k).mid(5));
    }
    void cleanup()
    {
        // Closes and releases before reset, so the next test starts without an open port.
        PrinterLib::instance().CloseAndRelease();
        PrinterLib::instance().reset();
        m_folder.reset();
    }

    void protocolDetection_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("protocol");
        // Key/value models answer ppl with the value given by --ppl. Models that are asked answer
        // the one-byte query in the language given by --lang. Oak O310BT is decided from the lists
        // alone.
        QTest::newRow("key/value EPL") << "Juniper J500" << QStringList{"--ppl", "EPL"} << 5;
        QTest::newRow("key/value TSC") << "Juniper J300" << QStringList{} << 1;
        QTest::newRow("asked, ESC") << "Sugar Maple M200" << QStringList{"--lang", "ESC"} << 0;
        QTest::newRow("asked, TSPL") << "Aspen A300" << QStringList{"--lang", "TSPL"} << 1;
        QTest::newRow("from the lists") << "Oak O310BT" << QStringList{} << 3;
    }
    void protocolDetection()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, args);
        QFETCH(int, protocol);
        SimulatorProcess sim;
        QVERIFY(select(sim, model, args));
        QVERIFY(PrinterLib::instance().OpenOrWarn());
        QCOMPARE(DetectProtocol(), protocol);
    }

    void firmwareVersion()
    {
        SimulatorProcess sim;
        // Firmware 1.2.3 passes 1.0.0 and equals 1.02.3. It fails 1.03.0 because its minor part 2
        // is below 3.
        QVERIFY(select(sim, "Spruce S300", {"--version", "1.2.3"}));
        QVERIFY(QueryFirmwareAtLeast("1.0.0"));
        QVERIFY(QueryFirmwareAtLeast("1.02.3"));
        QVERIFY(!QueryFirmwareAtLeast("1.03.0"));
    }

    void parameterBlockRoundTrip()
    {
        SimulatorProcess sim;
        QVERIFY(select(sim, "Spruce S400", {"--block-byte", "34=7"}));
        ParameterBlock block{};
        QString message;
        QVERIFY2(ReadParameterBlock(block, &message), qPrintable(message));
        QCOMPARE(block[0], kParameterBlockMark);
        QCOMPARE(block[34], uint8_t(7));
        block[34] = 11;
        // Zeroing bytes 254 and 255 shows that the write computes the checksum itself.
        block[254] = block[255] = 0; // the write makes the checksum
        QVERIFY(WriteParameterBlock(block));
        // Waits until the simulator reports byte 34 of block_hex as 11, so the read-back does not
        // race the write.
        QVERIFY(sim.waitForState([](const QJsonObject &s) {
            const QByteArray b = QByteArray::fromHex(s["block_hex"].toString().toLatin1());
            return b.size() > 34 && b[34] == 11;
        }));
        ParameterBlock again{};
        QVERIFY2(ReadParameterBlock(again, &message), qPrintable(message));
        QCOMPARE(again[34], uint8_t(11));
    }

    void parameterBlockFaults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong checksum") << "block-read=checksum" << "CheckSum";
        QTest::newRow("no answer") << "block-read=none" << "ReadData";
    }
    void parameterBlockFaults()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        SimulatorProcess sim;
        QVERIFY(select(sim, "Spruce S400", {"--fault", fault}));
        ParameterBlock block{};
        QString text;
        QVERIFY(!ReadParameterBlock(block, &text));
        QCOMPARE(text, message);
    }

    void keyValueValuesAndActions()
    {
        SimulatorProcess sim;
        QVERIFY(select(sim, "Juniper J300"));
        QVERIFY(PrinterLib::instance().OpenOrWarn());
        QVERIFY(!SendSetValLower("ppl", "ZPL"));
        QVERIFY(!SendSetVal("bt_name", "Shop 1"));
        QCOMPARE(GetVal("ppl"), QStringLiteral("zpl"));
        QCOMPARE(GetVal("bt_name"), QStringLiteral("Shop 1"));

        // A value that would smuggle a second command in is never sent.
        QVERIFY(SendSetVal("bt_name", "x\"\r\n\x1B\x1C& V1 do \"factory_default"));
        QCOMPARE(GetVal("bt_name"), QStringLiteral("Shop 1"));
        QVERIFY(!SendDoKey("factory_default"));
        QVERIFY(sim.waitForRecord([](const QJsonObject &r) {
            return r["dir"] == "in" && r["kind"] == "do" && r["key"] == "factory_default";
        }));
        QCOMPARE(sim.records("in", "do").size(), 1);
    }

    void numberedKeys()
    {
        SimulatorProcess sim;
        QVERIFY(select(sim, "Sequoia"));
        QVERIFY(PrinterLib::instance().OpenOrWarn());
        QCOMPARE(SetKeyWord(1, 416, 300), 0);
        QCOMPARE(SetKeyText(1, 104, "Counter-7", 12), 0);
        uint16_t word = 0;
        // GetKeyWord opens the port itself and releases the printer afterwards. A printer must
        // therefore be created and opened again before GetKeyText, which works on the open port.
        QCOMPARE(GetKeyWord(1, 416, &word), 2); // opens again, closes and releases after
        QCOMPARE(word, uint16_t(300));
        QCOMPARE(PrinterLib::instance().CreatePrinter(PortSet::TSPL, "Spruce"), kPortOk);
        QVERIFY(PrinterLib::instance().OpenOrWarn());
        QCOMPARE(GetKeyText(1, 104, 12), QStringLiteral("Counter-7"));
    }
};

QTEST_GUILESS_MAIN(TestProtocolE2E)
#include "test_protocol_e2e.moc"
