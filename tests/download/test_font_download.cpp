// Fonts on a scripted port library: the TrueType and font library packets and their counts, the font library's
// paced packet loop, the size limits, the font listing and the three forms of the test print job.
#include "download/FontDownload.h"
#include "download/FontLibraryDownload.h"
#include "download/FontStorage.h"
#include "comm/mdlPrinterLib.h"
#include "platform/MessageService.h"
#include "tests/download/PrinterAcknowledgement.h"
#include "tests/download/TestPayload.h"
#include "tests/fakes/FakePortLibrary.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace lu::download;
using lu::comm::PortSet;
using lu::test::ackFor;
using lu::test::payloadOf;

namespace {

quint16 le16(const QByteArray &b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

} // namespace

Q_DECLARE_METATYPE(lu::download::FontJobForm)

class TestFontDownload : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void packetCounts_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("trueType");
        QTest::addColumn<int>("library");
        QTest::newRow("1 byte") << 1 << 1 << 1;
        QTest::newRow("1024") << 1024 << 2 << 1;
        QTest::newRow("2048") << 2048 << 3 << 2;
        QTest::newRow("2148") << 2148 << 3 << 3;
    }
    void packetCounts()
    {
        QFETCH(int, size);
        QFETCH(int, trueType);
        QFETCH(int, library);
        QCOMPARE(blockCount(size, FontDownload::engine().options().emptyLastPacket), trueType);
        QCOMPARE(FontLibraryDownload::packetCount(size), library);
    }

    void fontLibraryLastPacketIsPaddedAndSummedWhole()
    {
        const QByteArray payload = payloadOf(2148);
        const QByteArray last = buildPacket(payload, 2, FontLibraryDownload::packetOptions());
        QCOMPARE(last.size(), 1036);
        QCOMPARE(qFromLittleEndian<quint32>(last.constData() + 4), quint32(2));
        QCOMPARE(le16(last, 8), quint16(100));
        QCOMPARE(last.mid(10, 100), payload.mid(2048));
        QCOMPARE(last.mid(110, 924), QByteArray(924, char(0xFF)));
        QCOMPARE(le16(last, 1034), sum16(last.constData(), 1034));
        // The TrueType packet of the same data pads with zeros and sums the header and payload only.
        const QByteArray tt = buildPacket(payload, 2, FontDownload::engine().options());
        QCOMPARE(tt.mid(110, 924), QByteArray(924, '\0'));
        QCOMPARE(le16(tt, 1034), sum16(tt.constData(), 110));
    }

    void trueTypeAcknowledgementRetries300MsApart()
    {
        lu::test::FakePortLibrary fake;
        fake.createPrinter(PortSet::TSPL);
        const QByteArray payload = payloadOf(2048);
        // The second acknowledgement comes late: the reads after the first go 300 ms apart.
        fake.queueAnswer(ackFor(buildPacket(payload, 0)));
        fake.queueAnswer(ackFor(buildPacket(payload, 1)), 200 + 200 + 600);
        fake.queueAnswer(ackFor(buildPacket(payload, 2)));
        TransferState &state = TransferState::instance();
        state.reset();
        state.payload = payload;
        state.blockCount.store(blockCount(payload.size()));
        state.cancelFlag.store(0);
        const BlockTransfer::Result r = FontDownload::engine().sendPackets(state);
        QCOMPARE(int(r.outcome), int(BlockTransfer::Outcome::Completed));
        QCOMPARE(fake.writes.size(), 3);
        QCOMPARE(le16(fake.writes[2], 8), quint16(0));
        QCOMPARE(fake.sleeps, (QList<int>{200, 200, 300, 300, 200}));
    }

    void fontLibraryLoop_data()
    {
        QTest::addColumn<int>("fault"); // 0 none, 1 status, 2 checksum, 3 no answer
        QTest::addColumn<int>("boxKind");
        QTest::addColumn<int>("writes");
        QTest::newRow("2148 bytes in 3 packets") << 0 << int(lu::platform::MessageService::Kind::Information) << 4;
        QTest::newRow("status 01 00 on packet 1") << 1 << int(lu::platform::MessageService::Kind::Error) << 3;
        QTest::newRow("checksum wrong on packet 1") << 2 << int(lu::platform::MessageService::Kind::Error) << 3;
        QTest::newRow("no acknowledgement of packet 1") << 3 << int(lu::platform::MessageService::Kind::Error) << 3;
    }
    void fontLibraryLoop()
    {
        QFETCH(int, fault);
        QFETCH(int, boxKind);
        QFETCH(int, writes);
        lu::platform::RecordingMessageService boxes;
        lu::platform::ScopedMessageService installed(&boxes);
        lu::test::FakePortLibrary fake;
        fake.createPrinter(PortSet::TSPL);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gbk.bin"));
        const QByteArray payload = payloadOf(2148);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(payload);
        f.close();

        fake.queueAnswer("OK");
        for (int n = 0; n < 3; ++n) {
            QByteArray ack = ackFor(buildPacket(payload, n, FontLibraryDownload::packetOptions()));
            if (n == 1 && fault == 1)
                ack = ackFor(buildPacket(payload, n, FontLibraryDownload::packetOptions()), 1);
            if (n == 1 && fault == 2)
                ack[10] = char(ack[10] + 1);
            if (n == 1 && fault == 3)
                break;
            fake.queueAnswer(ack);
        }

        auto *download = new FontLibraryDownload;
        QPointer<FontLibraryDownload> alive(download);
        QSignalSpy finished(download, &FontLibraryDownload::finished);
        QVERIFY(download->start(path, QStringLiteral("GBK")));
        QTRY_VERIFY(alive.isNull());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(boxes.entries().size(), 1);
        QCOMPARE(int(boxes.entries().first().kind), boxKind);
        QCOMPARE(fake.writes.size(), writes);
        QVERIFY(fake.writes[0].contains("do \"userfont_download\" \"gbk\""));
        QCOMPARE(fake.writes[1].size(), 1036);
        // Announcement 100 ms; then 1000 ms after the first packet, 30 ms after the others.
        QCOMPARE(fake.sleeps.mid(0, 3), (QList<int>{100, 1000, 30}));
        if (fault == 0) {
            QCOMPARE(fake.sleeps, (QList<int>{100, 1000, 30, 30}));
            QByteArray joined;
            for (int n = 1; n <= 3; ++n)
                joined += fake.writes[n].mid(10, le16(fake.writes[n], 8));
            QCOMPARE(joined, payload);
        }
        if (fault == 3)
            QCOMPARE(fake.sleeps, (QList<int>{100, 1000, 30, 150, 150, 150, 150, 150}));
        // The port is closed whatever the end.
        QCOMPARE(fake.calls.last(), QStringLiteral("TSPL:PortClose"));
    }

    void fontLibrarySizeIsCheckedAgainAtStart()
    {
        QVERIFY(FontLibraryDownload::sizeAllowed(3133440));
        QVERIFY(!FontLibraryDownload::sizeAllowed(3133441));
        lu::platform::RecordingMessageService boxes;
        lu::platform::ScopedMessageService installed(&boxes);
        lu::test::FakePortLibrary fake;
        fake.createPrinter(PortSet::TSPL);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.bin"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(3133441));
        f.close();
        FontLibraryDownload download;
        QVERIFY(!download.start(path, QStringLiteral("BIG5")));
        QCOMPARE(boxes.entries().size(), 1);
        QVERIFY(fake.writes.isEmpty());
        QVERIFY(!TransferState::instance().busy());
    }

    void sizeFields_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<int>("clampedWidth");
        QTest::addColumn<int>("clampedHeight");
        QTest::newRow("too large") << "500"
                                   << "300" << 108 << 210;
        QTest::newRow("too small") << "5"
                                   << "5" << 10 << 10;
        QTest::newRow("inside, with blanks") << " 30 "
                                             << "210" << 30 << 210;
        QTest::newRow("empty") << ""
                               << "" << 10 << 10;
    }
    void sizeFields()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(int, clampedWidth);
        QFETCH(int, clampedHeight);
        QCOMPARE(clampFontTestWidth(width, 108), clampedWidth);
        QCOMPARE(clampFontTestHeight(height), clampedHeight);
        QVERIFY(fontSizeKeyAllowed(u'7') && fontSizeKeyAllowed(QChar(8)) && fontSizeKeyAllowed(QChar(127)));
        QVERIFY(!fontSizeKeyAllowed(u'a') && !fontSizeKeyAllowed(u'-') && !fontSizeKeyAllowed(u'.'));
    }

    void testJobs_data()
    {
        QTest::addColumn<FontJobForm>("form");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("job");
        QTest::newRow("TSPL") << FontJobForm::Tspl << "Hi"
                              << "SIZE 30 mm,30 mm\r\nCLS\r\nTEXT 10,10,\"F.TTF\",0,48,48,\"Hi\"\r\nPRINT 1,1\r\n";
        QTest::newRow("TSPL, quote escaped")
            << FontJobForm::Tspl << "a\"b"
            << "SIZE 30 mm,30 mm\r\nCLS\r\nTEXT 10,10,\"F.TTF\",0,48,48,\"a\\[\"]b\"\r\nPRINT 1,1\r\n";
        QTest::newRow("ZPL with the storage prefix")
            << FontJobForm::Zpl << "Hi"
            << "^XA\r\n^A@N,50,50,R_F.TTF\r\n^FO100,100\r\n^FDHi^FS\r\n^XZ\r\n";
        QTest::newRow("ZPL, ^ and ~ as field hex")
            << FontJobForm::Zpl << "a^b~c"
            << "^XA\r\n^A@N,50,50,R_F.TTF\r\n^FO100,100\r\n^FH^FDa_5Eb_7Ec^FS\r\n^XZ\r\n";
        QTest::newRow("Sorrel ZPL") << FontJobForm::SorrelZpl << "Hi"
                                    << "^XA\r\n^CI28\r\n^FO50,50\r\n^A@N,40,40,E:F.TTF\r\n^FDHi^FS\r\n^XZ\r\n";
    }
    void testJobs()
    {
        QFETCH(FontJobForm, form);
        QFETCH(QString, text);
        QFETCH(QString, job);
        FontTestRequest r;
        r.form = form;
        r.fontName = QStringLiteral("F.TTF");
        r.storage = Storage::R;
        r.text = text;
        QCOMPARE(fontTestJobText(r), job);
    }

    void testJobEncodingAndPermissions()
    {
        QCOMPARE(fontEncodings().size(), 1);
        QCOMPARE(fontEncodings().first().text, QStringLiteral("UTF-8"));
        QCOMPARE(encodeFontTestJob(QString::fromUtf8("\xC3\xA9"), 65001), QByteArray("\xC3\xA9"));
        QCOMPARE(encodeFontTestJob(QString::fromUtf8("\xC3\xA9"), 1252), QByteArray("\xE9"));
        QVERIFY(fontTestAllowed(1) && fontTestAllowed(4) && !fontTestAllowed(0) && !fontTestAllowed(3));
        QVERIFY(fontSizeFieldsVisible(1) && !fontSizeFieldsVisible(4));
    }

    void failedTestPrintReleasesThePort()
    {
        lu::platform::RecordingMessageService boxes;
        lu::platform::ScopedMessageService installed(&boxes);
        lu::test::FakePortLibrary fake;
        fake.createPrinter(PortSet::TSPL);
        QVERIFY(lu::comm::PrinterLib::instance().OpenHeldPort());
        fake.failWriteNumber = 0;
        QVERIFY(!printFontTest("CLS\r\n"));
        QCOMPARE(boxes.entries().size(), 1);
        QVERIFY(!lu::comm::PrinterLib::instance().heldOpen());
        QCOMPARE(fake.calls.last(), QStringLiteral("TSPL:PortClose"));
    }
};

QTEST_GUILESS_MAIN(TestFontDownload)
#include "test_font_download.moc"
