// The RFID exchanges over a scripted port library: the frames in order, the pauses, the answers' meaning, the
// refused inputs, and the port closed and released on every path (also when a send fails halfway).
#include "comm/mdlPrinterLib.h"
#include "diag/RfidOperations.h"
#include "tests/fakes/FakePortLibrary.h"

#include <QTest>
#include <numeric>

using namespace lu;
using diag::rfid::Outcome;
using diag::rfid::RfidOperations;

// Lets Outcome::Result be held in a QVariant, as Qt's meta-type system requires.
Q_DECLARE_METATYPE(Outcome::Result)

namespace {
// Wraps a command body in the key-value frame prefix and a trailing CRLF, as every setval, getval
// and do command here is sent.
QByteArray kv(const QByteArray &body) { return "\x1b\x1c& V1 " + body + "\r\n"; }
const QByteArray kDoPrint = kv("do \"rfid_print\"");
// CLS closes general-model exchanges; the CPCL header and the PRINT line close CPCL ones.
const QByteArray kCls = "CLS\r\n";
const QByteArray kCpclHeader = "! 0 200 200 240 1\r\n";
const QByteArray kPrint = "PRINT\r\n";

// Each text is its key with the values after it, so a box shows which key and values it was given.
diag::rfid::MessageTexts keyTexts()
{
    // For i = 3 the key is "Lang00010003" and its text is "Lang00010003 %s %s". Values replace the
    // %s marks in order, so a refusal with one value reads "Lang00010001 12 %s".
    diag::rfid::MessageTexts t;
    for (int i = 1; i <= 12; ++i) {
        const QString key = QStringLiteral("Lang000100%1").arg(i, 2, 10, QLatin1Char('0'));
        t.insert(key, key + QStringLiteral(" %s %s"));
    }
    return t;
}

// One fake port library holding a TSPL printer at a network descriptor. Each test builds its own,
// so calls, writes and sleeps start empty.
struct Rig {
    test::FakePortLibrary fake;
    Rig() { fake.createPrinter(comm::PortSet::TSPL, QStringLiteral("NET,127.0.0.1:9100")); }
    // The operation ended with the port closed and the printer object released.
    bool closedAndReleased() const
    {
        // PortClose must be the next-to-last call and PrinterDestroy the last, and the library
        // must hold no current handle afterwards.
        return fake.calls.size() >= 2 && fake.calls.at(fake.calls.size() - 2) == u"TSPL:PortClose"
               && fake.calls.last() == u"TSPL:PrinterDestroy" && !comm::PrinterLib::instance().CurrentHandle();
    }
    // Total of all recorded pauses, in milliseconds.
    int slept() const { return std::accumulate(fake.sleeps.begin(), fake.sleeps.end(), 0); }
};
} // namespace

class TestRfidOperations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // failWrite is the 0-based index of the send that fails, or -1 when no send fails.
    void read_data()
    {
        QTest::addColumn<bool>("cpcl");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("readyAt"); // clock time the answer arrives (1000: right after the first wait)
        QTest::addColumn<int>("failWrite");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("data");
        QTest::newRow("data") << false << QByteArray("E28011700000") << 1000 << -1 << "Lang00010003"
                              << "E28011700000";
        // An answer at 4000 comes after the first 1000 ms wait, so the read must keep polling to
        // get it.
        QTest::newRow("late data is polled for") << false << QByteArray("AB12") << 4000 << -1 << "Lang00010003"
                                                 << "AB12";
        // A lowercase "ng" followed by NUL still counts as a failed read.
        QTest::newRow("NG and NUL") << false << QByteArray("ng\0", 3) << 1000 << -1 << "Lang00010002" << "";
        QTest::newRow("error") << false << QByteArray("error") << 1000 << -1 << "Lang00010002" << "";
        // 6500 is later than the 1000 ms wait plus 5000 ms of polling, so the read gives up.
        QTest::newRow("nothing within 5 s") << false << QByteArray("late") << 6500 << -1 << "Lang00010002" << "";
        // Send 1 is CLS; its failure ends the read with the read-failed key.
        QTest::newRow("CLS fails") << false << QByteArray() << 0 << 1 << "Lang00010002" << "";
        QTest::newRow("CPCL model") << true << QByteArray("0011") << 1000 << -1 << "Lang00010003" << "0011";
        // Send 3 is the PRINT line, the last of the four CPCL sends.
        QTest::newRow("CPCL job fails") << true << QByteArray() << 0 << 3 << "Lang00010002" << "";
    }
    void read()
    {
        QFETCH(bool, cpcl);
        QFETCH(QByteArray, answer);
        QFETCH(int, readyAt);
        QFETCH(int, failWrite);
        QFETCH(QString, key);
        QFETCH(QString, data);
        Rig rig;
        // An empty answer means the module never replies.
        if (!answer.isEmpty())
            rig.fake.queueAnswer(answer, readyAt);
        rig.fake.failWriteNumber = failWrite;
        // " 7 " is trimmed to 7, which becomes the length in the read frame.
        const Outcome o = RfidOperations(cpcl, keyTexts()).read(QStringLiteral(" 7 "));
        QCOMPARE(o.key, key);
        QCOMPARE(o.data, data);
        // Only the read-completed key comes in an information box; each failure here uses an error
        // box.
        QCOMPARE(o.box, key == u"Lang00010003" ? Outcome::Box::Information : Outcome::Box::Error);
        QVERIFY(rig.closedAndReleased());
        const QByteArray readFrame = kv("setval \"rfid_wr\" \"r,h,2,1,7\"");
        const QList<QByteArray> frames = cpcl ? QList<QByteArray>{kDoPrint, readFrame, kCpclHeader, kPrint}
                                              : QList<QByteArray>{kDoPrint, kCls, readFrame};
        // The failing send is still recorded. With failWrite 1 the writes are doPrint and CLS, and
        // nothing follows.
        QCOMPARE(rig.fake.writes, failWrite < 0 ? frames : frames.mid(0, failWrite + 1));
        if (failWrite < 0) {
            // The first pause is a fixed 1000 ms before any poll.
            QCOMPARE(rig.fake.sleeps.first(), 1000);
            // Polling stops at the answer, or after 5 s of polls.
            QVERIFY(rig.slept() <= 1000 + 5000);
        }
    }

    void writeWithReadBack_data()
    {
        QTest::addColumn<bool>("cpcl");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("result");
        // "ab12" plus NUL matches the written "ab12" without regard to case, so the write
        // succeeded.
        QTest::newRow("equal in other case") << false << QByteArray("ab12\0", 5) << "Lang00010005" << 0;
        // Other data, or silence in the next row, is reported as the write still going on, with
        // the same result code as success.
        QTest::newRow("other data: still writing") << false << QByteArray("CD34") << "Lang00010006" << 0;
        QTest::newRow("silence: still writing") << false << QByteArray() << "Lang00010006" << 0;
        // NG and ERROR give result 1 with the write-failed key, still in an information box.
        QTest::newRow("NG") << false << QByteArray("NG\0", 3) << "Lang00010004" << 1;
        QTest::newRow("error") << false << QByteArray("ERROR") << "Lang00010004" << 1;
        // The CPCL model sends a separate "w" write frame, then an "r" read frame, then the CPCL
        // job.
        QTest::newRow("CPCL model") << true << QByteArray("AB12") << "Lang00010005" << 0;
    }
    void writeWithReadBack()
    {
        QFETCH(bool, cpcl);
        QFETCH(QByteArray, answer);
        QFETCH(QString, key);
        QFETCH(int, result);
        Rig rig;
        // The answer becomes ready at 3000, just after the first wait.
        if (!answer.isEmpty())
            rig.fake.queueAnswer(answer, 3000);
        const Outcome o = RfidOperations(cpcl, keyTexts()).writeWithReadBack(QStringLiteral("ab12"), "2");
        QCOMPARE(o.key, key);
        QCOMPARE(o.box, Outcome::Box::Information);
        QCOMPARE(int(o.result), result);
        QVERIFY(rig.closedAndReleased());
        // The read-back waits 3000 ms first and then polls for at most 6000 ms more.
        QCOMPARE(rig.fake.sleeps.first(), 3000);
        QVERIFY(rig.slept() <= 3000 + 6000);
        // On the general model one "s" frame carries the length 2 and the upper-cased data.
        const QList<QByteArray> frames =
            cpcl ? QList<QByteArray>{kDoPrint, kv("setval \"rfid_wr\" \"w,h,2,1,AB12\""),
                                     kv("setval \"rfid_wr\" \"r,h,2,1,2\""), kCpclHeader, kPrint}
                 : QList<QByteArray>{kDoPrint, kCls, kv("setval \"rfid_wr\" \"s,h,2,1,2,AB12\"")};
        QCOMPARE(rig.fake.writes, frames);
    }

    void writePlain_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("key");
        // Answers made of ok and NUL, in either case, count as success.
        QTest::newRow("ok NUL ok NUL") << QByteArray("ok\0ok\0", 6) << "Lang00010005";
        QTest::newRow("OK NUL OK NUL (case)") << QByteArray("OK\0OK\0", 6) << "Lang00010005";
        QTest::newRow("ok NUL") << QByteArray("ok\0", 3) << "Lang00010005";
        QTest::newRow("NG NUL NG NUL") << QByteArray("NG\0NG\0", 6) << "Lang00010004";
        QTest::newRow("NG") << QByteArray("NG") << "Lang00010004";
        // "Ok" in mixed case without a NUL is neither ok nor NG, so it is handled like silence.
        QTest::newRow("Ok: not exactly ok") << QByteArray("Ok") << "Lang00010006";
        QTest::newRow("silence") << QByteArray() << "Lang00010006";
    }
    void writePlain()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, key);
        Rig rig;
        if (!answer.isEmpty())
            rig.fake.queueAnswer(answer, 3000);
        // 24 hex digits are the 12-byte maximum; the lowercase digits go out upper-cased.
        const Outcome o = RfidOperations(false, keyTexts()).writePlain(QStringLiteral("0123456789abcdefABCDEF01"));
        QCOMPARE(o.key, key);
        QCOMPARE(o.box, Outcome::Box::Information);
        QCOMPARE(rig.fake.writes, (QList<QByteArray>{kDoPrint, kCls,
                                                      kv("setval \"rfid_wr\" \"w,h,2,1,0123456789ABCDEFABCDEF01\"")}));
        // A plain write waits 3000 ms once and never polls.
        QCOMPARE(rig.fake.sleeps, QList<int>{3000});
        QVERIFY(rig.closedAndReleased());
    }

    void refusedInputs_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("text");
        // The length must be a whole number from 1 to 12; 0, 13 and text are refused, with 12
        // filled into the message.
        QTest::newRow("read length 0") << "read" << "0" << "Lang00010001 12 %s";
        QTest::newRow("read length 13") << "read" << "13" << "Lang00010001 12 %s";
        QTest::newRow("read length ab") << "read" << "ab" << "Lang00010001 12 %s";
        QTest::newRow("read-back length 13") << "verify" << "13" << "Lang00010001 12 %s";
        // The refusal gives the current length in bytes: 3 digits give 1.5, empty gives 0, "ABCG"
        // gives 2 and 26 digits give 13.
        QTest::newRow("odd digits") << "plain" << "AB1" << "Lang00010007 1.5 %s";
        QTest::newRow("empty data") << "plain" << "" << "Lang00010007 0 %s";
        QTest::newRow("not hexadecimal") << "plain" << "ABCG" << "Lang00010007 2 %s";
        QTest::newRow("more than 12 bytes") << "plain" << QString(26, u'A') << "Lang00010007 13 %s";
        // Level refusals fill in both bounds: 0 and 150 for power, 0 and 255 for RSSI.
        QTest::newRow("power 151") << "power" << "151" << "Lang00010011 0 150";
        QTest::newRow("power -1") << "power" << "-1" << "Lang00010011 0 150";
        QTest::newRow("rssi 256") << "rssi" << "256" << "Lang00010012 0 255";
        QTest::newRow("rssi x") << "rssi" << "x" << "Lang00010012 0 255";
    }
    void refusedInputs()
    {
        QFETCH(QString, op);
        QFETCH(QString, input);
        QFETCH(QString, text);
        Rig rig;
        RfidOperations ops(false, keyTexts());
        Outcome o;
        if (op == u"read")
            o = ops.read(input);
        else if (op == u"verify")
            o = ops.writeWithReadBack(QStringLiteral("AB"), input);
        else if (op == u"plain")
            o = ops.writePlain(input);
        else
            o = op == u"power" ? ops.setPower(input) : ops.setRssi(input);
        QCOMPARE(o.text, text);
        QCOMPARE(o.result, Outcome::Result::Refused);
        // No call reaches the port library; not even the printer object is created.
        QVERIFY(rig.fake.calls.isEmpty());
    }

    void levels_data()
    {
        QTest::addColumn<bool>("power");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("key");
        // The value is trimmed before sending: " 150 " goes out as "150".
        QTest::newRow("power 150, ok") << true << " 150 " << QByteArray("ok\0", 3) << "Lang00010005";
        // Silence and NG both end with the Lang00010009 key.
        QTest::newRow("power 0, no answer") << true << "0" << QByteArray() << "Lang00010009";
        QTest::newRow("rssi 255, OK") << false << "255" << QByteArray("OK\0", 3) << "Lang00010005";
        QTest::newRow("rssi 7, NG") << false << "7" << QByteArray("NG\0", 3) << "Lang00010009";
    }
    void levels()
    {
        QFETCH(bool, power);
        QFETCH(QString, value);
        QFETCH(QByteArray, answer);
        QFETCH(QString, key);
        Rig rig;
        if (!answer.isEmpty())
            rig.fake.queueAnswer(answer, 50);
        RfidOperations ops(false, keyTexts());
        const Outcome o = power ? ops.setPower(value) : ops.setRssi(value);
        QCOMPARE(o.key, key);
        const QByteArray k = power ? "rfid_power_level" : "rfid_rssi_level";
        QCOMPARE(rig.fake.writes, QList<QByteArray>{kv("setval \"" + k + "\" \"" + value.trimmed().toLatin1() + "\"")});
        // Exactly one 50 ms pause, with no polling.
        QCOMPARE(rig.fake.sleeps, QList<int>{50});
        QVERIFY(rig.closedAndReleased());
    }

    void sendFailureAndOpenFailure()
    {
        {
            Rig rig;
            // failWriteNumber 0 makes the first and only send fail.
            rig.fake.failWriteNumber = 0;
            const Outcome o = RfidOperations(false, keyTexts()).setRssi(QStringLiteral("10"));
            QCOMPARE(o.key, QStringLiteral("Lang00010008"));
            QCOMPARE(o.box, Outcome::Box::Error);
            QVERIFY(rig.closedAndReleased());
        }
        {
            Rig rig;
            rig.fake.failWriteNumber = 0;
            const Outcome o = RfidOperations(false, keyTexts()).calibrate();
            QCOMPARE(o.key, QStringLiteral("Lang00010008"));
            QVERIFY(rig.closedAndReleased());
        }
        {
            Rig rig;
            // The port open returns -5, and the first line of the failure text ends with that
            // code.
            rig.fake.queueOpenResult(-5);
            const Outcome o = RfidOperations(false, keyTexts()).writePlain(QStringLiteral("AB"));
            QCOMPARE(o.result, Outcome::Result::Failed);
            QVERIFY(o.text.section(u'\n', 0, 0).endsWith(QLatin1String(":-5")));
            QVERIFY(rig.fake.writes.isEmpty());
            // With no open port there is no PortClose, but the printer object is still destroyed.
            QCOMPARE(rig.fake.calls.last(), QStringLiteral("TSPL:PrinterDestroy"));
        }
    }

    void parametersAndCalibration()
    {
        Rig rig;
        // Answers become ready at 200, 400 and 600 ms. Each getval waits 200 ms, so each answer is
        // ready just after its own wait.
        rig.fake.queueAnswer(QByteArray("120\0", 4), 200);
        rig.fake.queueAnswer(QByteArray("80\0", 3), 400);
        rig.fake.queueAnswer(QByteArray("RFID-2.1\0", 9), 600);
        // With true the module version is read as well, after power and RSSI.
        const Outcome o = RfidOperations(true, keyTexts()).readParameters(true);
        // A parameter read fills the outcome's fields and shows no box.
        QCOMPARE(o.box, Outcome::Box::None);
        QCOMPARE(o.power, QStringLiteral("120"));
        QCOMPARE(o.rssi, QStringLiteral("80"));
        QCOMPARE(o.version, QStringLiteral("RFID-2.1"));
        QCOMPARE(rig.fake.sleeps, (QList<int>{200, 200, 200}));
        QVERIFY(rig.closedAndReleased());
        // A second operation of the same window makes the released printer object again.
        const Outcome c = RfidOperations(false, keyTexts()).calibrate();
        // A new RfidOperations works after the previous one released the printer, and the
        // calibration ends with the command-sent key.
        QCOMPARE(c.key, QStringLiteral("Lang00010010"));
        QCOMPARE(rig.fake.writes.last(), kv("do \"rfid_calibrate\""));
        QVERIFY(rig.closedAndReleased());
    }

    void lengthLabel()
    {
        const auto t = keyTexts();
        // An even number of digits gives the length in bytes; an odd number gives an empty label.
        QCOMPARE(diag::rfid::lengthLabelText(t, QStringLiteral("AB12")), QStringLiteral("Lang00010007 2 %s"));
        QCOMPARE(diag::rfid::lengthLabelText(t, QStringLiteral("AB12C")), QString());
        // This model-name check chooses the CPCL exchanges.
        QVERIFY(diag::rfid::isCpclRfidModel(QStringLiteral("Heather H30RF")));
        QVERIFY(!diag::rfid::isCpclRfidModel(QStringLiteral("Juniper J310RF")));
    }
};

// No GUI is needed, since only the fake library is driven.
QTEST_GUILESS_MAIN(TestRfidOperations)
#include "test_rfid_operations.moc"
