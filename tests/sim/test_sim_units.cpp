// The simulator's pure parts: checksums, frame splitting, key/value tokens, fault syntax, job decoding, help.
#include "sim/Checksums.h"
#include "sim/FaultSet.h"
#include "sim/FileStorage.h"
#include "sim/FrameReader.h"
#include "sim/JobAssembler.h"
#include "sim/KeyValueHandler.h"
#include "sim/Link.h"
#include "sim/Printer.h"
#include "sim/PrinterProfile.h"
#include "sim/SimOptions.h"
#include "sim/TransferHandler.h"

#include <QJsonArray>
#include <QtTest>

using namespace lu::sim;

namespace {
// Gives the same bytes as kvFrame in the transfer tests: the frame prefix, the body, then CR LF.
QByteArray kv(const QByteArray &body) { return QByteArray("\x1B\x1C& V1 ") + body + "\r\n"; }

// A connection without a socket: the test hands bytes in as the transport would and collects the answers.
class MemoryLink : public Link {
public:
    // Collects every answer the printer sends, in order, for the test to read.
    void send(const QByteArray &bytes) override { sent += bytes; }
    // A drop has no effect on the memory link.
    void drop() override {}
    QString describe() const override { return QStringLiteral("memory"); }
    // Hands bytes to whatever listens on received, as a transport would when they arrive.
    void feed(const QByteArray &bytes) { Q_EMIT received(bytes); }
    QByteArray sent;
};
} // namespace

class TestSimUnits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void crcVectors()
    {
        // The common CRC-32 and the update packets' variant whose register starts at 0.
        QCOMPARE(crc32Standard("abc"), 0x352441C2u);
        QCOMPARE(crc32UpdatePacket("abc"), 0x359A672Fu);
        // The common check string 123456789 confirms the standard variant.
        QCOMPARE(crc32Standard("123456789"), 0xCBF43926u);
    }

    void sum16Wraps()
    {
        // 300 x 255 = 76500, which wraps to 10964 in 16 bits.
        QCOMPARE(sum16(QByteArray(300, '\xFF')), quint16((300 * 255) & 0xFFFF));
        // The arguments are start and length, so bytes 1-3 give 2 + 3 + 4 = 9.
        QCOMPARE(sum16(QByteArray::fromHex("0102030405"), 1, 3), quint16(9));
    }

    void acknowledgementLayout()
    {
        QByteArray packet(1036, '\0');
        packet.replace(0, 8, QByteArray::fromHex("DDCCBBAA07000000"));
        const QByteArray ack = TransferHandler::acknowledgement(packet, 0);
        QCOMPARE(ack.size(), 12);
        QCOMPARE(ack.left(8), packet.left(8));
        QCOMPARE(readLe16(ack, 8), quint16(0));
        // 0xDD + 0xCC + 0xBB + 0xAA + 7 = 789, and the zero bytes add nothing.
        QCOMPARE(readLe16(ack, 10), quint16(0xDD + 0xCC + 0xBB + 0xAA + 7));
    }

    void frameSplitting_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("flush");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("length");
        using T = Frame::Type;
        // 15 prefix bytes, then flag 01, key A0 01, count 02 and the two value bytes: 21 in all.
        const QByteArray setKeyWord = kv("setkey").left(15) + QByteArray::fromHex("01A001022C01");
        // 7 prefix bytes + 12 body bytes + CR LF = 21, and the tail is left for the next frame.
        QTest::newRow("getval") << kv("getval \"ppl\"") + "tail" << false << int(T::KeyValueText) << 21;
        QTest::newRow("getval half") << kv("getval \"ppl\"").left(12) << false << int(T::NeedMore) << 0;
        // Flushing turns the incomplete 12 bytes into a Raw frame instead of waiting for more.
        QTest::newRow("getval half flushed") << kv("getval \"ppl\"").left(12) << true << int(T::Raw) << 12;
        QTest::newRow("setkey word") << setKeyWord + "x" << false << int(T::KeyValueNumbered) << 21;
        // getkey carries flag, key and count but no value: 15 + 4 = 19.
        QTest::newRow("getkey") << kv("getkey").left(15) + QByteArray::fromHex("01CE0001") << false
                                << int(T::KeyValueNumbered) << 19;
        // 20 bytes leave the second of the two counted value bytes missing.
        QTest::newRow("setkey waits for value") << setKeyWord.left(20) << false << int(T::NeedMore) << 0;
        QTest::newRow("protocol") << QByteArray::fromHex("1B1B08") << false << int(T::ProtocolRequest) << 3;
        QTest::newRow("factory reset") << QByteArray::fromHex("1B2152") << false << int(T::FactoryReset) << 3;
        QTest::newRow("block read") << QByteArray::fromHex("1262") << false << int(T::BlockReadShort) << 2;
        // Two command bytes plus 256 data bytes make 258.
        QTest::newRow("block write short") << QByteArray::fromHex("1263") + QByteArray(256, 'x') << false
                                           << int(T::BlockWriteShort) << 258;
        // 6 bytes of ZZZCW and a blank, then 256 data bytes, which count as data even though they
        // are newlines.
        QTest::newRow("block write text") << QByteArray("ZZZCW ") + QByteArray(256, '\n') << false
                                          << int(T::BlockWriteText) << 262;
        // 10 of the 256 data bytes are not enough, so the reader waits.
        QTest::newRow("block write text waits") << QByteArray("ZZZCW ") + QByteArray(10, 'x') << false
                                                << int(T::NeedMore) << 0;
        // ZZZCR is not a block command and ends at its newline like any other line.
        QTest::newRow("ZZZCR is a line") << QByteArray("ZZZCR\n") << false << int(T::TextLine) << 6;
        QTest::newRow("esc self-test") << QByteArray::fromHex("1D284102000002") << false << int(T::SelfTestEsc) << 7;
        QTest::newRow("update mode") << QByteArray::fromHex("1D7555AA") << false << int(T::UpdateMode) << 4;
        // The 4-byte mark plus 1032 bytes make the full 1036-byte packet.
        QTest::newRow("packet") << QByteArray::fromHex("DDCCBBAA") + QByteArray(1032, '\0') << false
                                << int(T::Packet) << 1036;
        // Only 104 of the 1036 bytes are present.
        QTest::newRow("packet waits") << QByteArray::fromHex("DDCCBBAA") + QByteArray(100, '\0') << false
                                      << int(T::NeedMore) << 0;
        // DD without the rest of the packet mark is read as ordinary text.
        QTest::newRow("DD text byte") << QByteArray::fromHex("DD41") + "\n" << false << int(T::TextLine) << 3;
        // The three control bytes come out as one Raw frame, leaving A and the newline.
        QTest::newRow("control run") << QByteArray::fromHex("000102") + "A\n" << false << int(T::Raw) << 3;
        // An unrecognised escape takes just the escape byte and the one after it.
        QTest::newRow("unknown esc") << QByteArray::fromHex("1B40") << false << int(T::EscSequence) << 2;
        QByteArray ota = kv("do \"ota\"");
        appendLe32(ota, 0);
        appendLe32(ota, 3);
        appendLe32(ota, crc32UpdatePacket("abc"));
        // 17-byte frame, 12 bytes of offset, size and CRC, then the 3 announced bytes: 32.
        QTest::newRow("ota packet") << ota + "abc" << false << int(T::UpdatePacket) << 32;
        QTest::newRow("ota packet waits") << ota + "ab" << false << int(T::NeedMore) << 0;
    }

    void frameSplitting()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, flush);
        QFETCH(int, type);
        QFETCH(int, length);
        // length is how many bytes the frame takes from the front of the buffer.
        const Frame f = FrameReader::next(bytes, flush);
        QCOMPARE(int(f.type), type);
        QCOMPARE(f.length, length);
    }

    void bigFramesInSmallChunksCostLittle()
    {
        // A 1 MiB update packet arriving 16 bytes at a time: every chunk is looked at in place, so the whole costs
        // about as much as the bytes themselves (it took about a second while every chunk copied the buffer).
        const ParsedCommandLine cmd = parseCommandLine({"--model", "Spruce S400", "--listen", "127.0.0.1:0", "--pack-length", "1048576"});
        QVERIFY2(cmd.error.isEmpty(), qPrintable(cmd.error));
        PrinterState state;
        const QString error = buildInitialState(cmd.printers.first(), LU_BIN_DIR, &state);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        Printer printer(cmd.printers.first(), state);
        auto *link = new MemoryLink;
        // Parented to the printer, so it is deleted along with it.
        link->setParent(&printer);
        printer.addLink(link);
        link->feed(QByteArray::fromHex("1D7555AA")); // update mode
        const QByteArray payload(FrameReader::kMaxUpdatePayload, 'x');
        QByteArray packet = kv("do \"ota\"");
        appendLe32(packet, 0);
        appendLe32(packet, quint32(payload.size()));
        appendLe32(packet, crc32UpdatePacket(payload));
        packet += payload;
        packet += kv("getval \"ppl\""); // a frame behind it is still read
        QElapsedTimer timer;
        timer.start();
        // The last chunk may be shorter than 16 bytes, since mid stops at the end.
        for (qsizetype at = 0; at < packet.size(); at += 16)
            link->feed(packet.mid(at, 16));
        const qint64 ms = timer.elapsed();
        // The first answer belongs to the update packet: the offset after it equals the payload
        // size, and byte 7 holds status 0.
        QCOMPARE(link->sent.left(3), QByteArray::fromHex("1B1C26"));
        QCOMPARE(readLe32(link->sent, 3), quint32(payload.size()));
        QCOMPARE(link->sent.at(7), '\0'); // taken
        // The getval behind the packet is answered last, with tsc and a NUL.
        QVERIFY2(link->sent.endsWith(QByteArray("tsc") + '\0'), qPrintable(toHex(link->sent.right(8))));
        QVERIFY2(ms < 400, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    }

    void frameReaderAlwaysProgresses()
    {
        // Whatever arrives, a flushed buffer always yields a frame of 1 to size bytes; an unflushed one may wait.
        QRandomGenerator rng(20240115);
        const QByteArray seeds[] = {QByteArray("\x1B\x1C& V1 "), QByteArray::fromHex("DDCCBBAA"),
                                    QByteArray("ZZZCW "), QByteArray::fromHex("1D28"), QByteArray::fromHex("12")};
        for (int round = 0; round < 2000; ++round) {
            // 0 to 7 bytes of a frame mark, so partial marks are tried too, followed by up to 39
            // random bytes.
            QByteArray buf = seeds[rng.bounded(5)].left(rng.bounded(8));
            const int extra = rng.bounded(40);
            for (int i = 0; i < extra; ++i)
                buf.append(static_cast<char>(rng.bounded(256)));
            // An empty buffer has no byte to yield, so it is skipped.
            if (buf.isEmpty())
                continue;
            const Frame flushed = FrameReader::next(buf, true);
            QVERIFY2(flushed.type != Frame::Type::NeedMore && flushed.length >= 1 && flushed.length <= buf.size(),
                     qPrintable(toHex(buf)));
            const Frame waiting = FrameReader::next(buf, false);
            QVERIFY(waiting.length >= 0 && waiting.length <= buf.size());
        }
    }

    void keyValueTokens_data()
    {
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<QList<bool>>("quoted");
        QTest::newRow("three quoted") << "\"download\" \"bitmaps\" \"E_logo.GRF\""
                                      << QStringList{"download", "bitmaps", "E_logo.GRF"}
                                      << QList<bool>{true, true, true};
        QTest::newRow("value with blanks") << "\"bt_name\" \"my printer\"" << QStringList{"bt_name", "my printer"}
                                           << QList<bool>{true, true};
        // A quote inside the value is kept as part of it.
        QTest::newRow("value with a quote") << "\"bt_name\" \"a\"b\"" << QStringList{"bt_name", "a\"b"}
                                            << QList<bool>{true, true};
        QTest::newRow("empty value") << "\"wlan_ssid\" \"\"" << QStringList{"wlan_ssid", ""} << QList<bool>{true, true};
        // Unquoted words come back with the quoted flag false.
        QTest::newRow("bare key") << "ppl" << QStringList{"ppl"} << QList<bool>{false};
        // An unclosed quote still gives the token, but it is flagged as unquoted.
        QTest::newRow("unclosed") << "\"ppl" << QStringList{"ppl"} << QList<bool>{false};
    }

    void keyValueTokens()
    {
        QFETCH(QString, rest);
        QFETCH(QStringList, tokens);
        QFETCH(QList<bool>, quoted);
        QList<bool> flags;
        QCOMPARE(KeyValueHandler::tokens(rest, &flags), tokens);
        QCOMPARE(flags, quoted);
    }

    void faultSyntax_data()
    {
        QTest::addColumn<QString>("faultText");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("selector");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<int>("arg");
        // Occurrence 0 stands for a fault written without @n, and arg is -1 when the action takes
        // none.
        QTest::newRow("getval none") << "getval:ppl=none" << true << "getval" << "ppl" << 0 << -1;
        QTest::newRow("late") << "block-read=late:800" << true << "block-read" << "" << 0 << 800;
        QTest::newRow("disconnect after 3") << "packet=disconnect:3" << true << "packet" << "" << 0 << 3;
        QTest::newRow("second packet status") << "packet@2=status:1" << true << "packet" << "" << 2 << 1;
        // Arguments may be given in hex.
        QTest::newRow("hex argument") << "ota-packet=status:0x05" << true << "ota-packet" << "" << 0 << 5;
        QTest::newRow("unknown kind") << "getvalue=none" << false << "" << "" << 0 << 0;
        QTest::newRow("unknown action") << "getval=explode" << false << "" << "" << 0 << 0;
        // late needs its millisecond argument.
        QTest::newRow("late without ms") << "getval=late" << false << "" << "" << 0 << 0;
        QTest::newRow("no action") << "getval" << false << "" << "" << 0 << 0;
        // Occurrences count from 1, so @0 is refused.
        QTest::newRow("bad occurrence") << "packet@0=none" << false << "" << "" << 0 << 0;
        QTest::newRow("negative") << "packet=short:-1" << false << "" << "" << 0 << 0;
    }

    void faultSyntax()
    {
        QFETCH(QString, faultText);
        QFETCH(bool, valid);
        QString error;
        const auto f = FaultSet::parse(faultText, &error);
        QCOMPARE(f.has_value(), valid);
        if (!valid) {
            // Every refusal comes with an error text.
            QVERIFY(!error.isEmpty());
            return;
        }
        // QTEST compares against the row's column of the same name.
        QTEST(f->kind, "kind");
        QTEST(f->selector, "selector");
        QTEST(f->occurrence, "occurrence");
        QTEST(f->arg, "arg");
    }

    void faultsOnAnswers()
    {
        FaultSet set;
        QString error;
        // These texts are known to parse, so the results are dereferenced directly.
        set.add(*FaultSet::parse(QStringLiteral("packet@2=status:1"), &error));
        set.add(*FaultSet::parse(QStringLiteral("block-read=checksum"), &error));
        set.add(*FaultSet::parse(QStringLiteral("getval:ppl=short:1"), &error));
        set.add(*FaultSet::parse(QStringLiteral("announce=disconnect:2"), &error));

        QByteArray packet(1036, '\0');
        packet.replace(0, 4, QByteArray::fromHex("DDCCBBAA"));
        // Builds a fresh acknowledgement each time and tells the fault where status and checksum
        // lie: a 2-byte status at 8 and the checksum at 10.
        auto ack = [&] {
            Answer a;
            a.set(TransferHandler::acknowledgement(packet, 0));
            a.statusOffset = 8;
            a.statusSize = 2;
            a.checksumOffset = 10;
            return a;
        };
        Answer first = ack();
        // packet@2 leaves the first matching answer alone and sets status 1 in the second.
        set.apply(set.match(QStringLiteral("packet"), {}), &first, 1);
        QCOMPARE(readLe16(first.bytes, 8), quint16(0));
        Answer second = ack();
        set.apply(set.match(QStringLiteral("packet"), {}), &second, 2);
        QCOMPARE(readLe16(second.bytes, 8), quint16(1));
        QCOMPARE(readLe16(second.bytes, 10), sum16(second.bytes, 0, 10)); // only the status is wrong

        Answer block;
        block.set(QByteArray(256, '\x01'));
        block.checksumOffset = 254;
        set.apply(set.match(QStringLiteral("block-read"), {}), &block, 3);
        // The checksum fault XORs the byte at checksumOffset with 0x5A.
        QCOMPARE(block.bytes[254], char(0x01 ^ 0x5A));

        Answer other;
        other.set("tsc");
        // The getval:ppl selector ignores a getval for dpi; for ppl, short:1 keeps one byte.
        set.apply(set.match(QStringLiteral("getval"), {QStringLiteral("dpi")}), &other, 4);
        QCOMPARE(other.bytes, QByteArray("tsc"));
        set.apply(set.match(QStringLiteral("getval"), {QStringLiteral("ppl")}), &other, 5);
        QCOMPARE(other.bytes, QByteArray("t"));

        // Each match counts, so announce=disconnect:2 marks only the second of three matching
        // announcements.
        QVERIFY(!set.match(QStringLiteral("announce"), {}).disconnectAfter);
        QVERIFY(set.match(QStringLiteral("announce"), {}).disconnectAfter);
        QVERIFY(!set.match(QStringLiteral("announce"), {}).disconnectAfter);
    }

    void jobDecoding()
    {
        JobAssembler jobs;
        // addLine returns nothing until a job's end line arrives, which here is PRINT 1.
        QVERIFY(!jobs.addLine("CLS\r\n", QStringLiteral("TSPL")));
        QVERIFY(!jobs.addLine("SIZE 30 mm,30 mm\r\n", QStringLiteral("TSPL")));
        QVERIFY(!jobs.addLine("TEXT 10,10,\"0\",0,1,1,\"A\"\r\n", QStringLiteral("TSPL")));
        // Quotes nested inside a TEXT string survive into the decoded text.
        QVERIFY(!jobs.addLine("TEXT 10,64,\"0\",0,1,1,\"say \"hi\"\"\r\n", QStringLiteral("TSPL")));
        const auto tspl = jobs.addLine("PRINT 1\r\n", QStringLiteral("TSPL"));
        QVERIFY(tspl);
        QCOMPARE(tspl->info["lang"].toString(), "TSPL");
        QCOMPARE(tspl->info["size"].toString(), "30 mm,30 mm");
        const QJsonArray texts = tspl->info["texts"].toArray();
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts[1].toObject()["y"].toInt(), 64);
        QCOMPARE(texts[1].toObject()["text"].toString(), "say \"hi\"");

        // A ZPL job whose label length runs straight into the first field.
        QVERIFY(!jobs.addLine("^XA\r\n", QStringLiteral("ESC")));
        QVERIFY(!jobs.addLine("^LL262^FO0,10^A@N,50,50,E:SIMSUN.TTF^FDone^FS\r\n", QStringLiteral("ESC")));
        const auto zpl = jobs.addLine("^XZ\r\n", QStringLiteral("ESC"));
        QVERIFY(zpl);
        QCOMPARE(zpl->info["lang"].toString(), "ZPL");
        QCOMPARE(zpl->info["label_length"].toInt(), 262);
        QCOMPARE(zpl->info["texts"].toArray()[0].toObject()["text"].toString(), "one");

        // EPL and, further on, CPCL jobs are recognised on a TSPL printer and end with P1 and
        // PRINT.
        QVERIFY(!jobs.addLine("N\r\n", QStringLiteral("TSPL")));
        QVERIFY(!jobs.addLine("A10,10,0,1,2,2,N,\"e\"\r\n", QStringLiteral("TSPL")));
        const auto epl = jobs.addLine("P1\r\n", QStringLiteral("TSPL"));
        QVERIFY(epl);
        QCOMPARE(epl->info["lang"].toString(), "EPL");
        QCOMPARE(epl->info["texts"].toArray()[0].toObject()["text"].toString(), "e");

        QVERIFY(!jobs.addLine("! 0 200 200 80 1\r\n", QStringLiteral("TSPL")));
        QVERIFY(!jobs.addLine("TEXT 5 0 30 40 hello world\r\n", QStringLiteral("TSPL")));
        const auto cpcl = jobs.addLine("PRINT\r\n", QStringLiteral("TSPL"));
        QVERIFY(cpcl);
        QCOMPARE(cpcl->info["texts"].toArray()[0].toObject()["text"].toString(), "hello world");

        // Plain text of an ESC printer has no end mark: it is complete when flushed.
        QVERIFY(!jobs.addLine("hello\n", QStringLiteral("ESC")));
        // flush ends whatever is buffered as a job.
        const auto esc = jobs.flush(QStringLiteral("idle"));
        QVERIFY(esc);
        QCOMPARE(esc->info["lang"].toString(), "ESC");
        QVERIFY(esc->info["complete"].toBool());
        // An unfinished TSPL job is reported as incomplete.
        QVERIFY(!jobs.addLine("CLS\r\n", QStringLiteral("TSPL")));
        QVERIFY(!jobs.flush(QStringLiteral("interrupted"))->info["complete"].toBool());
    }

    void grfHeader()
    {
        // One pixel wide, nine rows high: row length 1, two bands, 4 + 1 x 8 x 2 bytes.
        QByteArray grf = QByteArray::fromHex("01000200") + QByteArray(16, '\0');
        // 4 header bytes + 16 data bytes = 20 meet the expected size, and one byte less does not.
        QJsonObject g = FileStorage::describeGrf(grf);
        QCOMPARE(g["row_bytes"].toInt(), 1);
        QCOMPARE(g["bands"].toInt(), 2);
        QVERIFY(g["size_ok"].toBool());
        grf.chop(1);
        QVERIFY(!FileStorage::describeGrf(grf)["size_ok"].toBool());
    }

    void storageCapacity()
    {
        FileStorage s(QStringLiteral("flash"), QStringLiteral("E_"), 100);
        // With capacity 100, 60 bytes fit, but 41 more would make 101.
        QVERIFY(s.store({QStringLiteral("bitmaps"), QStringLiteral("E_a"), QByteArray(60, 'a'), 60}));
        QVERIFY(!s.store({QStringLiteral("bitmaps"), QStringLiteral("E_b"), QByteArray(41, 'b'), 41}));
        // Replacing a file frees its old room first.
        QVERIFY(s.store({QStringLiteral("bitmaps"), QStringLiteral("E_a"), QByteArray(100, 'a'), 100}));
        // 100 bytes in a capacity of 100 leave exactly 0.
        QCOMPARE(s.remaining(), qint64(0));
        QVERIFY(s.remove(QStringLiteral("bitmaps"), QStringLiteral("E_a")));
        QCOMPARE(s.used(), qint64(0));
    }

    void helpNamesEveryOption()
    {
        const QString help = helpText();
        // Every option name and every fault kind listed by kindsHelp must appear in the help text.
        for (const QString &name : optionNames())
            QVERIFY2(help.contains(name), qPrintable(name));
        for (const QString &kind : FaultSet::kindsHelp().split(QStringLiteral(", ")))
            QVERIFY2(help.contains(kind), qPrintable(kind));
    }

    void commandLineGroups()
    {
        // A --catalog given before the first --printer applies to both printer groups.
        const ParsedCommandLine two = parseCommandLine(
            {"--catalog", "/x", "--printer", "--model", "A", "--listen", "127.0.0.1:0", "--printer", "--pty",
             "--version", "1.2.3.4"});
        QVERIFY2(two.error.isEmpty(), qPrintable(two.error));
        QCOMPARE(two.printers.size(), 2);
        QCOMPARE(two.printers[0].catalogDir, "/x");
        QCOMPARE(two.printers[1].catalogDir, "/x");
        QCOMPARE(*two.printers[1].version, QByteArray::fromHex("01020304"));
        QVERIFY(!parseCommandLine({"--model", "A"}).error.isEmpty()); // no transport
        // A two-part version is refused, as are an invalid fault and an option missing its value.
        QVERIFY(!parseCommandLine({"--pty", "--version", "1.2"}).error.isEmpty());
        QVERIFY(!parseCommandLine({"--pty", "--fault", "getval=explode"}).error.isEmpty());
        QVERIFY(!parseCommandLine({"--pty", "--dpi"}).error.isEmpty());
        // unescape turns \r and \n into CR and LF, and \x41 into A.
        QCOMPARE(unescape(QStringLiteral("A\\r\\nB\\x41")), QByteArray("A\r\nBA"));
    }
};

QTEST_GUILESS_MAIN(TestSimUnits)
#include "test_sim_units.moc"
