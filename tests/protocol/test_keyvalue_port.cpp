// Senders and readers of the key/value protocol against a scripted port library, and the device command objects.
#include "app/CommonTexts.h"
#include "app/mdlGlobal.h"
#include "comm/mdlDevBasePrt.h"
#include "comm/mdlPrinterLib.h"
#include "comm/TDevBaseTsplTscPrt.h"
#include "tests/TestSupport.h"
#include "tests/fakes/FakePortLibrary.h"

#include <QTest>

using namespace lu::comm;
using lu::test::FakePortLibrary;

namespace {
// Seven bytes: two control bytes followed by "& V1 ". Every text frame in these tests starts with
// them, and deviceCommandObjects checks that the base device object carries the same bytes.
const QByteArray kPrefix = QByteArray("\x1B\x1C", 2) + "& V1 ";
// Builds the exact bytes a sender writes for one command: prefix, command text, then CR LF. For
// example, frame("getval \"ppl\"") is 7 + 12 + 2 = 21 bytes.
QByteArray frame(const char *body) { return kPrefix + body + "\r\n"; }
} // namespace

// Each test runs against a fresh FakePortLibrary. It records calls as "SET:Function" strings,
// along with written frames, pauses and read waits, and it answers from queued results. Message
// boxes go to the test folder's recording service, not to the screen.
class TestKeyValuePort : public QObject {
    Q_OBJECT
    std::unique_ptr<lu::test::TestProgramFolder> m_folder;
    // Reset before the folder in cleanup, the reverse of the order used in init.
    std::unique_ptr<FakePortLibrary> m_fake;

    FakePortLibrary &fake() { return *m_fake; }
    // Captures the boxes raised by the code under test, so their kind, title and text can be
    // checked.
    lu::platform::RecordingMessageService &boxes() { return m_folder->messages(); }

private Q_SLOTS:
    // The two texts set here are what the senders use to build error boxes. Creating the printer
    // records no call, so each expected call list holds only what the code under test did.
    void init()
    {
        m_folder = std::make_unique<lu::test::TestProgramFolder>(false, false);
        m_fake = std::make_unique<FakePortLibrary>();
        lu::app::CommonTexts::set("_Err_OpenPort", "Port error");
        lu::app::CommonTexts::set("_MSG_Title_Error", "Error");
        m_fake->createPrinter(PortSet::TSPL, "NET,10.0.0.9");
    }
    void cleanup()
    {
        m_fake.reset();
        m_folder.reset();
    }

    // SendDoKey returns false on success. It opens the port, writes one frame, closes the port and
    // releases the printer, leaving no TSPL handle in the library.
    void sendDoKeyOpensWritesClosesAndReleases()
    {
        QVERIFY(!SendDoKey("factory_default"));
        QCOMPARE(fake().writes, QList<QByteArray>{frame("do \"factory_default\"")});
        QCOMPARE(fake().calls, (QStringList{"TSPL:PortOpen", "TSPL:WriteData", "TSPL:PortClose",
                                            "TSPL:PrinterDestroy"}));
        QCOMPARE(PrinterLib::instance().handle(PortSet::TSPL), nullptr);
    }

    void sendersReportOpenAndWriteFailures()
    {
        // A negative open result makes the sender fail before any write. The box text is the
        // common text, a colon, then the code.
        fake().queueOpenResult(-3);
        QVERIFY(SendDoKey("calibrate_sensor"));
        QVERIFY(fake().writes.isEmpty());
        QCOMPARE(boxes().texts(), QStringList{"Port error:-3"});

        fake().createPrinter(PortSet::TSPL);
        // A write result of 7 is not success: the sender returns true, the library keeps 7 in
        // LastPortResult and the port stays open. The SendSetVal that follows therefore writes on
        // that port and fails the same way.
        fake().writeResult = 7;
        QVERIFY(SendDoKeyArg("rfid_wr", "0011"));
        QCOMPARE(PrinterLib::instance().LastPortResult, 7);
        QCOMPARE(fake().count("TSPL:PortClose"), 0); // the port stays open for what follows
        QVERIFY(SendSetVal("density", "8"));
    }

    void refusedTextsSendNothingAndSay()
    {
        // Holds a quote, CR LF and the frame prefix, with a second command after them.
        const QString injected = QStringLiteral("x\"\r\n\x1B\x1C& V1 do \"factory_default");
        // Each refused sender returns true, GetVal returns an empty string and GetValBytes returns
        // 0, all without touching the port.
        QVERIFY(SendDoKeyArg("rfid_wr", injected));
        QVERIFY(SendDoKeyPair("download", "bitmaps", "a\"b"));
        QVERIFY(SendSetVal("bt_name", injected));
        QVERIFY(SendSetValLower("bt_pwd", "12\n34"));
        QCOMPARE(GetVal("ppl\""), QString());
        QCOMPARE(GetValBytes("x\r", nullptr, 20), 0);
        QVERIFY(fake().calls.isEmpty()); // not even the port was opened
        // Six refused calls raise six error boxes, each with the "Error" title set in init.
        QCOMPARE(boxes().entries().size(), 6);
        for (const auto &e : boxes().entries()) {
            QCOMPARE(e.kind, lu::platform::MessageService::Kind::Error);
            QCOMPARE(e.title, QStringLiteral("Error"));
        }
    }

    void sendersOnOpenPortAndBody()
    {
        // These three senders write straight on the port without opening it. SendSetValLower
        // lowers the value, so "TSPL" goes out as "tspl", while SendSetVal keeps "Shop" as given.
        QVERIFY(!SendSetValLower("ppl", "TSPL"));
        QVERIFY(!SendSetVal("bt_name", "Shop"));
        QVERIFY(!SendDoBody("reset_printer", false));
        QCOMPARE(fake().writes, (QList<QByteArray>{frame("setval \"ppl\" \"tspl\""),
                                                   frame("setval \"bt_name\" \"Shop\""),
                                                   frame("do \"reset_printer\"")}));
        QCOMPARE(fake().count("TSPL:PortOpen"), 0);
        // SendDoKeyPair opens the port itself, which is its single PortOpen. It sends the key and
        // both values, each in quotes.
        QVERIFY(!SendDoKeyPair("print", "labels", "L1"));
        QCOMPARE(fake().writes.last(), frame("do \"print\" \"labels\" \"L1\""));
        QCOMPARE(fake().count("TSPL:PortOpen"), 1);
    }

    // Columns: the bytes the printer answers, the millisecond after the write at which they become
    // readable, the read call's result, and the string GetVal must return.
    void getValReadsOneAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("readyAt");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QByteArray("tsc") << 0 << 0 << "tsc";
        // NUL bytes are dropped rather than ending the string, so these seven bytes give "on!".
        QTest::newRow("NUL-studded") << QByteArray("o\0n\0\0!\0", 7) << 0 << 0 << "on!";
        // Each byte becomes the character with the same code (Latin-1); no UTF-8 decoding takes
        // place.
        QTest::newRow("bytes kept as characters")
            << QByteArray("\xE9t\xE9") << 0 << 0 << QString::fromLatin1("\xE9t\xE9");
        QTest::newRow("empty") << QByteArray() << 0 << 0 << "";
        // A nonzero read result gives an empty string even though bytes were queued.
        QTest::newRow("read failed") << QByteArray("stale") << 0 << 3 << "";
        // GetVal pauses 50 ms before reading. An answer that is ready only at 120 ms is not there
        // yet, so the result is empty.
        QTest::newRow("too late for 50 ms") << QByteArray("late") << 120 << 0 << "";
        // 600 bytes arrive and only the first 512 are kept.
        QTest::newRow("long answer cut to 512") << QByteArray(600, 'a') << 0 << 0 << QString(512, u'a');
    }
    void getValReadsOneAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, readyAt);
        QFETCH(int, result);
        QFETCH(QString, expected);
        // Every row expects one getval frame and one 50 ms pause. The call list ends with the
        // read, so GetVal neither closes the port nor releases the printer.
        fake().queueAnswer(answer, readyAt, result);
        QCOMPARE(GetVal("ppl"), expected);
        QCOMPARE(fake().writes, QList<QByteArray>{frame("getval \"ppl\"")});
        QCOMPARE(fake().sleeps, QList<int>{50});
        QCOMPARE(fake().calls.last(), QStringLiteral("TSPL:ReadDataEOF"));
    }

    void lateAnswerArrivesWithALongerPause()
    {
        // Ready at 150 ms, which is too late for the default 50 ms pause. GetValAfter pauses 200
        // ms instead, and only that once.
        fake().queueAnswer("V1.2", 150);
        QCOMPARE(GetValAfter("printer_version", 200), QStringLiteral("V1.2"));
        QCOMPARE(fake().sleeps, QList<int>{200});
    }

    void getValWithoutKeyOnlyReads()
    {
        // An empty key sends nothing and only reads what is waiting; this is the form used to pick
        // up an answer after OpenAndDrain.
        fake().queueAnswer("waiting");
        QCOMPARE(GetVal(QString()), QStringLiteral("waiting"));
        QVERIFY(fake().writes.isEmpty());
    }

    void getValAfterAFailedWriteDoesNotTakeAStaleAnswer()
    {
        // With the write failing, GetVal never reads, so the queued "stale" bytes are not returned
        // as the answer.
        fake().writeResult = -1;
        fake().queueAnswer("stale");
        QCOMPARE(GetVal("ppl"), QString());
        QCOMPARE(fake().count("TSPL:ReadDataEOF"), 0);
    }

    void dispatchFollowsProtocolType()
    {
        // With ProtocolType 0 the call goes to the ESC set of functions. GetVal does not open the
        // port, so the list holds only the write and the read.
        fake().createPrinter(PortSet::ESC);
        PrinterLib::instance().ProtocolType = 0;
        fake().queueAnswer("1");
        QCOMPARE(GetVal("dpi"), QStringLiteral("1"));
        QCOMPARE(fake().calls, (QStringList{"ESC:WriteData", "ESC:ReadDataEOF"}));
    }

    // GetValBytes returns the count of bytes read. Unlike GetVal, it opens, closes and releases
    // around its single exchange.
    void getValBytes()
    {
        fake().queueAnswer(QByteArray(20, '\x01'));
        QByteArray status;
        QCOMPARE(GetValBytes("printer_status", &status, 20), 20);
        QCOMPARE(status, QByteArray(20, '\x01'));
        QCOMPARE(fake().calls, (QStringList{"TSPL:PortOpen", "TSPL:WriteData", "TSPL:ReadData", "TSPL:PortClose",
                                            "TSPL:PrinterDestroy"}));

        fake().createPrinter(PortSet::TSPL);
        // A read result of 9 gives -1 and leaves the output empty, even though "ab" was queued.
        fake().queueAnswer("ab", 0, 9);
        QCOMPARE(GetValBytes("printer_status", &status, 20), -1);
        QVERIFY(status.isEmpty());

        fake().createPrinter(PortSet::TSPL);
        // A failed open gives 0 rather than -1.
        fake().queueOpenResult(-2);
        QCOMPARE(GetValBytes("printer_status", &status, 20), 0);
    }

    void openAndDrainThrowsAwayTheWaitingAnswer()
    {
        // Two answers are queued: OpenAndDrain consumes the first and leaves the second for the
        // empty-key GetVal. The port stays open afterwards.
        fake().queueAnswer("old answer");
        fake().queueAnswer("fresh");
        QVERIFY(OpenAndDrain());
        QCOMPARE(GetVal(QString()), QStringLiteral("fresh"));
        QCOMPARE(fake().count("TSPL:PortClose"), 0);
    }

    void openAndDrainAsksOnlyForWhatIsWaiting()
    {
        // Nothing waiting: one read that waits only the short grace, never the plain read that waits for bytes.
        QVERIFY(OpenAndDrain());
        // The drain uses ReadDataTimeout with a wait of kDrainGraceMs and no pause, so with
        // nothing waiting it costs only the grace.
        QCOMPARE(fake().calls, (QStringList{"TSPL:PortOpen", "TSPL:ReadDataTimeout"}));
        QCOMPARE(fake().readWaits, QList<int>{kDrainGraceMs});
        QVERIFY(fake().sleeps.isEmpty());

        // An answer arriving within the grace is dropped; the one that comes after it is the next read's own.
        fake().queueAnswer("in flight", kDrainGraceMs);
        // Becomes ready 10 ms after the grace ends, so the drain's timed read misses it and the
        // next read picks it up.
        fake().queueAnswer("own answer", kDrainGraceMs + 10);
        QVERIFY(OpenAndDrain());
        QCOMPARE(GetVal(QString()), QStringLiteral("own answer"));
        // No call in this test uses the plain ReadData.
        QCOMPARE(fake().count("TSPL:ReadData"), 0);
    }

    void numberedWritesOnTheOpenPort()
    {
        // The six trailing bytes trace as: group 1, key 416 = 0x01A0 low byte first (A0 01),
        // length 2, then 300 = 0x012C low byte first (2C 01).
        QCOMPARE(SetKeyWord(1, 416, 300), 0);
        QCOMPARE(fake().writes.last().right(6), QByteArray::fromHex("01A001022C01"));
        // The group byte sits at offset 15, right after the prefix and command line, so here it
        // must equal the run state's command flag byte.
        QCOMPARE(SetKeyByte(commandFlag(), 206, 1), 0);
        QCOMPARE(uint8_t(fake().writes.last().at(15)), lu::app::state().commandFlagByte);
        // The text goes after the group byte, two key bytes and a length byte, at offset 19. It is
        // cut to the 12 bytes asked for, so "Printer-Name-Long" becomes "Printer-Name".
        QCOMPARE(SetKeyText(1, 104, "Printer-Name-Long", 12), 0);
        QCOMPARE(fake().writes.last().mid(19), QByteArray("Printer-Name"));
        // A length of 300 is refused with -1.
        QCOMPARE(SetKeyText(1, 104, "x", 300), -1);
        // A nonzero write result also gives -1, and none of these numbered writes opens the port.
        fake().writeResult = 4;
        QCOMPARE(SetKeyByte(1, 202, 6), -1);
        QCOMPARE(fake().count("TSPL:PortOpen"), 0);
    }

    void getKeyText()
    {
        // The request is "getkey" and CR LF after the prefix, then group 1, key 104 as 68 00, and
        // the length 12. Trailing NULs in the answer are dropped.
        fake().queueAnswer(QByteArray("Shop\0\0\0\0\0\0\0\0", 12));
        QCOMPARE(GetKeyText(1, 104, 12), QStringLiteral("Shop"));
        QCOMPARE(fake().writes.last(), kPrefix + "getkey\r\n" + QByteArray::fromHex("0168000C"));
        fake().queueAnswer(QByteArray(200, 'z'));
        // Asking for 200 bytes still yields 128 characters.
        QCOMPARE(GetKeyText(1, 104, 200).size(), 128); // one answer of at most 128 bytes
        // A failed read (result 2) gives an empty string.
        fake().queueAnswer("x", 0, 2);
        QCOMPARE(GetKeyText(1, 104, 12), QString());
    }

    void getKeyByteCounts()
    {
        // Preset to 0xEE so the test can see whether a value was written.
        uint8_t value = 0xEE;
        fake().queueAnswer("\x07");
        // Returns the number of bytes read: 1 with the byte stored, 0 when nothing is waiting, and
        // -1 on a failed read, which leaves the earlier 7 untouched. With the last argument false
        // it works on the already open port.
        QCOMPARE(GetKeyByte(1, 203, &value, false), 1);
        QCOMPARE(value, uint8_t(7));
        QCOMPARE(GetKeyByte(1, 203, &value, false), 0); // no byte is not a failure
        fake().queueAnswer("\x01", 0, 5);
        QCOMPARE(GetKeyByte(1, 203, &value, false), -1);
        QCOMPARE(value, uint8_t(7));
        QCOMPARE(fake().count("TSPL:PortOpen"), 0);

        fake().queueAnswer("\x02");
        // With true it opens first and closes and releases after, the same five calls as
        // GetValBytes. An open failure then gives 0.
        QCOMPARE(GetKeyByte(1, 206, &value, true), 1);
        QCOMPARE(fake().calls.mid(fake().calls.size() - 5),
                 (QStringList{"TSPL:PortOpen", "TSPL:WriteData", "TSPL:ReadData", "TSPL:PortClose",
                              "TSPL:PrinterDestroy"}));
        fake().queueOpenResult(-9);
        QCOMPARE(GetKeyByte(1, 206, &value, true), 0);
    }

    void getKeyWord_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("value");
        // Two bytes, low byte first: 2C 01 is 0x012C = 300 with count 2. No bytes gives count 0
        // and leaves the word at 0xBEEF. One byte or a failed read gives -1 and also leaves it
        // unchanged.
        QTest::newRow("word") << QByteArray::fromHex("2C01") << 0 << 2 << 300;
        QTest::newRow("nothing") << QByteArray() << 0 << 0 << 0xBEEF;
        QTest::newRow("half a word") << QByteArray::fromHex("2C") << 0 << -1 << 0xBEEF;
        QTest::newRow("read failed") << QByteArray::fromHex("2C01") << 1 << -1 << 0xBEEF;
    }
    void getKeyWord()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, result);
        QFETCH(int, count);
        QFETCH(int, value);
        fake().queueAnswer(answer, 0, result);
        uint16_t word = 0xBEEF;
        QCOMPARE(GetKeyWord(1, 208, &word), count);
        QCOMPARE(int(word), value);
        // Key 208 goes out as D0 00, followed by length 2. Every row, failing or not, ends by
        // releasing the printer.
        QCOMPARE(fake().writes.last(), kPrefix + "getkey\r\n" + QByteArray::fromHex("01D00002"));
        QCOMPARE(fake().calls.last(), QStringLiteral("TSPL:PrinterDestroy"));
    }

    void deviceCommandObjects()
    {
        // Languages 0 and 3 come back as asked; every other number tried, including 99, falls back
        // to 1.
        QCOMPARE(createDeviceCommandObject(0)->commandLanguage(), 0);
        QCOMPARE(createDeviceCommandObject(3)->commandLanguage(), 3);
        for (int p : {1, 4, 5, 99})
            QCOMPARE(createDeviceCommandObject(p)->commandLanguage(), 1);

        auto tspl = createDeviceCommandObject(1);
        // Without a handle, Open returns -6 and calls nothing in the library.
        QCOMPARE(tspl->Open("USB"), -6); // no handle yet: nothing is called
        QVERIFY(fake().calls.isEmpty());
        tspl->SetHandle(PrinterLib::instance().CurrentHandle());
        fake().queueOpenResult(5);
        fake().queueOpenResult(5);
        // Open on a handle closes the port and opens it again. Both opens report 5, and the second
        // result is what Open returns.
        QCOMPARE(tspl->Open("USB"), 5); // closed and opened once more; the second result stands
        QCOMPARE(fake().calls, (QStringList{"TSPL:PortOpen", "TSPL:PortClose", "TSPL:PortOpen"}));

        const QByteArray bytes("CLS\r\n");
        QCOMPARE(tspl->Write(reinterpret_cast<const uint8_t *>(bytes.data()), int32_t(bytes.size())), 0);
        QCOMPARE(fake().writes.last(), bytes);
        fake().queueAnswer("ok");
        uint8_t buffer[8] = {};
        int32_t received = 0;
        // Reading up to 8 bytes with 0x0D as the end byte counts the 2 bytes of "ok" in received.
        QCOMPARE(tspl->ReadUntilEnd(buffer, 0, 8, 0, 0x0D, &received), 0);
        QCOMPARE(received, 2);

        // A plain TDevBasePrt has language 0 and an Open that returns 0 without calling the
        // library. It carries the shared protocol constants: the prefix, the quoted wifi key and
        // 17 key numbers.
        lu::comm::TDevBasePrt base;
        QCOMPARE(base.commandLanguage(), 0);
        QCOMPARE(base.Open("USB"), 0); // the base class does nothing
        QCOMPARE(base.framePrefix, kPrefix);
        QCOMPARE(base.wifiNameKey, QByteArray("\"wifi_name\""));
        QCOMPARE(base.keyNumbersC.size(), size_t(17));
        QCOMPARE(base.data(0).flag, uint8_t(0));
    }
};

QTEST_GUILESS_MAIN(TestKeyValuePort)
#include "test_keyvalue_port.moc"
