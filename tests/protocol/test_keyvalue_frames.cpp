// Frames of the key/value protocol, byte for byte, and the key table they draw on.
#include "comm/KeyValueFrames.h"
#include "comm/KeyValueKeys.h"

#include <QTest>

using namespace lu::comm;

namespace {
// Turns hex text into bytes, so the expected binary tails can be written as hex.
QByteArray hex(const char *h) { return QByteArray::fromHex(h); }
// The length of 2 takes just the two escape bytes. Every text frame and the key table's prefix
// must equal this.
const QByteArray kPrefix = QByteArray("\x1B\x1C", 2) + "& V1 ";
} // namespace

// Checks the key/value protocol's text and numbered frames byte for byte, the refusal of quoted
// texts that could end early, byte-to-text decoding, and the sizes and order of the key tables.
class TestKeyValueFrames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textFrames_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("do") << BuildDoKey("factory_default") << QByteArray("do \"factory_default\"");
        QTest::newRow("do arg") << BuildDoKeyArg("rfid_wr", "A1 B2") << QByteArray("do \"rfid_wr\" \"A1 B2\"");
        QTest::newRow("do pair") << BuildDoKeyPair("delete", "bitmaps", "LOGO.BMP")
                                 << QByteArray("do \"delete\" \"bitmaps\" \"LOGO.BMP\"");
        QTest::newRow("setval") << BuildSetVal("bt_name", "Shop-1") << QByteArray("setval \"bt_name\" \"Shop-1\"");
        // The lower flag lowercases only the value. The key is written as given.
        QTest::newRow("setval lower") << BuildSetVal("ppl", "TSC", true) << QByteArray("setval \"ppl\" \"tsc\"");
        QTest::newRow("setval empty value") << BuildSetVal("eth_ip", "") << QByteArray("setval \"eth_ip\" \"\"");
        QTest::newRow("getval") << BuildGetVal("ppl") << QByteArray("getval \"ppl\"");
        // Texts go out in the ANSI code page (1252 under the C locale): one byte per character.
        QTest::newRow("ansi") << BuildSetVal("bt_name", QString::fromUtf8("Caf\u00e9"))
                              << QByteArray("setval \"bt_name\" \"Caf\xE9\"");
    }
    void textFrames()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, body);
        // Every text frame is the prefix, then the body, then CRLF.
        QCOMPARE(frame, kPrefix + body + "\r\n");
    }

    // A double quote, CR, LF or NUL inside a quoted text would end it early and let the rest be read as another
    // command: such texts are refused with a reason, and no frame comes back.
    void quotedTextsThatWouldBreakOutAreRefused_data()
    {
        // Form picks the builder: 0 is setval, 1 is do with an argument, 2 is do with a pair, and
        // anything else is getval, which tests the key alone.
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        const QString injected = QStringLiteral("x\" \r\n\x1B\x1C& V1 do \"factory_default");
        QTest::newRow("setval quote") << 0 << "bt_name" << "a\"b";
        QTest::newRow("setval injection") << 0 << "bt_name" << injected;
        QTest::newRow("setval CR") << 0 << "bt_name" << "a\rb";
        QTest::newRow("setval LF") << 0 << "eth_ip" << "1.2.3.4\n";
        QTest::newRow("setval NUL") << 0 << "bt_pwd" << QString(QChar(0)) + "123";
        QTest::newRow("do arg") << 1 << "rfid_wr" << injected;
        QTest::newRow("do pair arg") << 2 << "download" << "a\"b";
        QTest::newRow("key with quote") << 3 << "ppl\" \"x" << "";
        QTest::newRow("key with LF") << 3 << "ppl\n" << "";
        // An empty key is refused as well.
        QTest::newRow("empty key") << 3 << "" << "";
    }
    void quotedTextsThatWouldBreakOutAreRefused()
    {
        QFETCH(int, form);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QString error;
        QByteArray frame;
        switch (form) {
        case 0: frame = BuildSetVal(key, text, false, &error); break;
        case 1: frame = BuildDoKeyArg(key, text, &error); break;
        case 2: frame = BuildDoKeyPair(key, "bitmaps", text, &error); break;
        default: frame = BuildGetVal(key, &error); break;
        }
        QVERIFY(frame.isEmpty());
        QVERIFY(!error.isEmpty());
        // The reason must fit on one line.
        QVERIFY2(!error.contains(u'\r') && !error.contains(u'\n'), qPrintable(error));
        // The same texts pass once the harmful characters are gone.
        QVERIFY(!BuildSetVal("bt_name", "a b 'c' ;\t").isEmpty());
    }

    void numberedFrames_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("expected");
        // Numbered frames are a text command line followed by a binary tail.
        const QByteArray setkey = kPrefix + "setkey\r\n";
        const QByteArray getkey = kPrefix + "getkey\r\n";
        // The printer's manual example: key 416, value 300, flag 1 -> 21 bytes ending 01 A0 01 02 2C 01.
        QTest::newRow("word 416=300") << BuildSetKeyWord(1, 416, 300) << setkey + hex("01A001022C01");
        QTest::newRow("byte, factory flag") << BuildSetKeyByte(0, 206, 2) << setkey + hex("00CE000102");
        QTest::newRow("getkey") << BuildGetKey(1, 208, 2) << getkey + hex("01D00002");
        // The text is padded with zero bytes up to N or cut down to N. The N given is 0 to 255.
        QTest::newRow("text padded") << BuildSetKeyText(1, 104, "Shop", 6)
                                     << setkey + hex("01680006") + "Shop" + hex("0000");
        QTest::newRow("text cut to N") << BuildSetKeyText(1, 105, "123456", 4) << setkey + hex("01690004") + "1234";
        QTest::newRow("text lower") << BuildSetKeyText(1, 104, "AbC", 3, true) << setkey + hex("01680003") + "abc";
        QTest::newRow("text N=0") << BuildSetKeyText(1, 104, "x", 0) << setkey + hex("01680000");
        QTest::newRow("text N=256 refused") << BuildSetKeyText(1, 104, "x", 256) << QByteArray();
        QTest::newRow("text N<0 refused") << BuildSetKeyText(1, 104, "x", -1) << QByteArray();
    }
    void numberedFrames()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, expected);
        // Compared as spaced hex, so a mismatch prints readable bytes.
        QCOMPARE(frame.toHex(' '), expected.toHex(' '));
    }

    void sizesOfNumberedFrames()
    {
        // The prefix is 7 bytes and "getkey\r\n" is 8, giving 15, plus a 4-byte tail gives 19. A
        // byte setkey adds a 5-byte tail (20), a word adds 6 (21), and a text adds 4 plus N.
        QCOMPARE(BuildGetKey(1, 1, 1).size(), 19);
        QCOMPARE(BuildSetKeyByte(1, 1, 1).size(), 20);
        QCOMPARE(BuildSetKeyWord(1, 416, 300).size(), 21);
        QCOMPARE(BuildSetKeyText(1, 104, "abcdefghijklmnop", 12).size(), 19 + 12);
    }

    void bytesToTextDropsNulsAndKeepsBytes()
    {
        // Index positions: o 0, NUL 1, n 2, NUL 3, NUL 4, the 0xE9 byte 5, x 6.
        const QByteArray answer("o\0n\0\0\xE9x", 7);
        QCOMPARE(BytesToText(answer), QString::fromLatin1("on\xE9x"));
        // The second argument is the start and the third the count. Bytes 2 to 5 give n and 0xE9
        // once the NULs are dropped.
        QCOMPARE(BytesToText(answer, 2, 4), QString::fromLatin1("n\xE9"));
        QCOMPARE(BytesToText(answer, 6, 100), QStringLiteral("x")); // range cut to the bytes
        // Start -3 with count 4 covers -3 to 0. Cut to the bytes, that leaves only index 0, so the
        // result is "o", not "on".
        QCOMPARE(BytesToText(answer, -3, 4), QStringLiteral("o"));
        QCOMPARE(BytesToText(QByteArray()), QString());
    }

    void keyTable()
    {
        const KeyTable &t = lu::comm::keyTable();
        // Keys are stored with their quotes. Action keys come first, and kActionKeyCount marks
        // where the value keys begin.
        QCOMPARE(t.keys.size(), 162);
        QCOMPARE(t.keys.first(), QByteArray("\"calibrate_sensor\""));
        QCOMPARE(t.keys.at(kActionKeyCount - 1), QByteArray("\"enter_ota\""));
        QCOMPARE(t.keys.at(kActionKeyCount), QByteArray("\"com_baud\""));
        QCOMPARE(t.keys.last(), QByteArray("\"stickers_times\""));
        QCOMPARE(QByteArray("\x22\x64\x70\x69\x22"), t.keys.at(t.keys.indexOf("\"dpi\"")));
        // Spelled as the printers spell them.
        for (const char *k : {"configguration_page", "letf_position", "mirron"})
            QVERIFY2(isKnownKey(QString::fromLatin1(k)), k);
        const QStringList names = keyNames();
        // All 162 names are distinct.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 162);
        QCOMPARE(t.prefix, kPrefix);
        // The key table's read verb ends in a space, while the numbered table's has none.
        QCOMPARE(t.readVerb, QByteArray("getkey "));
        const NumberedKeyTable &n = numberedKeyTable();
        QCOMPARE(n.readVerb, QByteArray("getkey"));
        QCOMPARE(n.actionKeys.size(), 13);
        QCOMPARE(n.actionKeys.last(), QByteArray("\"save_param_zone\""));
    }
};

QTEST_GUILESS_MAIN(TestKeyValueFrames)
#include "test_keyvalue_frames.moc"
