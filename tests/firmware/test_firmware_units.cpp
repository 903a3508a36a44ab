// Package sections, BIN packets and their CRC, the update method preset, and both download sequences against a
// scripted port library (what goes on the wire, the pauses, the texts of every failure).
#include "app/CommonTexts.h"
#include "app/mdlConstLangVar.h"
#include "app/mdlGlobal.h"
#include "comm/mdlPrinterLib.h"
#include "download/FirmwareBinDownload.h"
#include "download/FirmwareMethod.h"
#include "download/FirmwarePackageDownload.h"
#include "download/FirmwareTexts.h"
#include "tests/TestSupport.h"
#include "tests/firmware/FirmwareFixtures.h"
#include "tests/fakes/FakePortLibrary.h"

#include <QTest>

using namespace lu;
using namespace lu::download;
using comm::PortSet;
using test::FakePortLibrary;

Q_DECLARE_METATYPE(lu::download::FirmwareOutcome::Result)

namespace {
// A single zero byte, queued as the printer's accepting status for a header or for the package's
// final status.
const QByteArray kZero(1, '\0');
// An eight-byte BIN answer: seven fixed leading bytes, then the status at index 7; binAnswer(0) is
// the accepting answer used for every good packet.
QByteArray binAnswer(quint8 status) { return QByteArray("\x1B\x1C\x26\0\0\0\0", 7) + char(status); }
// Little-endian, lowest byte first: 8192 (0x2000) gives 00 20 00 00. This is the layout of the
// fields inside BIN packets and of the printer's packet-length answer.
QByteArray le32Bytes(quint32 v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}
} // namespace

// Each test function gets a fresh program folder, freshly loaded language texts and a fake port
// library with one TSPL printer, so queued answers, recorded writes, sleeps and the fake clock
// never carry over between functions.
class TestFirmwareUnits : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestProgramFolder> m_folder;
    std::unique_ptr<FakePortLibrary> m_fake;
    FakePortLibrary &fake() { return *m_fake; }

private Q_SLOTS:
    void init()
    {
        // The folder is made first and the texts are loaded from it before the fake exists; every
        // firmwareText lookup below depends on these English texts.
        m_folder = std::make_unique<test::TestProgramFolder>(true, false);
        app::state().languageCode = QStringLiteral("1033");
        app::language::setLanguageFileName(QStringLiteral("UtilityForLabelLanguage.ini"));
        app::language::loadCommonTexts();
        app::language::loadGeneralTexts();
        m_fake = std::make_unique<FakePortLibrary>();
        m_fake->createPrinter(PortSet::TSPL, QStringLiteral("NET,10.0.0.9"));
    }
    void cleanup()
    {
        // The fake is released before the folder, the reverse of the order of creation.
        m_fake.reset();
        m_folder.reset();
    }

    void sectionScan_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("sections");
        QTest::addColumn<int>("packets");
        QTest::addColumn<bool>("valid");
        using test::packageSection;
        // A section's packets are one 76-byte header plus its data cut into 1024-byte chunks: D =
        // 1500 gives 1 + 2 = 3, D = 0 gives the header alone, and D = 1024 gives 1 + 1 = 2.
        QTest::newRow("D = 1500") << packageSection(1500) << 1 << 3 << true;
        QTest::newRow("D = 0") << packageSection(0) << 1 << 1 << true;
        QTest::newRow("D = 1024") << packageSection(1024) << 1 << 2 << true;
        // The counts add across sections: 100 bytes give 1 + 1 packets and 2048 bytes give 1 + 2,
        // so 5 in all.
        QTest::newRow("two sections") << packageSection(100) + packageSection(2048, 2, "FONT", "2.0") << 2 << 5
                                      << true;
        // A trailing fragment, 75 bytes of a 76-byte header or data one byte short, makes the file
        // invalid. The complete section before it still counts: one section and its 2 packets.
        QTest::newRow("last header cut short") << packageSection(100) + packageSection(0).left(75) << 1 << 2 << false;
        QTest::newRow("last data cut short") << packageSection(100) + packageSection(1500).chopped(1) << 1 << 2
                                             << false;
        // Setting bytes 4 to 7 to FF puts a size beyond 2^31 in the first header, which is refused
        // outright, so not even that section is listed.
        QTest::newRow("size beyond 2^31") << packageSection(0).replace(4, 4, QByteArray(4, '\xFF')) << 0 << 0
                                          << false;
        QTest::newRow("empty file") << QByteArray() << 0 << 0 << false;
    }
    void sectionScan()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, sections);
        QFETCH(int, packets);
        QFETCH(bool, valid);
        const FirmwarePackage p = FirmwarePackage::scan(file);
        QCOMPARE(p.sections.size(), sections);
        QCOMPARE(p.packetTotal, packets);
        QCOMPARE(p.isValid(), valid);
        // Every invalid file, whatever its fault, carries the same FormGDL_ErrPackage text as its
        // problem.
        if (!valid)
            QCOMPARE(p.problem, firmwareText("FormGDL_ErrPackage"));
    }

    void sectionFieldsAsShown()
    {
        QByteArray name = QByteArray("BOOT LOADER");
        // The blank in "BOOT LOADER" and the 0x1F byte in the version are where those fields end,
        // so only BOOT and V1.0 are left. The four distinct bytes of 0x01020304 would show any
        // mix-up in the type's byte order.
        const FirmwarePackage p = FirmwarePackage::scan(test::packageSection(3, 0x01020304, name, "V1.0\x1F" "x"));
        QCOMPARE(p.sections.value(0).name, QString("BOOT")); // up to the first byte of 0x20 or less
        QCOMPARE(p.sections.value(0).version, QString("V1.0"));
        QCOMPARE(p.sections.value(0).type, quint32(0x01020304));
        QCOMPARE(p.sections.value(0).size, quint32(3));
    }

    void binPacketLayoutAndCrc()
    {
        // A BIN packet is a 17-byte command prefix, then the offset at 17, the data length at 21
        // and the CRC at 25, all little-endian, with the data from byte 29 on.
        QCOMPARE(binPacketCrc("abc"), quint32(0x359A672F));
        const QByteArray packet = buildBinPacket(8192, "abc");
        QCOMPARE(packet.left(17), QByteArray("\x1B\x1C& V1 do \"ota\"\r\n"));
        QCOMPARE(packet.mid(17, 4), le32Bytes(8192));
        QCOMPARE(packet.mid(21, 4), le32Bytes(3));
        // The CRC is stored lowest byte first, so 0x359A672F appears as 2F 67 9A 35.
        QCOMPARE(packet.mid(25, 4), QByteArray("\x2F\x67\x9A\x35"));
        QCOMPARE(packet.mid(29), QByteArray("abc"));
    }

    void binPlan_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<quint32>("packetLength");
        QTest::addColumn<QList<qint64>>("offsets");
        QTest::addColumn<QList<int>>("lengths");
        QTest::addColumn<QList<qint64>>("kilobytes");
        // S 10000 in 4096-byte packets gives offsets 0, 4096 and 8192, with a last length of 10000
        // - 8192 = 1808. Kilobytes sent round up: 4096/1024 = 4, 8192/1024 = 8, and 10000/1024 =
        // 9.77 becomes 10.
        QTest::newRow("S 10000, P 4096") << qint64(10000) << 4096u << QList<qint64>{0, 4096, 8192}
                                         << QList<int>{4096, 4096, 1808} << QList<qint64>{4, 8, 10};
        QTest::newRow("one short packet") << qint64(100) << 4096u << QList<qint64>{0} << QList<int>{100}
                                          << QList<qint64>{1};
        // With P 1000, 1000 bytes are 0.98 KB, shown as 1, and 2000 bytes are 1.95 KB, shown as 2.
        QTest::newRow("P 1000: kilobytes round up per packet") << qint64(2000) << 1000u << QList<qint64>{0, 1000}
                                                               << QList<int>{1000, 1000} << QList<qint64>{1, 2};
        // A packet length of 0, or of 2^31 and above, gives an empty plan with nothing to send.
        QTest::newRow("P 0") << qint64(10000) << 0u << QList<qint64>{} << QList<int>{} << QList<qint64>{};
        QTest::newRow("P 2^31") << qint64(10000) << 0x80000000u << QList<qint64>{} << QList<int>{}
                                << QList<qint64>{};
    }
    void binPlan()
    {
        QFETCH(qint64, size);
        QFETCH(quint32, packetLength);
        QFETCH(QList<qint64>, offsets);
        QFETCH(QList<int>, lengths);
        QFETCH(QList<qint64>, kilobytes);
        QList<qint64> o, k;
        QList<int> l;
        for (const BinPacketPlan &p : planBinPackets(size, packetLength)) {
            o << p.offset;
            l << p.length;
            k << p.kilobytesSent;
        }
        QCOMPARE(o, offsets);
        QCOMPARE(l, lengths);
        QCOMPARE(k, kilobytes);
        // The total the progress text uses: 10000 bytes give 10 kilobytes, the same as the last
        // packet of the first row.
        QCOMPARE(binKilobytes(10000), qint64(10));
    }

    void methodPreset_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("preset");
        QTest::newRow("DFU") << "DFU" << "DFU 01";
        QTest::newRow("dfu") << "dfu" << "DFU 01";
        QTest::newRow("BIN") << "BIN" << "BIN 01";
        QTest::newRow("bin") << "bin" << "BIN 01";
        // The answer is trimmed and matched without regard to case. Only DFU and BIN map to a
        // preset, and the preset name itself is not accepted as an answer.
        QTest::newRow("Bin with blanks") << " Bin " << "BIN 01";
        QTest::newRow("other") << "OTA" << "";
        QTest::newRow("BIN 01 is no answer") << "BIN 01" << "";
        QTest::newRow("nothing") << "" << "";
    }
    void methodPreset()
    {
        QFETCH(QString, answer);
        QFETCH(QString, preset);
        QCOMPARE(presetMethodFor(answer), preset);
        // isBinMethod holds only for the BIN 01 preset; it is false for DFU 01 and for the empty
        // result.
        QCOMPARE(isBinMethod(presetMethodFor(answer)), preset == "BIN 01");
        // A key converts to its display text and back, and a text that names no method gives an
        // empty key.
        QCOMPARE(methodForDisplayText(methodDisplayText("BIN 01")), QString("BIN 01"));
        QVERIFY(methodForDisplayText("something else").isEmpty());
    }

    void packageSendsHeadersAndChunksInOrder()
    {
        const QByteArray s1 = test::packageSection(1500, 1, "MAIN", "1.2.3", 1);
        const QByteArray s2 = test::packageSection(0, 2, "CONF", "1.0", 2);
        const QByteArray s3 = test::packageSection(2048, 3, "FONT", "2.0", 3);
        FirmwarePackageDownload d(FirmwarePackage::scan(s1 + s2 + s3));
        // 3 + 1 + 3: MAIN's 1500 bytes give a header and two chunks, CONF's 0 bytes a header
        // alone, and FONT's 2048 bytes a header and two full chunks.
        QCOMPARE(d.packetTotal(), 3 + 1 + 3);
        for (int i = 0; i < 4; ++i)
            fake().queueAnswer(kZero); // three headers and the final status
        QVERIFY(d.begin().succeeded());
        // Writes made during begin are dropped so the checks below see only what run sends.
        fake().writes.clear();
        StopFlag stop{false};
        QList<qint64> progress;
        FirmwareObserver observer;
        // Progress is reported once before the first write and once after each of the 7 writes,
        // always out of 7, which gives the eight values 0 to 7.
        observer.progress = [&](qint64 done, qint64 max, const QString &label) {
            QCOMPARE(max, qint64(7));
            progress << done;
            QVERIFY(!label.isEmpty());
        };
        const FirmwareOutcome o = d.run(stop, observer);
        QVERIFY2(o.succeeded(), qPrintable(o.text));
        QCOMPARE(o.text, firmwareText("_DownloadSuccess"));
        QList<int> sizes;
        for (const QByteArray &w : fake().writes)
            sizes << int(w.size());
        // Each header goes out whole as 76 bytes and the data in pieces of at most 1024: 1500
        // splits into 1024 + 476, and 2048 into two of 1024.
        QCOMPARE(sizes, (QList<int>{76, 1024, 476, 76, 76, 1024, 1024}));
        // The writes joined together equal the package file, so nothing is added, dropped or
        // reordered on the wire.
        QCOMPARE(fake().allWritten(), s1 + s2 + s3);
        QCOMPARE(progress, (QList<qint64>{0, 1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(fake().sleeps.count(100), 3); // before each header's status
        QCOMPARE(fake().calls.last(), QString("TSPL:PortClose"));
    }

    void packageFailures_data()
    {
        QTest::addColumn<QList<QByteArray>>("answers");
        QTest::addColumn<int>("finalReadyAtMs"); // -1: no final answer
        QTest::addColumn<QString>("key");         // the error text's key; empty for success
        QTest::addColumn<int>("reads");
        // One section of D = 0: the finish starts at 110 ms (100 before the status read, 10 between steps).
        QTest::newRow("header answered 3") << QList<QByteArray>{QByteArray(1, 3)} << -1 << "FormGDL_err_Crc" << 1;
        QTest::newRow("header answered 4 (key with a blank)")
            << QList<QByteArray>{QByteArray(1, 4)} << -1 << "FormGDL_err_Storage" << 1;
        // An unlisted status such as 9 gets the generic text with the number in its first
        // placeholder, so the expected text is built the same way below.
        QTest::newRow("header answered 9") << QList<QByteArray>{QByteArray(1, 9)} << -1 << "FormGDL_err_Unknown" << 1;
        // With no answer to the header, 5 reads are made before the download gives up with the
        // read error.
        QTest::newRow("header not answered") << QList<QByteArray>{} << -1 << "_Err_ReadData" << 5;
        // With no final status at all, the final read is tried 101 times after the single header
        // read.
        QTest::newRow("no final status") << QList<QByteArray>{kZero} << -1 << "_Err_ReadData" << 1 + 101;
        QTest::newRow("final status 6") << QList<QByteArray>{kZero, QByteArray(1, 6)} << -1 << "FormGDL_err_Name"
                                        << 2;
        // finalReadyAtMs is the fake-clock time at which the queued status becomes readable. Ready
        // at 110 + 99000 ms, it is picked up by the 100th final read and the download succeeds.
        QTest::newRow("final status on the 100th read") << QList<QByteArray>{kZero} << 110 + 99000 << "" << 1 + 100;
        // One second later is too late: the outcome is the read error after 101 final reads, the
        // same as with no answer.
        QTest::newRow("final status only on the 101st read") << QList<QByteArray>{kZero} << 110 + 100000
                                                             << "_Err_ReadData" << 1 + 101;
    }
    void packageFailures()
    {
        QFETCH(QList<QByteArray>, answers);
        QFETCH(int, finalReadyAtMs);
        QFETCH(QString, key);
        QFETCH(int, reads);
        for (const QByteArray &a : answers)
            fake().queueAnswer(a);
        // The status is queued with a ready time on the fake clock, which is reset to 0 below so
        // that the row's times count from the start of run.
        if (finalReadyAtMs >= 0)
            fake().queueAnswer(kZero, finalReadyAtMs);
        FirmwarePackageDownload d(FirmwarePackage::scan(test::packageSection(0)));
        QVERIFY(d.begin().succeeded());
        // Clearing writes, calls and sleeps after begin makes the counts below cover only run.
        fake().writes.clear();
        fake().calls.clear();
        fake().sleeps.clear();
        fake().clockMs = 0;
        StopFlag stop{false};
        const FirmwareOutcome o = d.run(stop, {});
        if (key.isEmpty()) {
            QVERIFY2(o.succeeded(), qPrintable(o.text));
        } else {
            QString text = firmwareText(key);
            if (key == "FormGDL_err_Unknown")
                text = app::replaceFirstPlaceholder(text, "9");
            QVERIFY(!text.isEmpty());
            QCOMPARE(o.result, FirmwareOutcome::Result::Failed);
            QCOMPARE(o.text, text);
        }
        // With one D = 0 section, the single write is its header, whatever the outcome.
        QCOMPARE(fake().writes.size(), 1);
        QCOMPARE(fake().count("TSPL:ReadData"), reads);
        if (reads > 100)
            QCOMPARE(fake().sleeps.count(1000), reads - 2); // a pause after every empty read but the last
        // The port is closed as soon as the outcome is known.
        QCOMPARE(fake().calls.last(), QString("TSPL:PortClose"));
    }

    void packageStopsBetweenSteps()
    {
        FirmwarePackageDownload d(FirmwarePackage::scan(test::packageSection(5000)));
        fake().queueAnswer(kZero);
        QVERIFY(d.begin().succeeded());
        fake().writes.clear();
        StopFlag stop{false};
        FirmwareObserver observer;
        // The observer raises the stop flag when progress reaches 2, that is, after the header and
        // the first of five chunks. The flag is checked before the next write, so exactly 2 writes
        // go out, and the port is still closed.
        observer.progress = [&](qint64 done, qint64, const QString &) { stop = done == 2; };
        QCOMPARE(d.run(stop, observer).result, FirmwareOutcome::Result::Stopped);
        QCOMPARE(fake().writes.size(), 2);
        QCOMPARE(fake().calls.last(), QString("TSPL:PortClose"));
    }

    void packageRefusedBeforeAnythingIsSent()
    {
        // 600 bytes of a 1576-byte section: begin finds the package invalid and returns its
        // problem text without a single call into the port library.
        FirmwarePackageDownload d(FirmwarePackage::scan(test::packageSection(1500).left(600)));
        const FirmwareOutcome o = d.begin();
        QCOMPARE(o.text, firmwareText("FormGDL_ErrPackage"));
        QVERIFY(fake().calls.isEmpty());
    }

    void binDownload_data()
    {
        QTest::addColumn<bool>("byCommand");
        QTest::addColumn<QList<int32_t>>("opens");
        QTest::addColumn<QList<QByteArray>>("answers");
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("packets");
        QTest::addColumn<int>("updateModePause");
        // The printer first answers with the packet length, 4096, then once per packet; 10000
        // bytes in 4096-byte packets make 3.
        const QList<QByteArray> fine{le32Bytes(4096), binAnswer(0), binAnswer(0), binAnswer(0)};
        // The pause after entering update mode differs by route: 4000 ms after the 1D 75 55 AA
        // sequence, 1000 ms after enter_ota.
        QTest::newRow("1D 75 55 AA, three packets") << false << QList<int32_t>{} << fine << true << 3 << 4000;
        // Open results are used in order: the first open succeeds, the next two reopens fail with
        // -5, and the third succeeds.
        QTest::newRow("enter_ota, reopened on the third try") << true << QList<int32_t>{0, -5, -5, 0} << fine << true
                                                              << 3 << 1000;
        // After one good open, 20 reopens fail, so the download ends with the failure text before
        // any packet is sent.
        QTest::newRow("enter_ota, never reopened") << true << (QList<int32_t>{0} << QList<int32_t>(20, -5)) << fine
                                                   << false << 0 << 1000;
        // Status 7 in the second packet's answer fails the download after 2 packets.
        QTest::newRow("answer byte 7 bad") << false << QList<int32_t>{}
                                           << QList<QByteArray>{le32Bytes(4096), binAnswer(0), binAnswer(7)} << false
                                           << 2 << 4000;
        // An all-zero answer lacks the expected leading bytes and fails the download after the
        // first packet.
        QTest::newRow("answer not 1B 1C 26") << false << QList<int32_t>{}
                                             << QList<QByteArray>{le32Bytes(4096), QByteArray(8, '\0')} << false << 1
                                             << 4000;
        QTest::newRow("packet length 0") << false << QList<int32_t>{}
                                         << QList<QByteArray>{le32Bytes(0), binAnswer(0)} << false << 0 << 4000;
        // Packet-length answers of 0, of 0x80000001 and of only 3 bytes all fail before any packet
        // goes out, which matches the empty plans above.
        QTest::newRow("packet length above 2^31") << false << QList<int32_t>{}
                                                  << QList<QByteArray>{le32Bytes(0x80000001u)} << false << 0 << 4000;
        QTest::newRow("packet length of 3 bytes") << false << QList<int32_t>{} << QList<QByteArray>{"\x00\x10\x00"}
                                                  << false << 0 << 4000;
        // The third packet's answer arrives split over two reads, 3 bytes and then the other 5,
        // and is still joined and accepted.
        QTest::newRow("last answer in two parts") << false << QList<int32_t>{}
                                                  << QList<QByteArray>{le32Bytes(4096), binAnswer(0), binAnswer(0),
                                                                       binAnswer(0).left(3), binAnswer(0).mid(3)}
                                                  << true << 3 << 4000;
    }
    void binDownload()
    {
        QFETCH(bool, byCommand);
        QFETCH(QList<int32_t>, opens);
        QFETCH(QList<QByteArray>, answers);
        QFETCH(bool, success);
        QFETCH(int, packets);
        QFETCH(int, updateModePause);
        for (int32_t r : opens)
            fake().queueOpenResult(r);
        for (const QByteArray &a : answers)
            fake().queueAnswer(a);
        const QByteArray image = test::binImage(10000);
        // byCommand picks enter_ota instead of the 1D 75 55 AA sequence for entering update mode,
        // and that choice decides the first write.
        FirmwareBinDownload d(image, byCommand);
        StopFlag stop{false};
        QStringList labels;
        FirmwareObserver observer;
        observer.progress = [&](qint64, qint64, const QString &label) { labels << label; };
        const FirmwareOutcome o = d.run(stop, observer);
        QCOMPARE(o.succeeded(), success);
        // Every failure here, whatever the step, ends with the same FormDownloadFont_ErrIO text.
        QCOMPARE(o.text, firmwareText(success ? "_DownloadSuccess" : "FormDownloadFont_ErrIO"));
        QCOMPARE(fake().writes.value(0), byCommand ? QByteArray("\x1B\x1C& V1 do \"enter_ota\"\r\n")
                                                   : QByteArray("\x1D\x75\x55\xAA", 4));
        QVERIFY(fake().sleeps.contains(updateModePause));
        QList<QByteArray> sent;
        // Only writes that begin with the ota command prefix count as packets; the update-mode
        // write and any others are skipped.
        for (const QByteArray &w : fake().writes)
            if (w.startsWith("\x1B\x1C& V1 do \"ota\""))
                sent << w;
        QCOMPARE(sent.size(), packets);
        QByteArray reassembled;
        for (int i = 0; i < sent.size(); ++i) {
            const QByteArray &p = sent.at(i);
            // Each packet's offset must be i * 4096, its length field its data size (packet size
            // minus the 29 header bytes), and its CRC the one computed again from its data.
            QCOMPARE(test::le32(p, 17), quint32(i * 4096));
            QCOMPARE(test::le32(p, 21), quint32(p.size() - 29));
            QCOMPARE(test::le32(p, 25), binPacketCrc(p.mid(29)));
            reassembled += p.mid(29);
        }
        // On success the data parts joined in order give back the image, and the last label shows
        // 10 of 10 kilobytes.
        if (success) {
            QCOMPARE(reassembled, image);
            QCOMPARE(labels.last(), progressText("FormDownloadFont_lblProgressInfo", 10, 10));
        }
        if (QString(QTest::currentDataTag()) == "enter_ota, never reopened")
            QCOMPARE(fake().sleeps.count(1000), 16); // more than 15 s of reopening
        // The port is closed on every row, failed or not.
        QCOMPARE(fake().calls.last(), QString("TSPL:PortClose"));
    }
};

QTEST_GUILESS_MAIN(TestFirmwareUnits)
#include "test_firmware_units.moc"
