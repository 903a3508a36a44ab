// labelutility-cli rfid against the simulator: the texts of the window's boxes, the exit statuses, the bytes on the
// wire and what the simulated RFID module did.
#include "sim/testing/SimulatorProcess.h"
#include "tests/cli/CliProcess.h"

#include <QJsonObject>
#include <QTest>

using lu::sim::SimulatorProcess;
using lu::test::CliProcess;
using lu::test::CliResult;
using lu::test::hexOf;
using lu::test::kvFrame;
using lu::test::describe;

namespace {
// The first model takes the general path, whose exchanges send CLS after the print command; the
// second is taken as a CPCL RFID model, whose read ends with a CPCL job instead of CLS.
const QString kGeneral = QStringLiteral("Juniper J310RF");
const QString kCpcl = QStringLiteral("Heather H30RF");
} // namespace

class TestRfidCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rfid_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QStringList>("cliArgs");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output"); // the first lines of stdout or stderr
        QTest::addColumn<QStringList>("frames"); // hex of the frames; empty: not checked
        QTest::addColumn<QString>("stateCheck"); // "rfid" state field=value; empty: none
        // Frames are compared as hex so that a mismatch prints readably; doPrint and cls open
        // every general-model exchange below.
        const QString doPrint = hexOf(kvFrame("do \"rfid_print\""));
        const QString cls = hexOf("CLS\r\n");
        // Without --len the read asks for 12 bytes, the last value of the frame. The simulated
        // tag's data is printed before the information text.
        QTest::newRow("read") << kGeneral << QStringList() << QStringList{"rfid", "read"} << 0
                              << "E28011700000020A1B2C3D4E\nRead completed!"
                              << QStringList{doPrint, cls, hexOf(kvFrame("setval \"rfid_wr\" \"r,h,2,1,12\""))}
                              << QString();
        // --rfid-no-tag makes the module answer without data; only the failure text and status 1
        // are checked here, not the frames.
        QTest::newRow("read, no tag") << kGeneral << QStringList{"--rfid-no-tag"} << QStringList{"rfid", "read"} << 1
                                      << "Read failed!" << QStringList() << QString();
        QTest::newRow("read, module error") << kGeneral << QStringList{"--rfid-error"}
                                            << QStringList{"rfid", "read", "--len", "4"} << 1 << "Read failed!"
                                            << QStringList() << QString();
        // 13 is one past the 12-byte limit, so the CLI refuses with status 2 and the simulator
        // must receive nothing.
        QTest::newRow("read length 13") << kGeneral << QStringList() << QStringList{"rfid", "read", "--len", "13"}
                                        << 2 << "The read length must be a whole number from 1 to 12!"
                                        << QStringList{} << QString();
        // With --verify, the write and the read-back go out as one "s" frame carrying the length 2
        // and the upper-cased data. The simulator's write counter must then be 1.
        QTest::newRow("write, read back") << kGeneral << QStringList()
                                          << QStringList{"rfid", "write", "ab12", "--verify", "--len", "2"} << 0
                                          << "AB12\nWrite succeeded!"
                                          << QStringList{doPrint, cls,
                                                         hexOf(kvFrame("setval \"rfid_wr\" \"s,h,2,1,2,AB12\""))}
                                          << "writes=1";
        // The simulator refuses the write, so its counter stays at 0 and the CLI ends with status
        // 1.
        QTest::newRow("plain write fails") << kGeneral << QStringList{"--rfid-write-fails"}
                                           << QStringList{"rfid", "write", "AB12"} << 1 << "Write failed!"
                                           << QStringList() << "writes=0";
        // The fault rule leaves the rfid_wr setval unanswered; a plain write still counts as sent,
        // with status 0, so silence is not reported as a failure.
        QTest::newRow("plain write, silence") << kGeneral << QStringList{"--fault", "setval:rfid_wr=none"}
                                              << QStringList{"rfid", "write", "AB12"} << 0
                                              << "The write command was sent." << QStringList() << QString();
        // Three hex digits make 1.5 bytes, and the refusal names that length.
        QTest::newRow("odd digits") << kGeneral << QStringList() << QStringList{"rfid", "write", "ABC"} << 2
                                    << "Current input length: 1.5 bytes" << QStringList{} << QString();
        // 150 is the top of the allowed range; it is sent unchanged and the simulator stores it.
        QTest::newRow("power 150") << kGeneral << QStringList() << QStringList{"rfid", "power", "150"} << 0
                                   << "Write succeeded!"
                                   << QStringList{hexOf(kvFrame("setval \"rfid_power_level\" \"150\""))}
                                   << "power=150";
        // 151 is one past the power limit; 256 below is one past the RSSI limit. Both are refused
        // with status 2.
        QTest::newRow("power 151") << kGeneral << QStringList() << QStringList{"rfid", "power", "151"} << 2
                                   << "The transmit power must be in the range 0~150" << QStringList{} << QString();
        QTest::newRow("rssi 256") << kGeneral << QStringList() << QStringList{"rfid", "rssi", "256"} << 2
                                  << "The RSSI threshold must be in the range 0~255" << QStringList{} << QString();
        // Without a value, power reads both levels, with one getval for power and one for RSSI,
        // and prints the power the simulator was started with.
        QTest::newRow("read power") << kGeneral << QStringList{"--rfid-power", "77"} << QStringList{"rfid", "power"}
                                    << 0 << "77"
                                    << QStringList{hexOf(kvFrame("getval \"rfid_power_level\"")),
                                                   hexOf(kvFrame("getval \"rfid_rssi_level\""))}
                                    << QString();
        // The simulator counts the calibrate commands it received.
        QTest::newRow("calibrate") << kGeneral << QStringList() << QStringList{"rfid", "calibrate"} << 0
                                   << "Command sent. Please wait until the printer has finished!"
                                   << QStringList{hexOf(kvFrame("do \"rfid_calibrate\""))} << "calibrations=1";
        QTest::newRow("version outside the CPCL RFID list")
            << kGeneral << QStringList() << QStringList{"rfid", "version"} << 1
            << "This model does not support reading the RFID module version." << QStringList{} << QString();
        QTest::newRow("CPCL model: version") << kCpcl << QStringList{"--lang", "CPCL", "--rfid-cpcl"}
                                             << QStringList{"rfid", "version"} << 0 << "RFID-1.0.2"
                                             << QStringList() << QString();
        // The CPCL read sends its setval before the CPCL job header and PRINT line, and no CLS.
        QTest::newRow("CPCL model: read")
            << kCpcl << QStringList{"--lang", "CPCL", "--rfid-cpcl"} << QStringList{"rfid", "read", "--len", "2"} << 0
            << "E280\nRead completed!"
            << QStringList{doPrint, hexOf(kvFrame("setval \"rfid_wr\" \"r,h,2,1,2\"")),
                           hexOf("! 0 200 200 240 1\r\nPRINT\r\n")}
            << QString();
    }
    // Each row gets a fresh CLI program folder and a fresh simulator process.
    void rfid()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, simArgs);
        QFETCH(QStringList, cliArgs);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QStringList, frames);
        QFETCH(QString, stateCheck);
        CliProcess cli;
        // The CPCL RFID model is one of the mobile tool's: this program folder's catalog offers it too.
        cli.folder().writeFile(QStringLiteral("files/CompanyPrinterList_Label.txt"),
                               cli.folder().readFile(QStringLiteral("files/CompanyPrinterList_Label.txt"))
                                   + "\r\nHeather H30RF\r\n");
        SimulatorProcess sim;
        // For the CPCL model an empty model name is passed, and the CPCL flags in simArgs set the
        // simulator up instead.
        QVERIFY2(sim.start(model == kCpcl ? QString() : model, simArgs), qPrintable(sim.errorString()));
        const CliResult r = cli.run(QStringList{"--lang", "EN", "--model", model, "--port", sim.descriptor()} + cliArgs);
        // describe(r) shows the run's status and streams when a check fails.
        QVERIFY2(r.exitCode == exitCode, qPrintable(describe(r)));
        // Information boxes go to stdout, error boxes and refusals to stderr.
        QVERIFY2(r.out.startsWith(output) || r.err.startsWith(output), qPrintable(describe(r)));
        // A refused input must end before any byte reaches the simulator.
        if (exitCode == 2)
            QVERIFY2(sim.receivedHex().isEmpty(), qPrintable(sim.receivedHex().join(u'\n')));
        // Joining both lists with spaces compares the whole byte sequence in order, however the
        // frames were split.
        if (!frames.isEmpty()) {
            // CPCL job lines arrive as one job record; compare the bytes in order.
            QCOMPARE(sim.receivedHex().join(u' '), frames.join(u' '));
        }
        if (!stateCheck.isEmpty()) {
            // "writes=1" splits into the field "writes" and the value 1, which is then looked up
            // in the rfid object of the simulator's state.
            const QStringList kv = stateCheck.split(u'=');
            QCOMPARE(sim.state()["rfid"].toObject()[kv[0]].toInt(), kv[1].toInt());
        }
    }
};

// No GUI is needed, since only the CLI process and the simulator are driven.
QTEST_GUILESS_MAIN(TestRfidCli)
#include "test_rfid_cli.moc"
