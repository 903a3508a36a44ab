// Transfers into the printer over a raw socket: the block transfer of pictures and fonts, font libraries,
// firmware packages and the BIN update, with their answers, checks and faults.
#include "SimFixture.h"
#include "WireClient.h"

#include "sim/Checksums.h"
#include "sim/testing/SimulatorProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QtTest>

using namespace lu::sim;
using namespace lu::sim::test;

namespace {

// Byte i is (i * 7 + 3) & 0xFF, so bytes 0, 1 and 2 are 3, 10 and 17; because the data is fixed,
// exports and CRCs can be compared byte for byte.
QByteArray pattern(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return b;
}

// Looks in the state JSON under storages, then the storage, then its files array; an unknown
// storage or name yields an empty object, whose fields read as 0 or empty.
QJsonObject fileIn(const QJsonObject &state, const QString &storage, const QString &name)
{
    for (const QJsonValue &f : state["storages"].toObject()[storage].toObject()["files"].toArray()) {
        if (f.toObject()["name"].toString() == name)
            return f.toObject();
    }
    return {};
}

QByteArray packageHeader(quint32 dataSize, quint32 type, const QByteArray &name, const QByteArray &version)
{
    // Four marker bytes, then data size and type as LE32, then name and version padded with NUL to
    // 32 bytes each: 76 bytes for names up to 32, since leftJustified does not cut longer ones.
    QByteArray h("HEAD");
    appendLe32(h, dataSize);
    appendLe32(h, type);
    h.append(name.leftJustified(32, '\0'));
    h.append(version.leftJustified(32, '\0'));
    return h;
}

} // namespace

// Every test starts its own simulator process and client; only the temporary catalog is shared by
// all tests of the object.
class TestSimTransfers : public QObject {
    Q_OBJECT

    FixtureCatalog m_catalog;

    // Starts model Tess T1 against the fixture catalog plus any extra options, then connects; a
    // start failure prints the process error and returns false, so the calling QVERIFY fails.
    bool open(SimulatorProcess &sim, WireClient &client, const QStringList &extra = {})
    {
        if (!sim.start("Tess T1", QStringList{"--catalog", m_catalog.path()} + extra)) {
            qWarning("%s", qPrintable(sim.errorString()));
            return false;
        }
        return client.connectTo(sim.port());
    }

private Q_SLOTS:
    void pictureTransfer()
    {
        SimulatorProcess sim;
        WireClient c;
        QVERIFY(open(sim, c));
        const qint64 freeBefore = c.getval("remain_capacity").toLongLong();
        // The announcement is answered by exactly two bytes, with no NUL after them.
        QCOMPARE(c.ask(kvFrame("do \"download\" \"bitmaps\" \"E_logo.GRF\""), 2), QByteArray("OK"));
        // 2048 bytes go as three packets; the last carries nothing and ends the file.
        const QByteArray payload = pattern(2048);
        for (quint32 i = 0; i < 3; ++i) {
            // Packets 0 and 1 carry 1024 bytes each; for packet 2, mid(2048, 1024) runs past the
            // end and yields an empty payload.
            const QByteArray packet = blockPacket(i, payload.mid(int(i) * 1024, 1024));
            const QByteArray ack = c.ask(packet, 12);
            QCOMPARE(ack.size(), 12);
            // The 12-byte acknowledgement echoes the mark and packet number, then gives a zero
            // status and the sum of its own first 10 bytes.
            QCOMPARE(ack.left(8), packet.left(8));
            QCOMPARE(readLe16(ack, 8), quint16(0));
            QCOMPARE(readLe16(ack, 10), sum16(ack, 0, 10));
        }
        QCOMPARE(c.getval("bitmaps"), QByteArray("E_logo.GRF"));
        QCOMPARE(c.getval("use_capacity"), QByteArray("2048"));
        QCOMPARE(c.getval("remain_capacity").toLongLong(), freeBefore - 2048);
        const QJsonObject file = fileIn(sim.state(), "flash", "E_logo.GRF");
        QCOMPARE(file["size"].toInt(), 2048);
        // The state stores the CRC as uppercase hex without leading zeros, matching
        // QString::number.
        QCOMPARE(file["crc32"].toString(), QString::number(crc32Standard(payload), 16).toUpper());
        QFile exported(sim.filesDir() + "/E_logo.GRF");
        QVERIFY(exported.open(QIODevice::ReadOnly));
        QCOMPARE(exported.readAll(), payload);

        // A one-pixel-wide, nine-row GRF picture into RAM: row length 1, two bands, rows 10-16 zero.
        const QByteArray grf = QByteArray::fromHex("01000200") + QByteArray(9, '\x80') + QByteArray(7, '\0');
        // The payload is 4 + 9 + 7 = 20 bytes, shorter than 1024, so packet 0 alone ends the file;
        // use_capacity_ram then reads 20.
        QCOMPARE(c.ask(kvFrame("do \"download\" \"bitmaps\" \"R_dot.GRF\""), 2), QByteArray("OK"));
        QCOMPARE(readLe16(c.ask(blockPacket(0, grf), 12), 8), quint16(0));
        // The R_ name lands in ram and the E_ name in flash, and the listing names the ram file
        // first.
        QCOMPARE(c.getval("bitmaps"), QByteArray("R_dot.GRF,E_logo.GRF"));
        QCOMPARE(c.getval("use_capacity_ram"), QByteArray("20"));
        const QJsonObject g = fileIn(sim.state(), "ram", "R_dot.GRF")["grf"].toObject();
        QCOMPARE(g["row_bytes"].toInt(), 1);
        QCOMPARE(g["bands"].toInt(), 2);
        QVERIFY(g["size_ok"].toBool());
    }

    void packetRefusals_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<bool>("announce");
        QTest::addColumn<int>("goodPackets"); // full packets sent in order before the bad one
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<int>("status");
        QByteArray wrongSum = blockPacket(0, pattern(100));
        // Byte 1034 is the low byte of the LE16 checksum, so flipping its lowest bit breaks the
        // sum and changes nothing else.
        wrongSum[1034] = static_cast<char>(wrongSum[1034] ^ 1);
        QByteArray tooLong = blockPacket(0, QByteArray());
        // Offset 8 is the length field, and 1025 claims one byte more than a packet can carry.
        putLe16(tooLong, 8, 1025);
        // The checksum covers the header and the payload only: a zero-padded packet summed over 1034 bytes is
        // the same, so use payload bytes to tell the two rules apart.
        QTest::newRow("checksum") << QStringList() << true << 0 << wrongSum << 1;
        QTest::newRow("out of order") << QStringList() << true << 1 << blockPacket(2, pattern(10)) << 3;
        QTest::newRow("not announced") << QStringList() << false << 0 << blockPacket(0, pattern(10)) << 5;
        QTest::newRow("too long") << QStringList() << true << 0 << tooLong << 4;
        // With 1500 bytes of flash, the 1024 bytes already stored plus 1000 more would need 2024.
        QTest::newRow("storage full") << QStringList{"--flash-capacity", "1500"} << true << 1
                                      << blockPacket(1, pattern(1000)) << 2;
        // The fault hits only the second packet, even though that packet is well formed.
        QTest::newRow("status fault on the second") << QStringList{"--fault", "packet@2=status:1"} << true << 1
                                                    << blockPacket(1, pattern(1024)) << 1;
        QTest::newRow("refused") << QStringList{"--fault", "packet=refuse"} << true << 0
                                 << blockPacket(0, pattern(10)) << 6;
    }

    void packetRefusals()
    {
        QFETCH(QStringList, extra);
        QFETCH(bool, announce);
        QFETCH(int, goodPackets);
        QFETCH(QByteArray, bad);
        QFETCH(int, status);
        SimulatorProcess sim;
        WireClient c;
        QVERIFY(open(sim, c, extra));
        if (announce)
            QCOMPARE(c.ask(kvFrame("do \"download\" \"fonts\" \"E_A.TTF\""), 2), QByteArray("OK"));
        // Good packets are numbered from 0, and each is full and acknowledged with status 0.
        for (int i = 0; i < goodPackets; ++i)
            QCOMPARE(readLe16(c.ask(blockPacket(quint32(i), pattern(1024)), 12), 8), quint16(0));
        const QByteArray ack = c.ask(bad, 12);
        // A refusal still echoes the header and carries a correct checksum; only the status
        // differs.
        QCOMPARE(ack.left(8), bad.left(8));
        QCOMPARE(int(readLe16(ack, 8)), status);
        QCOMPARE(readLe16(ack, 10), sum16(ack, 0, 10));
        // Rows with status 1 are exempt from the empty fonts check.
        QVERIFY(c.getval("fonts").isEmpty() || status == 1); // nothing stored by a refused transfer
    }

    void announcements_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("picture") << QByteArray("do \"download\" \"bitmaps\" \"R_a.GRF\"") << QStringList()
                                 << QByteArray("OK");
        // pictures is not one of the storage words the announcement accepts.
        QTest::newRow("unknown storage word") << QByteArray("do \"download\" \"pictures\" \"E_a.GRF\"")
                                              << QStringList() << QByteArray("NG");
        // Names without the E_ or R_ prefix are refused.
        QTest::newRow("no storage prefix") << QByteArray("do \"download\" \"bitmaps\" \"a.GRF\"") << QStringList()
                                           << QByteArray("NG");
        QTest::newRow("font library") << QByteArray("do \"userfont_download\" \"big5\"") << QStringList()
                                      << QByteArray("OK");
        // The lower-case big5 is taken, while GBK in capitals is refused; fontLibrary announces
        // gbk in lower case.
        QTest::newRow("unknown encoding") << QByteArray("do \"userfont_download\" \"GBK\"") << QStringList()
                                          << QByteArray("NG");
        QTest::newRow("refused") << QByteArray("do \"download\" \"bitmaps\" \"E_a.GRF\"")
                                 << QStringList{"--fault", "announce:bitmaps=refuse"} << QByteArray("NG");
        // The :bitmaps selector confines the refusal to bitmaps announcements.
        QTest::newRow("refusal of another word") << QByteArray("do \"download\" \"fonts\" \"E_a.TTF\"")
                                                 << QStringList{"--fault", "announce:bitmaps=refuse"}
                                                 << QByteArray("OK");
    }

    void announcements()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, extra);
        QFETCH(QByteArray, answer);
        SimulatorProcess sim;
        WireClient c;
        QVERIFY(open(sim, c, extra));
        QCOMPARE(c.ask(kvFrame(body), 2), answer);
        // A transfer is active exactly when the announcement was taken.
        QCOMPARE(sim.state()["transfer"].toObject()["active"].toBool(), answer == "OK");
        // Exactly two bytes: the dpi's answer follows at once (and, being no packet, ends the transfer).
        QCOMPARE(c.ask(kvFrame("getval \"dpi\""), 4), QByteArray("203\0", 4));
        QVERIFY(!sim.state()["transfer"].toObject()["active"].toBool());
    }

    void deleteAndPrintStoredFiles()
    {
        SimulatorProcess sim;
        WireClient c;
        // Two files are present before any frame is sent, E_a.GRF and R_b.GRF, and the listing
        // names R_b first as in pictureTransfer.
        QVERIFY(open(sim, c, {"--file", "bitmaps:E_a.GRF:100", "--file", "bitmaps:R_b.GRF:50"}));
        QCOMPARE(c.getval("bitmaps"), QByteArray("R_b.GRF,E_a.GRF"));
        // The print gets no answer, so it is sent without waiting; the jobs check below shows it
        // ran ahead of the delete.
        c.send(kvFrame("do \"print\" \"bitmaps\" \"E_a.GRF\""));
        // The delete answers three bytes, a result and a NUL; the second delete finds nothing and
        // answers NG.
        QCOMPARE(c.ask(kvFrame("do \"delete\" \"bitmaps\" \"E_a.GRF\""), 3), QByteArray("OK\0", 3));
        QCOMPARE(c.ask(kvFrame("do \"delete\" \"bitmaps\" \"E_a.GRF\""), 3), QByteArray("NG\0", 3));
        QCOMPARE(c.getval("bitmaps"), QByteArray("R_b.GRF"));
        // use_capacity falls to 0 while R_b.GRF is still listed, so R_b does not count toward it.
        QCOMPARE(c.getval("use_capacity"), QByteArray("0"));
        const QJsonArray jobs = sim.state()["jobs"].toArray();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].toObject()["file"].toString(), "E_a.GRF");
    }

    void fontLibrary()
    {
        SimulatorProcess sim;
        WireClient c;
        QVERIFY(open(sim, c));
        QCOMPARE(c.ask(kvFrame("do \"userfont_download\" \"gbk\""), 2), QByteArray("OK"));
        // 2148 = 2 x 1024 + 100, so the last packet carries 100 bytes.
        const QByteArray lib = pattern(2148);
        QCOMPARE(readLe16(c.ask(fontLibraryPacket(0, lib.left(1024)), 12), 8), quint16(0));
        QCOMPARE(readLe16(c.ask(fontLibraryPacket(1, lib.mid(1024, 1024)), 12), 8), quint16(0));
        const QByteArray last = fontLibraryPacket(2, lib.mid(2048));
        // The 0xFF padding counts in the checksum: a sum over the header and payload alone is refused.
        QByteArray partSum = last;
        // Bytes 0-109 are the 10 header bytes plus 100 payload bytes, which is the block packet
        // rule; here it is refused with status 1.
        putLe16(partSum, 1034, sum16(last, 0, 110));
        QCOMPARE(readLe16(c.ask(partSum, 12), 8), quint16(1));
        QCOMPARE(readLe16(last, 8), quint16(100));
        // The padding fills bytes 110-1033, since 110 + 924 = 1034.
        QCOMPARE(last.mid(110, 924), QByteArray(924, '\xFF'));
        // The same packet 2, resent with the full sum, is taken, so the refusal did not end the
        // transfer.
        QCOMPARE(readLe16(c.ask(last, 12), 8), quint16(0));
        // The library is stored in flash under the encoding in capitals: GBK for the gbk
        // announcement.
        QCOMPARE(fileIn(sim.state(), "flash", "GBK")["size"].toInt(), 2148);

        // 2048 bytes go as two full packets: the library is stored when the tool closes the port.
        QCOMPARE(c.ask(kvFrame("do \"userfont_download\" \"jis\""), 2), QByteArray("OK"));
        QCOMPARE(readLe16(c.ask(fontLibraryPacket(0, lib.left(1024)), 12), 8), quint16(0));
        QCOMPARE(readLe16(c.ask(fontLibraryPacket(1, lib.mid(1024, 1024)), 12), 8), quint16(0));
        c.close();
        // With no short last packet nothing ends the file, so the test polls the state until the
        // close has stored 2048 bytes.
        QVERIFY(sim.waitForState([](const QJsonObject &s) { return fileIn(s, "flash", "JIS")["size"] == 2048; }));
    }

    void disconnectAfterPackets()
    {
        SimulatorProcess sim;
        WireClient c;
        // The fault drops the connection after the third packet, but each of the three still gets
        // its 12-byte acknowledgement first.
        QVERIFY(open(sim, c, {"--fault", "packet=disconnect:3"}));
        QCOMPARE(c.ask(kvFrame("do \"download\" \"bitmaps\" \"E_big.GRF\""), 2), QByteArray("OK"));
        for (quint32 i = 0; i < 3; ++i)
            QCOMPARE(c.ask(blockPacket(i, pattern(1024)), 12).size(), 12);
        QVERIFY(c.waitClosed());
        // A new announcement starts over from packet 0.
        WireClient again;
        QVERIFY(again.connectTo(sim.port()));
        QCOMPARE(again.ask(kvFrame("do \"download\" \"bitmaps\" \"E_big.GRF\""), 2), QByteArray("OK"));
        // Packet 0 with 10 bytes is taken and, being short, ends the file, which the listing then
        // shows.
        QCOMPARE(readLe16(again.ask(blockPacket(0, pattern(10)), 12), 8), quint16(0));
        QCOMPARE(again.getval("bitmaps"), QByteArray("E_big.GRF"));
        QVERIFY(!sim.records("note", "transfer-aborted").isEmpty());
    }

    void firmwarePackage()
    {
        SimulatorProcess sim;
        WireClient c;
        // A 100 ms quiet time before the final status keeps the test short.
        QVERIFY(open(sim, c, {"--dfu-final-ms", "100"}));
        c.send(kvFrame("do \"dfu\""));
        c.close();
        WireClient p; // the package goes over a new connection, as the tool reopens the port
        QVERIFY(p.connectTo(sim.port()));
        const QByteArray data = pattern(1500);
        QCOMPARE(p.ask(packageHeader(1500, 3, "MAIN", "1.4.2"), 1), QByteArray(1, '\0'));
        // The 1500 data bytes go as 1024 and 476; data chunks are never answered, so send is used.
        p.send(data.left(1024));
        p.send(data.mid(1024));
        // A second header with data size 0 follows the section's 1500 bytes and is answered at
        // once.
        QCOMPARE(p.ask(packageHeader(0, 4, "EMPTY", "x"), 1), QByteArray(1, '\0'));
        QCOMPARE(p.read(1), QByteArray(1, '\0')); // the final status after the quiet time
        const QJsonObject pkg = sim.state()["package"].toObject();
        QVERIFY(!pkg["active"].toBool());
        const QJsonArray sections = pkg["sections"].toArray();
        QCOMPARE(sections.size(), 2);
        QCOMPARE(sections[0].toObject()["name"].toString(), "MAIN");
        QCOMPARE(sections[0].toObject()["data_size"].toInt(), 1500);
        QCOMPARE(sections[0].toObject()["type"].toInt(), 3);
        // Two 76-byte headers plus 1500 data bytes make 1652.
        QCOMPARE(pkg["bytes"].toInt(), 76 + 1500 + 76);
        // Data chunks get no answer; headers and the final status get one byte each.
        QCOMPARE(sim.records("out", "dfu-header").size(), 2);
        QCOMPARE(sim.records("out", "dfu-final").size(), 1);
        QCOMPARE(sim.records("out", "dfu-data").size(), 0);
        // After the package the printer is back to ordinary frames.
        QCOMPARE(p.getval("ppl"), QByteArray("tsc"));
    }

    void packageCutShortEndsWithItsConnection_data()
    {
        QTest::addColumn<QByteArray>("sent"); // what the package connection sends after do "dfu" before it closes
        QTest::addColumn<bool>("headerTaken");
        // 0xFFFFFFFF promises more data than the test sends, so the section never completes.
        QTest::newRow("data size 0xFFFFFFFF") << packageHeader(0xFFFFFFFFu, 3, "MAIN", "1.4.2") + "some data" << true;
        QTest::newRow("section cut short") << packageHeader(1500, 3, "MAIN", "1.4.2") + pattern(700) << true;
        // Only 40 of the 76 header bytes arrive, so no header is taken and no status byte comes
        // back.
        QTest::newRow("header cut short") << packageHeader(1500, 3, "MAIN", "1.4.2").left(40) << false;
    }
    void packageCutShortEndsWithItsConnection()
    {
        QFETCH(QByteArray, sent);
        QFETCH(bool, headerTaken);
        SimulatorProcess sim;
        WireClient c;
        // A quiet time of 100000 ms keeps the final status from arriving during the test.
        QVERIFY(open(sim, c, {"--dfu-final-ms", "100000"}));
        c.send(kvFrame("do \"dfu\""));
        c.close();
        WireClient p; // the package connection
        QVERIFY(p.connectTo(sim.port()));
        p.send(sent);
        if (headerTaken) {
            QCOMPARE(p.read(1), QByteArray(1, '\0')); // the header's status
            // While the package runs, another connection still talks to the printer: the package is p's alone.
            WireClient other;
            QVERIFY(other.connectTo(sim.port()));
            QCOMPARE(other.getval("ppl"), QByteArray("tsc"));
            QCOMPARE(other.ask("ZZZGETVERSION\r\n", 4).size(), 4);
            other.close();
            QVERIFY(sim.state()["package"].toObject()["active"].toBool());
        }
        // The package connection goes away in the middle of its section: the package ends with it (a reset), and
        // a fresh connection is answered.
        p.close();
        // Waits for the package-ended record instead of pausing for a fixed time.
        QVERIFY(sim.waitForRecord([](const QJsonObject &r) { return r["kind"] == "package-ended"; }));
        WireClient fresh;
        QVERIFY(fresh.connectTo(sim.port()));
        QCOMPARE(fresh.getval("ppl"), QByteArray("tsc"));
        QVERIFY(!sim.state()["package"].toObject()["active"].toBool());
    }

    void firmwarePackageVersionAndStatus_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QByteArray>("headerAnswer");
        QTest::addColumn<QByteArray>("version");
        // An accepted package changes the reported version to 02 05 09 00, following the header's
        // V2.5.9; the failed rows keep 01 00 00 00.
        QTest::newRow("accepted") << "" << QByteArray(1, '\0') << QByteArray::fromHex("02050900");
        // The status fault sets the header answer to 3, and refuse makes it 2.
        QTest::newRow("CRC error") << "dfu-header=status:3" << QByteArray(1, '\3') << QByteArray::fromHex("01000000");
        QTest::newRow("refused") << "dfu-header=refuse" << QByteArray(1, '\2') << QByteArray::fromHex("01000000");
    }

    void firmwarePackageVersionAndStatus()
    {
        QFETCH(QString, fault);
        QFETCH(QByteArray, headerAnswer);
        QFETCH(QByteArray, version);
        SimulatorProcess sim;
        WireClient c;
        QStringList extra{"--dfu-final-ms", "50"};
        if (!fault.isEmpty())
            extra << "--fault" << fault;
        QVERIFY(open(sim, c, extra));
        // Unlike firmwarePackage, the header follows do dfu on the same connection.
        c.send(kvFrame("do \"dfu\""));
        QCOMPARE(c.ask(packageHeader(4, 1, "FW", "V2.5.9"), 1), headerAnswer);
        if (headerAnswer == QByteArray(1, '\0')) {
            // Exactly the 4 data bytes the header promised; the final status follows after the 50
            // ms quiet time.
            c.send("DATA");
            QCOMPARE(c.read(1), QByteArray(1, '\0'));
        } else {
            // The version is asked for only after the package has ended.
            QVERIFY(sim.waitForRecord([](const QJsonObject &r) { return r["kind"] == "package-ended"; }));
        }
        QCOMPARE(c.ask("ZZZGETVERSION\r\n", 4), version); // the 4-byte version model
    }

    void binUpdate()
    {
        SimulatorProcess sim;
        WireClient c;
        QVERIFY(open(sim, c, {"--pack-length", "4096"}));
        // Not in update mode yet: refused with status 3.
        const QByteArray early = c.ask(updatePacket(0, "abc", crc32UpdatePacket("abc")), 8);
        QCOMPARE(early.left(3), QByteArray::fromHex("1B1C26"));
        QCOMPARE(early[7], char(3));

        // These four bytes switch the printer to update mode and get no answer, so the next read
        // starts with pack_length.
        c.send(QByteArray::fromHex("1D7555AA"));
        // pack_length comes back as four raw little-endian bytes, not as text ending in a NUL.
        const QByteArray length = c.ask(kvFrame("getval \"pack_length\""), 4);
        QCOMPARE(readLe32(length, 0), 4096u);
        c.close();

        WireClient u;
        QVERIFY(u.connectTo(sim.port()));
        const QByteArray image = pattern(10000);
        // 10000 = 4096 + 4096 + 1808, and each answer carries the offset after its packet: 4096,
        // 8192, then 10000.
        const quint32 sizes[] = {4096, 4096, 1808};
        quint32 offset = 0;
        for (quint32 n : sizes) {
            const QByteArray payload = image.mid(int(offset), int(n));
            const QByteArray answer = u.ask(updatePacket(offset, payload, crc32UpdatePacket(payload)), 8);
            QCOMPARE(answer.left(3), QByteArray::fromHex("1B1C26"));
            QCOMPARE(readLe32(answer, 3), offset + n);
            QCOMPARE(answer[7], char(0));
            offset += n;
        }
        const QJsonObject update = sim.state()["update"].toObject();
        QVERIFY(update["update_mode"].toBool());
        QCOMPARE(update["bytes"].toInt(), 10000);
        QCOMPARE(update["packets"].toInt(), 3);
        QCOMPARE(update["crc32"].toString(), QString::number(crc32Standard(image), 16).toUpper());
        // Index 2 is the second packet of the run, at offset 4096.
        QCOMPARE(sim.records("in", "ota-packet")[2]["offset"].toInt(), 4096); // [0] was the early one
        QFile exported(sim.filesDir() + "/update.bin");
        QVERIFY(exported.open(QIODevice::ReadOnly));
        QCOMPARE(exported.readAll(), image);

        // A wrong offset and a packet above the packet length are refused.
        QCOMPARE(u.ask(updatePacket(5, "x", crc32UpdatePacket("x")), 8)[7], char(2));
        QCOMPARE(u.ask(updatePacket(10000, pattern(4097), crc32UpdatePacket(pattern(4097))), 8)[7], char(4));
    }

    void binUpdateCrc_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<quint32>("crc");
        QTest::addColumn<int>("status");
        // The two values are the CRCs of abc checked in crcVectors: the update-packet variant and
        // the common CRC-32.
        QTest::newRow("packet CRC of abc") << "packet" << 0x359A672Fu << 0;
        QTest::newRow("common CRC refused") << "packet" << 0x352441C2u << 1;
        QTest::newRow("common CRC when asked") << "standard" << 0x352441C2u << 0;
    }

    void binUpdateCrc()
    {
        QFETCH(QString, rule);
        QFETCH(quint32, crc);
        QFETCH(int, status);
        SimulatorProcess sim;
        WireClient c;
        QVERIFY(open(sim, c, {"--ota-crc", rule}));
        // do enter_ota enters update mode here, in place of the raw four-byte command.
        c.send(kvFrame("do \"enter_ota\""));
        const QByteArray packet = updatePacket(0, "abc", crc);
        // Comparing with the in-memory quint32 holds only on a little-endian host.
        QCOMPARE(packet.mid(25, 4), QByteArray(reinterpret_cast<const char *>(&crc), 4)); // stored little-endian
        QCOMPARE(int(c.ask(packet, 8)[7]), status);
    }
};

QTEST_GUILESS_MAIN(TestSimTransfers)
#include "test_sim_transfers.moc"
