// Protocol detection, firmware version check, the parameter block and the fixed TSPL commands.
#include "app/CommonTexts.h"
#include "app/TFTNVar.h"
#include "app/mdlGlobal.h"
#include "comm/PrinterQueries.h"
#include "comm/mdlPrinterLib.h"
#include "tests/TestSupport.h"
#include "tests/fakes/FakePortLibrary.h"

#include <QTest>

using namespace lu::comm;
using lu::test::FakePortLibrary;

namespace {
// Byte i is i*7+3 modulo 256 (byte 34 is 241). Byte 0 is then set to the mark and withChecksum
// fills the last two bytes; every successful read is compared against this block.
ParameterBlock sampleBlock()
{
    ParameterBlock b{};
    for (int i = 0; i < 256; ++i)
        b[i] = uint8_t(i * 7 + 3);
    b[0] = kParameterBlockMark;
    return withChecksum(b);
}
// Copies the 256 bytes so that blocks can be compared and queued as answers.
QByteArray bytesOf(const ParameterBlock &b) { return QByteArray(reinterpret_cast<const char *>(b.data()), 256); }
} // namespace

// Uses the same fake as the key/value tests. init sets the protocol lists and feature lists so
// that DetectProtocol can decide some models from the name alone.
class TestPrinterQueries : public QObject {
    Q_OBJECT
    std::unique_ptr<lu::test::TestProgramFolder> m_folder;
    std::unique_ptr<FakePortLibrary> m_fake;
    FakePortLibrary &fake() { return *m_fake; }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<lu::test::TestProgramFolder>(false, false);
        // In this ini, Twin is on HaveTwoProtocol only, while KV One and KV Two are on both
        // HaveTwoProtocol and GDS. readMainLists loads these lists into the feature table.
        m_folder->writeFile("files/PrinterTypeList_Label.ini",
                            "[ParameterSet]\r\nHaveTwoProtocol=,Twin,KV One,KV Two,\r\nGDS=,KV One,KV Two,\r\n");
        lu::app::featureTable().readMainLists();
        lu::app::RunState &s = lu::app::state();
        s.protocolListTSPL = ",Both,Label,";
        s.protocolListCPCL = ",Both,Mobile,";
        s.protocolListESC = ",Receipt,";
        s.protocolListZPL = ",Zebra,";
        // Each error text is its key without the "_Err_" part, e.g. "OpenPort", so messages can be
        // compared directly.
        for (const char *k : {"_Err_OpenPort", "_Err_WriteData", "_Err_ReadData", "_Err_CheckSum"})
            lu::app::CommonTexts::set(k, QString::fromLatin1(k).mid(5));
        m_fake = std::make_unique<FakePortLibrary>();
        m_fake->createPrinter(PortSet::TSPL, "NET,10.0.0.9");
    }
    void cleanup()
    {
        m_fake.reset();
        m_folder.reset();
    }

    void protocolWithoutAsking_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("protocol");
        // "Both" is in both the TSPL and CPCL lists and comes out as 3, so the CPCL list wins.
        QTest::newRow("CPCL before TSPL") << "Both" << 3;
        QTest::newRow("TSPL") << "Label" << 1;
        QTest::newRow("ESC") << "Receipt" << 0;
        QTest::newRow("ZPL") << "Zebra" << 4;
        // A model in no list falls back to 1.
        QTest::newRow("in no list") << "Unknown" << 1;
        // Names match whole between commas: "abel" is only part of ",Label," and "One" only part
        // of "KV One". Neither is found, so both get the fallback 1.
        QTest::newRow("tail of a listed name") << "abel" << 1;
        QTest::newRow("tail of a two-protocol name") << "One" << 1;
    }
    void protocolWithoutAsking()
    {
        QFETCH(QString, model);
        QFETCH(int, protocol);
        lu::app::state().baseModelName = model;
        QCOMPARE(DetectProtocol(), protocol);
        // Decided from the lists alone, with no port call at all.
        QVERIFY(fake().calls.isEmpty());
    }

    // KV Two is on the GDS list, so DetectProtocol asks for its ppl value with one getval frame
    // and maps the answer.
    void protocolOfKeyValuePrinters_data()
    {
        QTest::addColumn<QByteArray>("ppl");
        QTest::addColumn<int>("protocol");
        QTest::newRow("tsc") << QByteArray("tsc") << 1;
        // Case and a trailing CR LF don't matter: "TSC\r\n" counts as tsc.
        QTest::newRow("TSC with line end") << QByteArray("TSC\r\n") << 1;
        QTest::newRow("epl") << QByteArray("epl") << 5;
        QTest::newRow("zpl") << QByteArray("ZPL") << 4;
        // Only "tsc" and "epl" are recognised; "tspl", "zpl" and an empty answer all give 4.
        QTest::newRow("tspl is not tsc") << QByteArray("tspl") << 4;
        QTest::newRow("empty") << QByteArray() << 4;
    }
    void protocolOfKeyValuePrinters()
    {
        QFETCH(QByteArray, ppl);
        QFETCH(int, protocol);
        lu::app::state().baseModelName = "KV Two";
        fake().queueAnswer(ppl);
        QCOMPARE(DetectProtocol(), protocol);
        QCOMPARE(fake().writes, QList<QByteArray>{QByteArray("\x1B\x1C& V1 getval \"ppl\"\r\n")});
    }

    // Twin is on HaveTwoProtocol but not on GDS. Its protocol is asked with a three-byte query on
    // the TSPL set, followed by a 100 ms pause, and the single answer byte is taken as the
    // protocol.
    void protocolAskedWithOneByte_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("protocol");
        QTest::newRow("TSPL") << QByteArray("\x01") << 0 << 1;
        QTest::newRow("EPL") << QByteArray("\x05") << 0 << 5;
        // No answer, or a failed read, gives 0.
        QTest::newRow("no answer is ESC") << QByteArray() << 0 << 0;
        QTest::newRow("failed read is ESC") << QByteArray("\x01") << 4 << 0;
    }
    void protocolAskedWithOneByte()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, result);
        QFETCH(int, protocol);
        lu::app::state().baseModelName = "Twin";
        PrinterLib::instance().ProtocolType = 1;
        fake().queueAnswer(answer, 0, result);
        QCOMPARE(DetectProtocol(), protocol);
        QCOMPARE(fake().writes, QList<QByteArray>{QByteArray("\x1B\x1B\x08")});
        QCOMPARE(fake().writeSets, QList<PortSet>{PortSet::TSPL});
        QCOMPARE(fake().sleeps, QList<int>{100});
        QCOMPARE(fake().calls.last(), QStringLiteral("TSPL:ReadData"));
    }

    // The three answer bytes (major, minor, patch) are compared as numbers against the dotted
    // minimum.
    void firmwareComparison_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<bool>("atLeast");
        QTest::newRow("equal") << QByteArray("\x01\x00\x00", 3) << "1.0.0" << true;
        QTest::newRow("patch above") << QByteArray("\x01\x00\x07", 3) << "1.0.0" << true;
        QTest::newRow("major below") << QByteArray("\x00\x09\x09", 3) << "1.0.0" << false;
        // Parts of the minimum are read as numbers, so "03" is 3, and a byte of 0x0A (10) beats
        // it.
        QTest::newRow("03 is 3") << QByteArray("\x01\x03\x00", 3) << "1.03.0" << true;
        QTest::newRow("minor 2 < 3") << QByteArray("\x01\x02\x09", 3) << "1.03.0" << false;
        QTest::newRow("minor 10 > 3, not text order") << QByteArray("\x01\x0A\x00", 3) << "1.03.0" << true;
        QTest::newRow("major 2 beats minor") << QByteArray("\x02\x00\x00", 3) << "1.03.0" << true;
        // A fourth answer byte is ignored.
        QTest::newRow("beta byte ignored") << QByteArray("\x01\x03\x00\x02", 4) << "1.03.0" << true;
        // Fewer than three bytes never pass.
        QTest::newRow("short answer") << QByteArray("\x05\x05", 2) << "1.0.0" << false;
        QTest::newRow("no answer") << QByteArray() << "1.0.0" << false;
        QTest::newRow("two-part minimum") << QByteArray("\x01\x03\x00", 3) << "1.3" << true;
        QTest::newRow("four-part minimum") << QByteArray("\x01\x03\x00", 3) << "1.3.0.1" << false;
        QTest::newRow("bad minimum") << QByteArray("\x09\x09\x09", 3) << "1.x.0" << false;
    }
    void firmwareComparison()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, minimum);
        QFETCH(bool, atLeast);
        QCOMPARE(firmwareAtLeast(answer, minimum), atLeast);
    }

    void firmwareQuery()
    {
        // QueryFirmwareAtLeast opens the port, sends the version request as text, reads and
        // compares the answer, then closes.
        fake().queueAnswer(QByteArray("\x01\x03\x00", 3));
        QVERIFY(QueryFirmwareAtLeast("1.03.0"));
        QCOMPARE(fake().writes, QList<QByteArray>{QByteArray("ZZZGETVERSION\r\n")});
        QCOMPARE(fake().calls.first(), QStringLiteral("TSPL:PortOpen"));
        QCOMPARE(fake().calls.last(), QStringLiteral("TSPL:PortClose"));

        fake().queueAnswer(QByteArray("\x01", 1)); // short
        QVERIFY(!QueryFirmwareAtLeast("1.0.0"));

        fake().queueOpenResult(-4);
        QVERIFY(!QueryFirmwareAtLeast("1.0.0"));
        // On an open failure the box text puts the code before the text: "-4:OpenPort".
        QCOMPARE(m_folder->messages().texts().last(), QStringLiteral("-4:OpenPort")); // code first
    }

    void readBlock_data()
    {
        // Each row queues its answer pieces in order, and the reader must join them until it has
        // 256 bytes.
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<int>("protocol");
        QTest::addColumn<QString>("message");
        const QByteArray good = bytesOf(sampleBlock());
        QByteArray badMark = good;
        // The first byte is wrong but the checksum is recomputed, so only the mark check can
        // reject this block.
        badMark[0] = 'y';
        ParameterBlock marked{};
        std::copy(badMark.begin(), badMark.end(), marked.begin());
        const QByteArray badMarkGoodSum = bytesOf(withChecksum(marked));
        QByteArray badSum = good;
        // One byte is raised by one without a new checksum.
        badSum[100] = char(badSum[100] + 1);
        QTest::newRow("one piece") << QList<QByteArray>{good} << 1 << "OK";
        QTest::newRow("200 + 56") << QList<QByteArray>{good.left(200), good.mid(200)} << 1 << "OK";
        QTest::newRow("ESC request") << QList<QByteArray>{good} << 0 << "OK";
        // A wrong mark is reported as ReadData, not CheckSum.
        QTest::newRow("first byte wrong, checksum right") << QList<QByteArray>{badMarkGoodSum} << 1 << "ReadData";
        QTest::newRow("checksum wrong") << QList<QByteArray>{badSum} << 1 << "CheckSum";
        QTest::newRow("nothing") << QList<QByteArray>{} << 1 << "ReadData";
        // With only 200 of 256 bytes the result is CheckSum, whereas no bytes at all gives
        // ReadData.
        QTest::newRow("only 200") << QList<QByteArray>{good.left(200)} << 1 << "CheckSum";
    }
    void readBlock()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(int, protocol);
        QFETCH(QString, message);
        for (const QByteArray &p : pieces)
            fake().queueAnswer(p);
        PrinterLib::instance().ProtocolType = protocol;
        ParameterBlock block{};
        // Filled with 0xAA so the test can see that a failed read leaves the caller's block alone.
        block.fill(0xAA);
        QString text;
        QCOMPARE(ReadParameterBlock(block, &text), message == QLatin1String("OK"));
        QCOMPARE(text, message);
        // Protocol 1 requests with "ZZZCR\n" and any other protocol with two bytes. Both go
        // through the TSPL set, and the port is closed at the end.
        QCOMPARE(fake().writes.first(), protocol == 1 ? QByteArray("ZZZCR\n") : QByteArray("\x12\x62"));
        QVERIFY(fake().writeSets.first() == PortSet::TSPL);
        QCOMPARE(fake().calls.last(), QStringLiteral("TSPL:PortClose"));
        if (message == QLatin1String("OK"))
            QCOMPARE(bytesOf(block), bytesOf(sampleBlock()));
        else
            QCOMPARE(block[0], uint8_t(0xAA)); // the caller's block is left alone
        // A 200 ms pause comes first.
        QCOMPARE(fake().sleeps.mid(0, 1), QList<int>{200});
    }

    void readBlockFailures()
    {
        ParameterBlock block{};
        QString text;
        // When the open fails the text is OpenPort, nothing is closed and no box appears.
        // QueryFirmwareAtLeast and WriteParameterBlock, by contrast, do show a box.
        fake().queueOpenResult(-1);
        QVERIFY(!ReadParameterBlock(block, &text));
        QCOMPARE(text, QStringLiteral("OpenPort"));
        QCOMPARE(fake().calls, QStringList{"TSPL:PortOpen"}); // nothing to close
        QVERIFY(m_folder->messages().entries().isEmpty());     // returned, not shown

        fake().calls.clear();
        // When the write fails the text is WriteData, and the opened port is closed.
        fake().writeResult = 3;
        QVERIFY(!ReadParameterBlock(block, &text));
        QCOMPARE(text, QStringLiteral("WriteData"));
        QCOMPARE(fake().calls, (QStringList{"TSPL:PortOpen", "TSPL:WriteData", "TSPL:PortClose"}));

        // An open answered with 5 (already open) counts.
        fake().writeResult = 0;
        // Queued twice. The read succeeds, so a result of 5 counts as an open port, not a failure.
        fake().queueOpenResult(5);
        fake().queueOpenResult(5);
        fake().queueAnswer(bytesOf(sampleBlock()));
        QVERIFY(ReadParameterBlock(block, &text));
    }

    void writtenBlocksCarryAFreshChecksum_data()
    {
        QTest::addColumn<int>("protocol");
        QTest::addColumn<QByteArray>("header");
        QTest::newRow("TSPL") << 1 << QByteArray("ZZZCW ");
        // The header depends on the protocol: "ZZZCW " for 1, two bytes for any other.
        QTest::newRow("other") << 4 << QByteArray("\x12\x63");
    }
    void writtenBlocksCarryAFreshChecksum()
    {
        QFETCH(int, protocol);
        QFETCH(QByteArray, header);
        PrinterLib::instance().ProtocolType = protocol;
        ParameterBlock block = sampleBlock();
        // Bytes 254 and 255 hold arbitrary values; the sent copy must carry a checksum made from
        // bytes 0 to 253.
        block[34] = 9;      // a changed setting
        block[254] = 0x11;  // whatever the caller left there
        block[255] = 0x22;
        const ParameterBlock before = block;
        QVERIFY(WriteParameterBlock(block));
        QCOMPARE(fake().writes.size(), 2);
        QCOMPARE(fake().writes[0], header);
        const QByteArray sent = fake().writes[1];
        QCOMPARE(sent.size(), 256);
        // Recomputes the 16-bit sum of bytes 0 to 253, which must appear low byte at 254 and high
        // byte at 255.
        uint32_t sum = 0;
        for (int i = 0; i < 254; ++i)
            sum += uint8_t(sent[i]);
        QCOMPARE(uint8_t(sent[254]), uint8_t(sum & 0xFF));
        QCOMPARE(uint8_t(sent[255]), uint8_t((sum >> 8) & 0xFF));
        QCOMPARE(sent.left(254), bytesOf(before).left(254));
        QCOMPARE(bytesOf(block), bytesOf(before)); // the caller's block is not changed
        // One 20 ms pause comes between the header and the block.
        QCOMPARE(fake().sleeps, QList<int>{20});
        QCOMPARE(fake().calls.last(), QStringLiteral("TSPL:PortClose"));
    }

    void writeBlockFailures()
    {
        fake().queueOpenResult(-8);
        QVERIFY(!WriteParameterBlock(sampleBlock()));
        QCOMPARE(m_folder->messages().texts(), QStringList{"-8:OpenPort"});
        QVERIFY(fake().writes.isEmpty());

        // failWriteNumber counts writes from 0 across calls; 0 fails the header, so the block is
        // never sent.
        fake().failWriteNumber = 0; // the header
        QVERIFY(!WriteParameterBlock(sampleBlock()));
        QCOMPARE(fake().writes.size(), 1);
        QCOMPARE(fake().calls.last(), QStringLiteral("TSPL:PortClose"));

        // The failed header above was write 0; this call's header is write 1 and its block is
        // write 2.
        fake().failWriteNumber = 2; // the block after the next header
        QVERIFY(!WriteParameterBlock(sampleBlock()));
        QCOMPARE(fake().calls.last(), QStringLiteral("TSPL:PortClose"));
    }

    void fixedCommands()
    {
        QCOMPARE(BuildClear(), QByteArray("CLS\r\n"));
        QCOMPARE(BuildPrint(), QByteArray("PRINT\r\n"));
        // "ZZZGETVERSION" plus CR LF is 13 + 2 = 15 bytes.
        QCOMPARE(versionRequest().size(), 15);
        ParameterBlock zero{};
        zero[0] = 0x78;
        zero[253] = 0xFF;
        zero[254] = 0x99; // not part of the sum
        // Only bytes 0 to 253 count: 0x78 + 0xFF = 0x177, and byte 254 is ignored.
        QCOMPARE(parameterBlockChecksum(zero), uint16_t(0x78 + 0xFF));
        ParameterBlock full;
        full.fill(0xFF);
        // With all bytes 0xFF: 254 × 255 = 64770 = 0xFD02, which fits in 16 bits.
        QCOMPARE(parameterBlockChecksum(full), uint16_t((254 * 255) & 0xFFFF));
    }
};

QTEST_GUILESS_MAIN(TestPrinterQueries)
#include "test_printer_queries.moc"
