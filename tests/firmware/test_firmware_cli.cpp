// labelutility-cli firmware: the section list, both downloads and the method read against the simulator, the
// exit statuses, and Ctrl+C in the middle of a download.
#include "sim/testing/SimulatorProcess.h"
#include "tests/cli/CliProcess.h"
#include "tests/firmware/FirmwareFixtures.h"

#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <csignal>

using lu::sim::SimulatorProcess;
using lu::test::CliProcess;
using lu::test::CliResult;
using lu::test::describe;

namespace {
// Returns the whole file, or an empty array when it can't be opened, so a file the simulator has
// not written yet simply compares unequal.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Two sections with 1500 and 3000 bytes of data, shared by the scan and download tests so that
// what the simulator stores can be compared with it byte for byte.
const QByteArray kPackage = lu::test::packageSection(1500, 1, "MAIN", "2.3.4", 1) +
                            lu::test::packageSection(3000, 2, "FONT", "1.0", 2);
} // namespace

class TestFirmwareCli : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scan()
    {
        CliProcess cli;
        // cut.bin is the same package minus its last 10 bytes, so the FONT section's data is short
        // and the scan must report that instead of listing the section.
        cli.folder().writeFile("pkg.bin", kPackage);
        cli.folder().writeFile("cut.bin", kPackage.chopped(10));
        CliResult r = cli.run({"--lang", "EN", "firmware", "scan", cli.folder().path() + "pkg.bin"});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        // One tab-separated line per section, in file order: name, data size, version, then a
        // fourth field that is 1 and 2 here.
        QCOMPARE(r.out, QString("MAIN\t1500\t2.3.4\t1\nFONT\t3000\t1.0\t2\n"));
        r = cli.run({"--lang", "EN", "firmware", "scan", cli.folder().path() + "cut.bin"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("cut short"), qPrintable(describe(r)));
        // Exit status 2, apart from the 1 of a failed scan, covers an unknown subcommand and a
        // package command given without its file.
        r = cli.run({"firmware", "flash", "x"});
        QCOMPARE(r.exitCode, 2);
        r = cli.run({"firmware", "package"});
        QCOMPARE(r.exitCode, 2);
    }

    void downloads_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("text"); // on stdout for success, on stderr otherwise
        // In "package accepted", --dfu-final-ms makes the simulator send the final status after
        // 200 ms. The two fault rows make the simulator answer DFU header 2 with status 3 and OTA
        // packet 3 with status 7. Each of those rows must end with exit 1 and its failure text.
        QTest::newRow("package accepted") << "Cypress C300" << QStringList{"package", "pkg.bin"}
                                          << QStringList{"--dfu-final-ms", "200"} << 0
                                          << "Download completed.\nPlease restart the printer.\n";
        QTest::newRow("package header answered 3") << "Cypress C300" << QStringList{"package", "pkg.bin"}
                                                   << QStringList{"--fault", "dfu-header@2=status:3"} << 1
                                                   << "CRC check error!";
        QTest::newRow("bin reassembled") << "Juniper J500" << QStringList{"bin", "image.bin"} << QStringList{} << 0
                                         << "Download completed.\n";
        QTest::newRow("bin answer byte 7") << "Juniper J500" << QStringList{"bin", "image.bin"}
                                           << QStringList{"--fault", "ota-packet@3=status:7"} << 1
                                           << "Transfer failed!";
        // The method row reads the printer's update_method, set to bin in the simulator, and
        // prints it together with the preset derived from it.
        QTest::newRow("method") << "Juniper J500" << QStringList{"method"} << QStringList{"--set", "update_method=bin"}
                                << 0 << "update_method: bin\npreset: BIN 01\n";
    }
    void downloads()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, command);
        QFETCH(QStringList, simArgs);
        QFETCH(int, exitCode);
        QFETCH(QString, text);
        SimulatorProcess sim;
        QVERIFY2(sim.start(model, simArgs), qPrintable(sim.errorString()));
        CliProcess cli;
        const QByteArray image = lu::test::binImage(10000);
        cli.folder().writeFile("pkg.bin", kPackage);
        cli.folder().writeFile("image.bin", image);
        // Only package and bin carry a file argument, which becomes a path in the CLI's folder;
        // method stays a single word.
        if (command.size() > 1)
            command[1] = cli.folder().path() + command[1];
        const CliResult r =
            cli.run(QStringList{"--lang", "EN", "--model", model, "--port", sim.descriptor(), "firmware"} + command);
        QVERIFY2(r.exitCode == exitCode, qPrintable(describe(r)));
        QVERIFY2((exitCode == 0 ? r.out : r.err).contains(text), qPrintable(describe(r)));
        // Polled with QTRY_COMPARE because the separate simulator process writes the file, which
        // may show up after the CLI has exited; readFile's empty result just makes the poll try
        // again.
        if (exitCode == 0 && command.first() == "package")
            QTRY_COMPARE(readFile(sim.filesDir() + "/package.bin"), kPackage);
        if (exitCode == 0 && command.first() == "bin")
            QCOMPARE(readFile(sim.filesDir() + "/update.bin"), image);
    }

    // Ctrl+C while the printer is silent about the final status: the CLI stops, closes the port and exits 1.
    void interruptStopsAndClosesThePort()
    {
        SimulatorProcess sim;
        // The dfu-final=none fault stops the simulator from ever sending the final status, so
        // without the signal the CLI would keep waiting.
        QVERIFY2(sim.start("Cypress C300", {"--fault", "dfu-final=none"}), qPrintable(sim.errorString()));
        CliProcess cli;
        cli.folder().writeFile("pkg.bin", kPackage);
        // The CLI is started with QProcess instead of CliProcess::run so the test can signal it
        // while it runs; the two variables point it at the same test folder CliProcess uses.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LABELUTILITY_PROGRAM_DIR", cli.folder().path());
        env.insert("LABELUTILITY_DRIVE_C", cli.folder().driveC());
        p.setProcessEnvironment(env);
        p.start(lu::test::binDir() + "/labelutility-cli",
                {"--lang", "EN", "--model", "Cypress C300", "--port", sim.descriptor(), "firmware", "package",
                 cli.folder().path() + "pkg.bin"});
        QVERIFY(p.waitForStarted());
        // The signal goes out only after the simulator has logged a dfu-data record for section 1
        // with left at 0, so the transfer is known to be under way.
        QVERIFY(sim.waitForRecord([](const QJsonObject &r) { return r["kind"] == "dfu-data" && r["left"] == 0 &&
                                                                    r["section"] == 1; },
                                  20000));
        ::kill(static_cast<pid_t>(p.processId()), SIGINT);
        QVERIFY(p.waitForFinished(10000));
        // A normal exit with code 1, not death by SIGINT, shows that the CLI catches the signal
        // and winds down by itself; the disconnect record then shows that it closed the port.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains("Stopped"));
        QVERIFY(sim.waitForRecord([](const QJsonObject &r) { return r["kind"] == "disconnect"; }));
    }
};

QTEST_GUILESS_MAIN(TestFirmwareCli)
#include "test_firmware_cli.moc"
