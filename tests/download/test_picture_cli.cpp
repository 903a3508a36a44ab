// labelutility-cli picture and storage commands as processes, against the printer simulator on TCP loopback.
#include "download/PictureConversion.h"
#include "sim/testing/SimulatorProcess.h"
#include "tests/cli/CliProcess.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using lu::sim::SimulatorProcess;
using lu::test::CliProcess;
using lu::test::CliResult;
using lu::test::describe;

namespace {

// Draws a white width x height picture with one black pixel per row, stepping 7 columns per row
// modulo the width (width 3, row 1: column 7 % 3 = 1). It saves it under name in the CLI's folder,
// whose path must already end with a separator since the two are joined directly; QImage::save
// picks the format from the name's extension.
QString makePicture(const CliProcess &cli, const QString &name, int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < height; ++y)
        img.setPixel((y * 7) % width, y, qRgb(0, 0, 0));
    const QString path = const_cast<CliProcess &>(cli).folder().path() + name;
    img.save(path);
    return path;
}

// Prepends the model, the simulator's descriptor as the port and English as the language, so every
// printer command reaches the simulator and messages can be compared as English text.
QStringList on(const SimulatorProcess &sim, const QString &model, QStringList args)
{
    return QStringList{"--model", model, "--port", sim.descriptor(), "--lang", "EN"} + args;
}

// Only the last line of the trimmed output is parsed, so earlier lines of output do not disturb
// it; text that is not JSON gives an empty object, and lookups on it then read 0 or an empty
// string.
QJsonObject json(const CliResult &r)
{
    return QJsonDocument::fromJson(r.out.trimmed().split('\n').last().toUtf8()).object();
}

// A missing or unreadable file reads as empty bytes, so a comparison against expected content
// fails rather than the test stopping.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestPictureCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs conversion alone, with no simulator: a good conversion with scale and preview, two
    // usage errors that exit 2, and a refused file that exits 1.
    void convertWithoutPrinter()
    {
        CliProcess cli;
        // An upper-case, four-letter JPEG extension must still be recognised as a supported
        // picture.
        const QString src = makePicture(cli, "Photo.JPEG", 3, 10);
        const QString out = cli.folder().path() + "out.grf";
        const QString png = cli.folder().path() + "out.png";
        const CliResult r = cli.run({"--json", "picture", "convert", src, out, "--scale", "1.5", "--preview", png});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(json(r)["width"].toInt(), 4); // 4.5 goes to 4
        // 10 x 1.5 = 15 exactly, so no rounding applies to the height.
        QCOMPARE(json(r)["height"].toInt(), 15);
        // The written file must equal the in-process conversion at the same scale without
        // dithering, so the command adds nothing around the GRF bytes.
        QCOMPARE(readAll(out), lu::download::convertPicture(src, 1.5, false).grf);
        const QImage preview(png);
        QCOMPARE(preview.size(), QSize(4, 15));

        // Scale 1.2 is refused with the same exit code 2 as an unknown subcommand, which is
        // distinct from exit 1 for a file the conversion refuses.
        QCOMPARE(cli.run({"picture", "convert", src, out, "--scale", "1.2"}).exitCode, 2);
        QCOMPARE(cli.run({"picture", "frobnicate"}).exitCode, 2);
        const QString tif = cli.folder().path() + "a.tif";
        // An empty .tif is created; conversion refuses this type, so the command must exit 1 and
        // give a reason on stderr.
        QFile(tif).open(QIODevice::WriteOnly);
        const CliResult refused = cli.run({"--lang", "EN", "picture", "convert", tif, out});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY(!refused.err.trimmed().isEmpty());
    }

    // One simulator serves the whole sequence, and each step relies on what the previous one left:
    // download into storage R, list, query space, print, then delete everything.
    void downloadListPrintDelete()
    {
        SimulatorProcess sim;
        QVERIFY2(sim.start("Yew Y400"), qPrintable(sim.errorString()));
        CliProcess cli;
        const QString src = makePicture(cli, "logo.png", 300, 40); // 38 x 8 x 5 + 4 = 1524 bytes, 2 packets
        CliResult r = cli.run(on(sim, "Yew Y400", {"--json", "picture", "download", src, "--storage", "R"}));
        QVERIFY2(r.exitCode == 0, qPrintable(r.err + r.out));
        // The stored name is the storage letter, an underscore and the picture's base name with a
        // GRF extension.
        QCOMPARE(json(r)["stored_name"].toString(), QString("R_logo.GRF"));
        QCOMPARE(json(r)["packets"].toInt(), 2);
        QCOMPARE(json(r)["used"].toInt(), 1524);
        QCOMPARE(readAll(sim.filesDir() + "/R_logo.GRF"), lu::download::convertPicture(src, 1.0, false).grf);

        r = cli.run(on(sim, "Yew Y400", {"--json", "picture", "list"}));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(json(r)["pictures"].toArray().size(), 1);
        QCOMPARE(json(r)["pictures"].toArray().first().toObject()["storage"].toString(), QString("R"));

        r = cli.run(on(sim, "Yew Y400", {"storage", "--storage", "R"}));
        QCOMPARE(r.exitCode, 0);
        // Both amounts carry thousands separators; together they make 524,288 bytes, and used
        // matches the single GRF downloaded above.
        QCOMPARE(r.out.trimmed(), QString("Free: 522,764 bytes, used: 1,524 bytes"));

        // A position argument is refused as a usage error (exit 2), while naming the storage
        // prints.
        QCOMPARE(cli.run(on(sim, "Yew Y400", {"picture", "print", "logo.GRF", "--position", "3"})).exitCode, 2);
        QCOMPARE(cli.run(on(sim, "Yew Y400", {"picture", "print", "logo.GRF", "--storage", "R"})).exitCode, 0);
        // Printing is confirmed from the simulator's own state, by waiting until it reports one
        // job, not from the command's output.
        QVERIFY(sim.waitForState([](const QJsonObject &s) { return s["jobs_count"].toInt() == 1; }));

        r = cli.run(on(sim, "Yew Y400", {"--json", "picture", "delete", "--all"}));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(json(r)["deleted"].toArray().first().toString(), QString("R_logo.GRF"));
        // After delete --all the simulator's ram entry shows 0 used, the storage that R downloads
        // went into.
        QCOMPARE(sim.state()["storages"].toObject()["ram"].toObject()["used"].toInt(), 0);
    }

    void downloadEndings_data()
    {
        // Each fault string is passed unchanged to the simulator's --fault option; exitCode is
        // what the download must end with.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("status 01 00") << "packet@2=status:1" << 1;
        QTest::newRow("wrong checksum") << "packet@1=checksum" << 1;
        // The completion step's capacity answers are empty: the download has still succeeded.
        QTest::newRow("capacities empty at the end") << "getval:remain_capacity@2=none" << 0;
    }
    void downloadEndings()
    {
        QFETCH(QString, fault);
        QFETCH(int, exitCode);
        SimulatorProcess sim;
        QVERIFY(sim.start("Yew Y400", {"--fault", fault}));
        CliProcess cli;
        // The same picture as the download test, so the download spans two packets.
        const QString src = makePicture(cli, "logo.png", 300, 40);
        const CliResult r = cli.run(on(sim, "Yew Y400", {"picture", "download", src}));
        QCOMPARE(r.exitCode, exitCode);
        // A failed download must also explain itself on stderr.
        if (exitCode != 0)
            QVERIFY(!r.err.trimmed().isEmpty());
    }

    // Interrupts the command once the simulator has received packet 1 of a 30-packet download,
    // then checks that the run exits 1 with "cancelled", closes the connection after its last
    // packet and sends fewer than 30 packets.
    void ctrlCCancelsBetweenPackets()
    {
        SimulatorProcess sim;
        QVERIFY(sim.start("Yew Y400"));
        CliProcess cli;
        const QString src = makePicture(cli, "big.png", 800, 300); // 30 packets
        // The lambda chooses the moment to interrupt: it returns once the simulator records
        // incoming packet number 1, waiting at most 20000 ms.
        const CliResult r = cli.runInterrupted(on(sim, "Yew Y400", {"picture", "download", src}), [&sim] {
            return sim.waitForRecord([](const QJsonObject &r) {
                return r["dir"] == "in" && r["kind"] == "packet" && r["number"].toInt() == 1;
            }, 20000);
        });
        QVERIFY2(r.exitCode == 1, qPrintable(describe(r)));
        QVERIFY(r.err.contains("cancelled"));
        // Keeps the seq of the last incoming packet record, so the disconnect found next must come
        // after every packet that arrived.
        int last = 0;
        for (const QJsonObject &r : sim.records("in", "packet"))
            last = r["seq"].toInt();
        QVERIFY(sim.waitForRecord(
            [last](const QJsonObject &r) { return r["kind"] == "disconnect" && r["seq"].toInt() > last; }));
        // Fewer than 30 packets means the download stopped early rather than completing.
        QVERIFY(sim.records("in", "packet").size() < 30);
    }
};

QTEST_GUILESS_MAIN(TestPictureCli)
#include "test_picture_cli.moc"
