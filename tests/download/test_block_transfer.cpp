// The block transfer on a scripted port library: packet layout and count, the acknowledgement checks, pacing,
// and the font variants the engine takes as options.
#include "download/BlockTransfer.h"
#include "tests/download/PrinterAcknowledgement.h"
#include "tests/download/TestPayload.h"
#include "tests/fakes/FakePortLibrary.h"

#include <QtEndian>
#include <QtTest>

using namespace lu::download;
using lu::comm::PortSet;
using lu::test::ackFor;
using lu::test::payloadOf;

namespace {

// Clears the shared TransferState singleton and sets the payload, packet count and cancel flag,
// which each test needs before sendPackets.
void prepare(TransferState &state, const QByteArray &payload, bool emptyLast = true)
{
    state.reset();
    state.payload = payload;
    state.blockCount.store(blockCount(payload.size(), emptyLast));
    state.cancelFlag.store(0);
}

} // namespace

class TestBlockTransfer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Packets carry up to 1024 data bytes. With emptyLast, a size that is an exact multiple of
    // 1024 gets one extra empty packet: 1024 gives 2 and 2048 gives 3, while 0 still gives 0.
    // Without it, the count is the size divided by 1024 and rounded up: 2148 gives 3.
    void blockCountRule_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("emptyLast");
        QTest::addColumn<int>("packets");
        QTest::newRow("empty") << 0 << true << 0;
        QTest::newRow("1 byte") << 1 << true << 1;
        QTest::newRow("1023") << 1023 << true << 1;
        QTest::newRow("1024 ends with an empty packet") << 1024 << true << 2;
        QTest::newRow("2048 -> 3") << 2048 << true << 3;
        QTest::newRow("font library 2048 -> 2") << 2048 << false << 2;
        QTest::newRow("font library 2148 -> 3") << 2148 << false << 3;
    }
    void blockCountRule()
    {
        QFETCH(int, size);
        QFETCH(bool, emptyLast);
        QFETCH(int, packets);
        QCOMPARE(blockCount(size, emptyLast), packets);
    }

    void pictureTransferOf2048Bytes()
    {
        lu::test::FakePortLibrary fake;
        fake.createPrinter(PortSet::TSPL);
        const QByteArray payload = payloadOf(2048);
        // Queues one correct acknowledgement for each of packets 0, 1 and 2; the third is the
        // empty closing packet.
        for (int n = 0; n < 3; ++n)
            fake.queueAnswer(ackFor(buildPacket(payload, n)));
        TransferState &state = TransferState::instance();
        prepare(state, payload);
        const BlockTransfer::Result r = BlockTransfer().sendPackets(state);
        QCOMPARE(int(r.outcome), int(BlockTransfer::Outcome::Completed));
        QCOMPARE(fake.writes.size(), 3);
        QCOMPARE(state.blocksSent.load(), 3);
        QByteArray joined;
        for (int n = 0; n < 3; ++n) {
            const QByteArray &p = fake.writes[n];
            QCOMPARE(p.size(), kPacketSize);
            // Layout checked: a fixed 4-byte header, the packet number as 32-bit little-endian at
            // 4, the data length as 16-bit at 8, data from 10, zero padding, and at 1034 a sum
            // over the header and data only, 10 + length bytes.
            QCOMPARE(p.left(4), QByteArray("\xDD\xCC\xBB\xAA"));
            QCOMPARE(qFromLittleEndian<quint32>(p.constData() + 4), quint32(n));
            const int length = qFromLittleEndian<quint16>(p.constData() + 8);
            QCOMPARE(length, n < 2 ? 1024 : 0);
            QCOMPARE(qFromLittleEndian<quint16>(p.constData() + 1034), sum16(p.constData(), 10 + length));
            QVERIFY(p.mid(10 + length, 1024 - length).count('\0') == 1024 - length);
            joined += p.mid(10, length);
        }
        // Joining the data parts must give back the payload, and the pattern makes any lost or
        // repeated packet show.
        QCOMPARE(joined, payload);
        // 200 ms before each acknowledgement read; the answers were there at once.
        QCOMPARE(fake.sleeps, (QList<int>{200, 200, 200}));
    }

    // A missing or short acknowledgement is read once after 200 ms and retried five times at 150
    // ms each before failing. A wrong status or echo fails at the first read, and a failed write
    // fails with no sleep at all.
    void acknowledgementFaults_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QList<int>>("sleeps");
        const QList<int> once{200};
        QTest::newRow("status 01 00") << 0 << "FormGDL_ErrIO" << once;
        QTest::newRow("wrong checksum") << 1 << "_Err_CheckSum" << once;
        QTest::newRow("wrong packet number echoed") << 2 << "FormGDL_ErrIO" << once;
        QTest::newRow("short: 11 bytes") << 3 << "FormGDL_ErrIO" << QList<int>{200, 150, 150, 150, 150, 150};
        QTest::newRow("missing") << 4 << "FormGDL_ErrIO" << QList<int>{200, 150, 150, 150, 150, 150};
        QTest::newRow("write fails") << 5 << "FormGDL_ErrIO" << QList<int>{};
        // A failed read leaves the status unchecked: the echo alone counts then.
        QTest::newRow("read error, status ignored") << 6 << "" << once;
    }
    void acknowledgementFaults()
    {
        QFETCH(int, fault);
        QFETCH(QString, key);
        QFETCH(QList<int>, sleeps);
        lu::test::FakePortLibrary fake;
        fake.createPrinter(PortSet::TSPL);
        const QByteArray payload = payloadOf(100);
        const QByteArray packet = buildPacket(payload, 0);
        QByteArray ack = ackFor(packet);
        switch (fault) {
        case 0: ack = ackFor(packet, 1); break;
        // Byte 10 is the checksum's low byte, so adding one breaks the sum.
        case 1: ack[10] = char(ack[10] + 1); break;
        case 2: ack = ackFor(buildPacket(payload, 1)); break;
        case 3: ack.chop(1); break;
        case 4: ack.clear(); break;
        case 5: fake.failWriteNumber = 0; break;
        case 6: ack = ackFor(packet, 1); break;
        }
        // The read-error row answers with a read result of -3 alongside the acknowledgement; the
        // missing and write-failure rows queue nothing.
        if (!ack.isEmpty())
            fake.queueAnswer(ack, 0, fault == 6 ? -3 : 0);
        TransferState &state = TransferState::instance();
        prepare(state, payload);
        const BlockTransfer::Result r = BlockTransfer().sendPackets(state);
        QCOMPARE(r.failureKey, key);
        QCOMPARE(int(r.outcome),
                 int(key.isEmpty() ? BlockTransfer::Outcome::Completed : BlockTransfer::Outcome::Failed));
        QCOMPARE(fake.sleeps, sleeps);
    }

    void cancelStopsBeforeTheNextPacket()
    {
        lu::test::FakePortLibrary fake;
        fake.createPrinter(PortSet::TSPL);
        TransferState &state = TransferState::instance();
        prepare(state, payloadOf(3000));
        // Cancelling before the first packet gives Cancelled and no write at all.
        state.cancel();
        QCOMPARE(int(BlockTransfer().sendPackets(state).outcome), int(BlockTransfer::Outcome::Cancelled));
        QVERIFY(fake.writes.isEmpty());
    }

    void fontVariants()
    {
        lu::test::FakePortLibrary fake;
        fake.createPrinter(PortSet::TSPL);
        BlockTransferOptions font;
        font.padding = char(0xFF);
        font.sumWholePacket = true;
        font.emptyLastPacket = false;
        font.ackRetryMs = 300;
        // 2148 bytes give three packets, and the last carries 2148 − 2048 = 100 bytes, padded with
        // 0xFF from 110 to 1033. With sumWholePacket, the sum covers all 1034 bytes in front of
        // it.
        const QByteArray payload = payloadOf(2148);
        const QByteArray last = buildPacket(payload, 2, font);
        QCOMPARE(qFromLittleEndian<quint16>(last.constData() + 8), quint16(100));
        QCOMPARE(last.mid(110, 924), QByteArray(924, char(0xFF)));
        QCOMPARE(qFromLittleEndian<quint16>(last.constData() + 1034), sum16(last.constData(), 1034));
        // A missing answer retries 300 ms apart, under the font's own failure text.
        TransferState &state = TransferState::instance();
        prepare(state, payload, false);
        // No answer is queued, so packet 0 fails after one 200 ms read and five retries at the
        // font's 300 ms, reported under the key passed to the constructor.
        const BlockTransfer::Result r = BlockTransfer(font, "FormDownloadFont_ErrIO").sendPackets(state);
        QCOMPARE(r.failureKey, QString("FormDownloadFont_ErrIO"));
        QCOMPARE(fake.sleeps, (QList<int>{200, 300, 300, 300, 300, 300}));
    }
};

// Builds main without a GUI application, since the transfer runs on the scripted port library
// alone.
QTEST_GUILESS_MAIN(TestBlockTransfer)
#include "test_block_transfer.moc"
