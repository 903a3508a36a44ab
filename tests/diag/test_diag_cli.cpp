// labelutility-cli's diagnostics against the simulator: info, status, scan-test and send --hex-text print the
// windows' texts and send the windows' bytes.
#include "sim/testing/SimulatorProcess.h"
#include "tests/cli/CliProcess.h"

#include <QTest>

using lu::sim::SimulatorProcess;
using lu::test::CliProcess;
using lu::test::CliResult;
using lu::test::hexOf;
using lu::test::describe;

// Each test starts its own simulator and runs the CLI binary against it, so no state carries over
// between rows.
class TestDiagCli : public QObject {
    Q_OBJECT

    // Runs the CLI on the simulator's printer of that model.
    CliResult run(const CliProcess &cli, const SimulatorProcess &sim, const QString &model, const QStringList &args,
                  const QString &lang = QStringLiteral("EN"))
    {
        // The language, model and port options always come before the subcommand and its
        // arguments, and the port is the simulator's descriptor.
        return cli.run(QStringList{"--lang", lang, "--model", model, "--port", sim.descriptor()} + args);
    }

private Q_SLOTS:
    void info_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        // The same model and arguments can print different lines: Spruce S400 with journey 10000
        // prints "10 (m)", while the Juniper rows print the length with an m suffix and a
        // production date.
        QTest::newRow("journey in mm") << "Spruce S400" << QStringList{"--journey", "10000"} << "EN" << 0
                                       << "PrintLength\t10 (m)\nFirmwareVersion\tV 1.0.0\n";
        QTest::newRow("mileage, production date") << "Juniper J300" << QStringList{"--mileage", "1000"} << "EN" << 0
                                                  << "ProduceDate\t20240115\nPrintLength\t25.4m\n"
                                                     "FirmwareVersion\t1.00.0\n";
        // Only the language differs from the row above, and PT turns 25.4m into 25,4m.
        QTest::newRow("locale of the language") << "Juniper J300" << QStringList{"--mileage", "1000"} << "PT" << 0
                                                << "ProduceDate\t20240115\nPrintLength\t25,4m\n"
                                                   "FirmwareVersion\t1.00.0\n";
        QTest::newRow("journey of 3 bytes") << "Spruce S300"
                                            << QStringList{"--fault", "journey=short:3", "--version", "1.2.3.5"}
                                            << "EN" << 1
                                            << "PrintLength\tFailed to read data\nFirmwareVersion\tV 1.2.3\n";
    }
    void info()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, simArgs);
        QFETCH(QString, lang);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        SimulatorProcess sim;
        QVERIFY2(sim.start(model, simArgs), qPrintable(sim.errorString()));
        CliProcess cli;
        // The CLI is run with each row's language; every other row uses EN.
        const CliResult r = run(cli, sim, model, {"info"}, lang);
        QVERIFY2(r.exitCode == exitCode, qPrintable(describe(r)));
        QCOMPARE(r.out, out);
    }

    // With an ESC simulator, info exits with 1 and a "does not support" error. No journey request
    // reaches the simulator.
    void infoRefusedForEsc()
    {
        SimulatorProcess sim;
        QVERIFY(sim.start("Sugar Maple M200", {"--lang", "ESC"}));
        CliProcess cli;
        const CliResult r = run(cli, sim, "Sugar Maple M200", {"info"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("does not support this function"), qPrintable(describe(r)));
        // An empty list of inbound journey records shows that the refusal came before any port
        // traffic.
        QVERIFY(sim.records("in", "journey").isEmpty());
    }

    void status_data()
    {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // Status bytes 18=0x22 and 17=0x10 give three lines on stdout, in this order, and exit 0.
        QTest::newRow("flags") << QStringList{"--status-byte", "18=0x22", "--status-byte", "17=0x10"} << 0
                               << "Standing by\nOut of ribbon\nIllegal command\n" << "";
        // A 19-byte status answer puts the read error on stderr with exit 1 and leaves stdout
        // empty.
        QTest::newRow("19 bytes") << QStringList{"--fault", "getval:printer_status=short:19"} << 1 << ""
                                  << "Failed to read data\n";
    }
    void status()
    {
        QFETCH(QStringList, simArgs);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        SimulatorProcess sim;
        QVERIFY(sim.start("Spruce S400", simArgs));
        CliProcess cli;
        const CliResult r = run(cli, sim, "Spruce S400", {"status"});
        QVERIFY2(r.exitCode == exitCode, qPrintable(describe(r)));
        QCOMPARE(r.out, out);
        QCOMPARE(r.err, err);
    }

    // The hex text mixes 0x-prefixed tokens with commas, space-separated tokens, a newline and
    // lower-case digits, and all of them must parse to the same request.
    void sendHexText()
    {
        SimulatorProcess sim;
        QVERIFY(sim.start("Spruce S300", {"--version", "1.2.3"}));
        CliProcess cli;
        // One send with a read; the read length 999 is taken as 256, as the window's field does.
        CliResult r = run(cli, sim, "Spruce S300",
                          {"send", "--hex-text", "0x5A,0x5A,0x5A 47 45 54 56 45 52 53 49 4F 4E\n0d 0a", "--read",
                           "999"});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        QCOMPARE(r.out, QStringLiteral("01 02 03\n"));
        // A single send gives exactly one inbound version record.
        QCOMPARE(sim.records("in", "version").size(), 1);

        // Repeats: N sends, the answers of all of them.
        r = run(cli, sim, "Spruce S300",
                {"send", "--hex-text", "5A 5A 5A 47 45 54 56 45 52 53 49 4F 4E 0D 0A", "--repeat", "2", "--interval",
                 "20", "--read", "3"});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        QCOMPARE(r.out, QStringLiteral("01 02 03 01 02 03\n"));
        // The simulator's records are never cleared between runs, so 3 is 1 from the first run
        // plus 2 repeats.
        QCOMPARE(sim.records("in", "version").size(), 3);

        // A faulty token: the error text, exit 2, nothing on the wire.
        const int before = int(sim.records("in", QString()).size());
        r = run(cli, sim, "Spruce S300", {"send", "--hex-text", "1B 4G 40"});
        QCOMPARE(r.exitCode, 2);
        // The error gives the bad token's position and text, here 1 and 4G for the second token.
        QCOMPARE(r.err, QStringLiteral("Command Error!1|4G\n"));
        QCOMPARE(int(sim.records("in", QString()).size()), before);

        // Without --read the window's tip.
        r = run(cli, sim, "Spruce S300", {"send", "--hex-text", "1B 40"});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        QCOMPARE(r.out, QStringLiteral("Sent.\n"));
    }

    void scanTest()
    {
        SimulatorProcess sim;
        // The simulator delivers the scanned text after a 200 ms delay. The CLI prints each
        // scanned line on its own line.
        QVERIFY(sim.start("Acacia A400S", {"--scan", "A\\r\\nB", "--scan-delay", "200"}));
        CliProcess cli;
        CliResult r = run(cli, sim, "Acacia A400S", {"scan-test", "--width", "108", "--height", "40"});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        QCOMPARE(r.out, QStringLiteral("A\nB\n"));
        // The label job arrives after the scan result, so the test waits for its record before
        // reading it. Lines go to TEXT rows at y 10 and 50.
        QVERIFY(sim.waitForRecord([](const QJsonObject &o) { return o["dir"] == "in" && o["kind"] == "job"; }));
        QCOMPARE(sim.records("in", "job").first()["hex"].toString(),
                 hexOf("CLS\r\nSIZE 108 mm,40 mm\r\nTEXT 10,10,\"9\",0,50,50,\"A\"\r\n"
                       "TEXT 10,50,\"9\",0,50,50,\"B\"\r\nPRINT 1\r\n"));

        // A width of 109 is over the 108 mm limit, so the CLI exits with 2 and sends nothing. The
        // record count stays at before.
        const int before = int(sim.records("in", QString()).size());
        r = run(cli, sim, "Acacia A400S", {"scan-test", "--width", "109"});
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.err, QString::fromUtf8("打印宽度不能超过108mm\n"));
        QCOMPARE(int(sim.records("in", QString()).size()), before);
    }
};

// The tests only drive processes, so no GUI application is created.
QTEST_GUILESS_MAIN(TestDiagCli)
#include "test_diag_cli.moc"
