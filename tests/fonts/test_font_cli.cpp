// labelutility-cli font and fontlib against the simulator: the TrueType download reassembled byte for byte, the
// listing, the delete polls, the test print jobs, the font library with its padded packets, and the failures.
#include "sim/testing/SimulatorProcess.h"
#include "tests/cli/CliProcess.h"
#include "tests/download/TestPayload.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using lu::sim::SimulatorProcess;
using lu::test::CliProcess;
using lu::test::CliResult;
using lu::test::describe;
using lu::test::payloadOf;

namespace {

// Writes the payload under the temporary directory and returns the full path that the tool
// receives as its file argument. The file goes away with the QTemporaryDir when the test slot
// ends.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Reads what the simulator saved under its files directory. It returns an empty array when the
// file is absent, so the comparison with the payload fails instead of stopping the run.
QByteArray storedFile(const SimulatorProcess &sim, const QString &name)
{
    QFile f(sim.filesDir() + u'/' + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Walks every storage in the simulator's JSON state and collects the names of files of the given
// kind. Names keep their storage prefix, as in "E_F.TTF", and come in storage order, then in the
// order of each files array.
QStringList storedNames(const SimulatorProcess &sim, const QString &kind)
{
    QStringList names;
    const QJsonObject storages = sim.state().value(QStringLiteral("storages")).toObject();
    for (const QJsonValue &s : storages)
        for (const QJsonValue &f : s.toObject().value(QStringLiteral("files")).toArray())
            if (f.toObject().value(QStringLiteral("kind")).toString() == kind)
                names << f.toObject().value(QStringLiteral("name")).toString();
    return names;
}

// Lines of the most recent job in the simulator state, or an empty list before any job arrives.
// Callers poll on this until it matches.
QStringList lastJobLines(const SimulatorProcess &sim)
{
    const QJsonArray jobs = sim.state().value(QStringLiteral("jobs")).toArray();
    QStringList lines;
    if (!jobs.isEmpty())
        for (const QJsonValue &l : jobs.last().toObject().value(QStringLiteral("lines")).toArray())
            lines << l.toString();
    return lines;
}

// Every incoming packet record in the order the simulator logged it. The tests read length,
// padding, checksum, number and seq from these records.
QList<QJsonObject> packets(const SimulatorProcess &sim)
{
    return sim.records(QStringLiteral("in"), QStringLiteral("packet"));
}

// Every run names the model, the simulator's port descriptor and English. That is why the English
// message texts can be checked below.
QStringList cli(const SimulatorProcess &sim, const QString &model, const QStringList &args)
{
    return QStringList{"--model", model, "--port", sim.descriptor(), "--lang", "EN"} + args;
}

} // namespace

// Each slot starts its own simulator and tool process, so no printer state carries from one test
// to the next.
class TestFontCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One simulator serves the whole sequence: a download with JSON output, a second download to
    // another storage, the listing, a single delete and then delete --all.
    void downloadListDelete()
    {
        CliProcess tool;
        SimulatorProcess sim;
        QVERIFY2(sim.start("Spruce S300"), qPrintable(sim.errorString()));
        QTemporaryDir dir;
        const QByteArray font = payloadOf(2048);
        const QString path = writeFile(dir, "F.TTF", font);

        // Without --storage the font lands in the storage whose prefix is "E_". The byte
        // comparison that follows shows the packets were reassembled exactly.
        CliResult r = tool.run(cli(sim, "Spruce S300", {"--json", "font", "download", path}));
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        QCOMPARE(storedFile(sim, "E_F.TTF"), font);
        // 2048 bytes go as 3 packets, the last empty.
        const QList<QJsonObject> p = packets(sim);
        QCOMPARE(p.size(), 3);
        QCOMPARE(p[2].value("length").toInt(), 0);
        // The success box comes first as an information line; the result is the last line.
        const QJsonObject result = QJsonDocument::fromJson(r.out.trimmed().split(u'\n').last().toUtf8()).object();
        QCOMPARE(result.value("stored_name").toString(), QStringLiteral("E_F.TTF"));
        QCOMPARE(result.value("packets").toInt(), 3);
        // In the result's fonts array, storage and name are separate fields and the name carries
        // no prefix.
        QVERIFY2(result.value("fonts").toArray().contains(QJsonObject{{"storage", "E"}, {"name", "F.TTF"}}),
                 qPrintable(r.out));

        r = tool.run(
            cli(sim, "Spruce S300", {"font", "download", writeFile(dir, "G.TTF", payloadOf(100)), "--storage", "R"}));
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        r = tool.run(cli(sim, "Spruce S300", {"font", "list"}));
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        // The listing prints one "storage<tab>name" line per font. Here the R entry comes before
        // the E entry.
        QCOMPARE(r.out.trimmed(), QStringLiteral("R\tG.TTF\nE\tF.TTF"));

        r = tool.run(cli(sim, "Spruce S300", {"font", "delete", "G.TTF", "--storage", "R"}));
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        // Deleting G.TTF from R must leave only the flash copy of F.TTF.
        QCOMPARE(storedNames(sim, "fonts"), QStringList{"E_F.TTF"});
        // The delete is followed by plain reads until "OK".
        const QList<QJsonObject> deletes = sim.records("in", "do");
        QVERIFY(!deletes.isEmpty());
        QCOMPARE(deletes.last().value("key").toString(), QStringLiteral("delete"));

        // --all takes no file name and must empty every storage of fonts.
        r = tool.run(cli(sim, "Spruce S300", {"font", "delete", "--all"}));
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        QVERIFY(storedNames(sim, "fonts").isEmpty());
    }

    // Each row gives simulator arguments that inject a fault or shrink the flash, a file size, and
    // the expected error text. An empty text means only the exit code and the empty storage are
    // checked.
    void downloadFailures_data()
    {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("message");
        // 3000 bytes give three packets (1024 + 1024 + 952, the packet size that the 2048 and 2148
        // byte cases bear out), so the faulted packet 2 is reached.
        QTest::newRow("acknowledgement status")
            << QStringList{"--fault", "packet@2=status:1"} << 3000 << "Data transfer failed.";
        QTest::newRow("acknowledgement checksum") << QStringList{"--fault", "packet@1=checksum"} << 3000 << "";
        // 100 bytes are enough here, because the refusal comes before any packet is sent.
        QTest::newRow("announcement refused")
            << QStringList{"--fault", "announce=refuse"} << 100 << "Data transfer failed.";
        // A flash capacity of 1000 is smaller than the 3000-byte font, so the tool must refuse for
        // lack of space.
        QTest::newRow("no room") << QStringList{"--flash-capacity", "1000"} << 3000
                                 << "Not enough space in the printer's storage.";
    }
    // Every failure must end with exit code 1 and leave no font in any storage.
    void downloadFailures()
    {
        QFETCH(QStringList, simArgs);
        QFETCH(int, size);
        QFETCH(QString, message);
        CliProcess tool;
        SimulatorProcess sim;
        QVERIFY2(sim.start("Spruce S300", simArgs), qPrintable(sim.errorString()));
        QTemporaryDir dir;
        const CliResult r =
            tool.run(cli(sim, "Spruce S300", {"font", "download", writeFile(dir, "F.TTF", payloadOf(size))}));
        QVERIFY2(r.exitCode == 1, qPrintable(describe(r)));
        if (!message.isEmpty())
            QVERIFY2(r.err.contains(message), qPrintable(describe(r)));
        QVERIFY(storedNames(sim, "fonts").isEmpty());
    }

    // Each row gives the model, the simulator arguments, the arguments after "font test", and the
    // exact job lines the simulator must record.
    void testPrintJobs_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("lines");
        // The quote in a"b must appear as \[\"] inside the TEXT string. The width 40 and height 20
        // go into the SIZE line.
        QTest::newRow("TSPL, size and an escaped quote")
            << "Spruce S300" << QStringList{} << QStringList{"F.TTF", "a\"b", "--width", "40", "--height", "20"}
            << QStringList{"SIZE 40 mm,20 mm", "CLS", "TEXT 10,10,\"F.TTF\",0,48,48,\"a\\[\"]b\"", "PRINT 1,1"};
        // With --storage R the font is addressed as R_F.TTF. The caret in x^y is sent as _5E, its
        // hex code, under ^FH.
        QTest::newRow("ZPL with the storage prefix, ^ as field hex")
            << "Juniper J300" << QStringList{"--ppl", "zpl"} << QStringList{"F.TTF", "x^y", "--storage", "R"}
            << QStringList{"^XA", "^A@N,50,50,R_F.TTF", "^FO100,100", "^FH^FDx_5Ey^FS", "^XZ"};
    }
    void testPrintJobs()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, simArgs);
        QFETCH(QStringList, args);
        QFETCH(QStringList, lines);
        CliProcess tool;
        SimulatorProcess sim;
        QVERIFY2(sim.start(model, simArgs), qPrintable(sim.errorString()));
        const CliResult r = tool.run(cli(sim, model, QStringList{"font", "test"} + args));
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        // The job may be recorded after the tool has exited, so the check waits for the state
        // instead of reading it once.
        QVERIFY(sim.waitForState([&](const QJsonObject &) { return lastJobLines(sim) == lines; }));
    }

    // 2148 bytes split as 1024 + 1024 + 100. The third packet therefore carries 100 bytes, and the
    // simulator reports its padding as FF and its checksum equal to the expected one.
    void fontLibrary()
    {
        CliProcess tool;
        SimulatorProcess sim;
        QVERIFY2(sim.start("Spruce S400"), qPrintable(sim.errorString()));
        QTemporaryDir dir;
        const QByteArray library = payloadOf(2148, 9);
        const CliResult r = tool.run(
            cli(sim, "Spruce S400", {"fontlib", "download", writeFile(dir, "lib.bin", library), "--encoding", "big5"}));
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        // Storing may finish after the tool exits, so the test waits for the file-stored record
        // before reading the file.
        QVERIFY(sim.waitForRecord([](const QJsonObject &o) { return o.value("kind").toString() == "file-stored"; }));
        // The big5 encoding decides both names: the file is stored as BIG5, and the announcement
        // carries the lowercase big5.
        QCOMPARE(storedFile(sim, "BIG5"), library);
        const QList<QJsonObject> p = packets(sim);
        QCOMPARE(p.size(), 3);
        QCOMPARE(p[2].value("length").toInt(), 100);
        QCOMPARE(p[2].value("padding").toString(), QStringLiteral("FF"));
        QCOMPARE(p[2].value("checksum").toInt(), p[2].value("expected_checksum").toInt());
        const QList<QJsonObject> announce = sim.records("in", "announce");
        QCOMPARE(announce.size(), 1);
        QCOMPARE(announce[0].value("name").toString(), QStringLiteral("big5"));
    }

    // Every row expects exit code 1. The rows differ in the model, the injected fault and the
    // size.
    void fontLibraryFailures_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("acknowledgement status")
            << "Spruce S400" << QStringList{"--fault", "packet@2=status:1"} << 3000 << 1;
        QTest::newRow("no acknowledgement") << "Spruce S400" << QStringList{"--fault", "packet@1=none"} << 3000 << 1;
        QTest::newRow("announcement refused") << "Spruce S400" << QStringList{"--fault", "announce=refuse"} << 100 << 1;
        // 3133441 is one byte more than 3133440, the bound the check below uses to expect no
        // announcement.
        QTest::newRow("too big") << "Spruce S400" << QStringList{} << 3133441 << 1;
        // The model in this row has no font library button, so the download must fail for it.
        QTest::newRow("no font library button for the model") << "Spruce S300" << QStringList{} << 100 << 1;
    }
    void fontLibraryFailures()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, simArgs);
        QFETCH(int, size);
        QFETCH(int, exitCode);
        CliProcess tool;
        SimulatorProcess sim;
        QVERIFY2(sim.start(model, simArgs), qPrintable(sim.errorString()));
        QTemporaryDir dir;
        const CliResult r =
            tool.run(cli(sim, model, {"fontlib", "download", writeFile(dir, "lib.bin", payloadOf(size))}));
        QVERIFY2(r.exitCode == exitCode, qPrintable(describe(r)));
        QVERIFY(!r.err.isEmpty());
        // An oversized file or an unsupported model must fail before anything is announced. The
        // other rows fail after the announcement, so they are not checked here.
        if (size > 3133440 || model == u"Spruce S300")
            QVERIFY(sim.records("in", "announce").isEmpty());
    }

    // Ctrl+C cancels between packets: exit 1 with "cancelled", the port closed, the rest never sent.
    void ctrlCCancels_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("file");
        QTest::newRow("TrueType font") << "Spruce S300" << QStringList{"font", "download"} << "F.TTF";
        QTest::newRow("font library") << "Spruce S400" << QStringList{"fontlib", "download"} << "lib.bin";
    }
    void ctrlCCancels()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, command);
        QFETCH(QString, file);
        CliProcess tool;
        SimulatorProcess sim;
        QVERIFY2(sim.start(model), qPrintable(sim.errorString()));
        QTemporaryDir dir;
        // 30 * 1024 - 1 = 30719 bytes give 30 packets at 1024 bytes each (29 full and 1023). Fewer
        // than 30 recorded packets therefore shows the rest was never sent.
        const int total = 30;
        const QString path = writeFile(dir, file, payloadOf(total * 1024 - 1));
        // The callback blocks until the simulator logs packet number 1, for up to 20000 ms, so the
        // interruption lands in the middle of the transfer.
        const CliResult r = tool.runInterrupted(cli(sim, model, command + QStringList{path}), [&sim] {
            return sim.waitForRecord([](const QJsonObject &o) {
                return o.value("kind").toString() == "packet" && o.value("number").toInt() == 1;
            }, 20000);
        });
        QVERIFY2(r.exitCode == 1, qPrintable(describe(r)));
        QVERIFY2(r.err.contains("cancelled"), qPrintable(describe(r)));
        const QList<QJsonObject> sent = packets(sim);
        QVERIFY(sent.size() < total);
        // The seq of the last packet marks the point after which the disconnect must come, which
        // shows the port was closed once the sending stopped.
        const int last = sent.last().value("seq").toInt();
        QVERIFY(sim.waitForRecord([last](const QJsonObject &o) {
            return o.value("kind").toString() == "disconnect" && o.value("seq").toInt() > last;
        }));
    }

    // Each row is a command line the tool must reject before it talks to the printer.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown verb") << QStringList{"font", "print", "F.TTF"};
        QTest::newRow("bad storage") << QStringList{"font", "delete", "F.TTF", "--storage", "X"};
        QTest::newRow("bad encoding") << QStringList{"fontlib", "download", "x.bin", "--encoding", "UTF8"};
        QTest::newRow("width out of range") << QStringList{"font", "test", "F.TTF", "Hi", "--width", "500"};
        QTest::newRow("two-line text") << QStringList{"font", "test", "F.TTF", "a\nb"};
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        CliProcess tool;
        SimulatorProcess sim;
        QVERIFY2(sim.start("Spruce S300"), qPrintable(sim.errorString()));
        const CliResult r = tool.run(cli(sim, "Spruce S300", args));
        // Exit code 2 marks a usage error, distinct from the 1 that transfer failures give.
        QVERIFY2(r.exitCode == 2, qPrintable(describe(r)));
    }
};

// No widgets are involved, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestFontCli)
#include "test_font_cli.moc"
