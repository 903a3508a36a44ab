// The running simulator over raw sockets and a pty: key/value frames, numbered keys, queries, the parameter
// block, main-window commands, print jobs, RFID, scanner, faults, reconnects and the model catalog.
#include "SimFixture.h"
#include "WireClient.h"

#include "sim/Checksums.h"
#include "sim/testing/SimulatorProcess.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace lu::sim;
using namespace lu::sim::test;

namespace {

bool isIn(const QJsonObject &r, const QString &kind) { return r["dir"] == "in" && r["kind"] == kind; }

} // namespace

// Each slot starts its own simulator process and client, so no test sees state left by another.
// m_catalog gives every start the same fixture model catalog.
class TestSimWire : public QObject {
    Q_OBJECT

    FixtureCatalog m_catalog;

    // Starts a simulator for the model with the fixture catalog and connects a client.
    bool open(SimulatorProcess &sim, WireClient &client, const QString &model, const QStringList &extra = {})
    {
        // On a failed start the process's error text is logged before returning false, so the
        // caller's QVERIFY failure has a cause beside it.
        if (!sim.start(model, QStringList{"--catalog", m_catalog.path()} + extra)) {
            qWarning("%s", qPrintable(sim.errorString()));
            return false;
        }
        return client.connectTo(sim.port());
    }

private Q_SLOTS:
    // Each row names the model and extra options, then the expected command language and ppl
    // value. It also gives the one-byte answer to the protocol request and the raw version bytes,
    // whose length sets how many bytes are read.
    void catalogProfiles_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QByteArray>("ppl");
        QTest::addColumn<int>("protocol"); // -1: the request is not answered
        QTest::addColumn<QByteArray>("version");
        QTest::newRow("TSPL, 4-byte version") << "Tess T1" << QStringList() << "TSPL" << QByteArray("tsc") << -1
                                              << QByteArray::fromHex("01000000");
        QTest::newRow("two protocols") << "Twin T2" << QStringList() << "TSPL" << QByteArray("tsc") << 1
                                       << QByteArray::fromHex("010000");
        // This model answers the protocol request with 4 only when --ppl selects zpl, so this row
        // checks options and catalog together.
        QTest::newRow("key/value printer") << "Gadget G1" << QStringList{"--ppl", "zpl"} << "ZPL" << QByteArray("zpl")
                                           << 4 << QByteArray::fromHex("010000");
        QTest::newRow("CPCL") << "Cobb C1" << QStringList() << "CPCL" << QByteArray("cpcl") << -1
                              << QByteArray::fromHex("010000");
        // --version 2.10.7 comes back as one byte per part: 02 0A 07.
        QTest::newRow("ZPL") << "Zed Z1" << QStringList{"--version", "2.10.7"} << "ZPL" << QByteArray("zpl") << -1
                             << QByteArray::fromHex("020A07");
        QTest::newRow("unknown model") << "Nobody N0" << QStringList() << "TSPL" << QByteArray("tsc") << -1
                                       << QByteArray::fromHex("010000");
        QTest::newRow("ppl by --set") << "Tess T1" << QStringList{"--set", "ppl=epl"} << "EPL" << QByteArray("epl")
                                      << -1 << QByteArray::fromHex("01000000");
        // Command-line options win over the catalog entry here: the language becomes EPL and the
        // protocol query is enabled, answered with 5.
        QTest::newRow("options override") << "Esko E1" << QStringList{"--lang", "EPL", "--protocol-query", "on"}
                                          << "EPL" << QByteArray("epl") << 5 << QByteArray::fromHex("010000");
    }

    void catalogProfiles()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, extra);
        QFETCH(int, protocol);
        QFETCH(QByteArray, version);
        SimulatorProcess sim;
        WireClient c;
        QVERIFY(open(sim, c, model, extra));
        QTEST(sim.state()["lang"].toString(), "lang");
        QTEST(c.getval("ppl"), "ppl");
        // ask reads exactly version.size() bytes, so a longer or shorter version answer shows up
        // in the comparison or in the next read.
        QCOMPARE(c.ask("ZZZGETVERSION\r\n", version.size()), version);
        c.send(QByteArray::fromHex("1B1B08"));
        if (protocol >= 0) {
            QCOMPARE(c.read(1), QByteArray(1, char(protocol)));
        } else {
            // A printer with one protocol ignores the request: the next answer is the dpi's.
            QCOMPARE(c.getval("dpi"), QByteArray("203"));
        }
    }

    void keyValueStore()
    {
        SimulatorProcess sim;
        WireClient c;
        QVERIFY(open(sim, c, "Gadget G1"));
        // Setting density first lets the factory default below show a visible change, from 12 back
        // to 8.
        c.send(kvFrame("setval \"density\" \"12\""));
        // Embedded quotes inside a quoted value must survive unescaped; the getval below expects
        // them back byte for byte.
        c.send(kvFrame("setval \"bt_name\" \"my \"best\" printer\""));
        QCOMPARE(c.getval("density"), QByteArray("12"));
        QCOMPARE(c.getval("bt_name"), QByteArray("my \"best\" printer"));
        QCOMPARE(sim.state()["values"].toObject()["density"].toString(), "12");
        const auto sets = sim.records("in", "setval");
        QCOMPARE(sets.size(), 2);
        QCOMPARE(sets[0]["key"].toString(), "density");
        QCOMPARE(sets[0]["value"].toString(), "12");
        // The record notes whether the key arrived in quotes.
        QVERIFY(sets[0]["key_quoted"].toBool());

        // An unknown key is answered empty and marked in the record.
        QCOMPARE(c.getval("no_such_key"), QByteArray());
        // toBool(true) makes a missing "known" field count as true, so the test fails unless the
        // record explicitly says false.
        QCOMPARE(sim.records("in", "getval").last()["known"].toBool(true), false);

        // ppl changes the printer's command language.
        c.send(kvFrame("setval \"ppl\" \"epl\""));
        QCOMPARE(c.getval("ppl"), QByteArray("epl"));
        // The ppl value drives the state's lang, so the store and the command language cannot
        // drift apart.
        QCOMPARE(sim.state()["lang"].toString(), "EPL");

        // The factory default restores the store.
        c.send(kvFrame("do \"factory_default\""));
        QCOMPARE(c.getval("density"), QByteArray("8"));
        QCOMPARE(c.getval("ppl"), QByteArray("tsc"));
        // Exactly one factory_default action is counted, even though the store was changed twice
        // before it.
        QCOMPARE(sim.state()["actions"].toObject()["factory_default"].toInt(), 1);
    }

    void numberedKeys()
    {
        SimulatorProcess sim;
        WireClient c;
        // --key preloads key 104 with three ASCII bytes followed by zeros; the reads below rely on
        // that content.
        QVERIFY(open(sim, c, "Tess T1", {"--key", "104=4142430000000000"}));
        // SetKeyWord for key 416, value 300, flag byte 1.
        const QByteArray setWord = numberedFrame(true, 1, 416, 2, QByteArray::fromHex("2C01"));
        // In the existing comment, 416 is 0x01A0 and 300 is 0x012C, so the value goes out
        // little-endian as 2C 01. The frame's last six bytes carry these numbers together with the
        // flag and the count.
        QCOMPARE(setWord.size(), 21);
        QVERIFY(setWord.endsWith(QByteArray::fromHex("01A001022C01")));
        c.send(setWord);
        QCOMPARE(c.ask(numberedFrame(false, 1, 416, 2), 2), QByteArray::fromHex("2C01"));
        // State shows stored key values as space-separated hex, the same form as value_hex in the
        // record.
        QCOMPARE(sim.state()["keys"].toObject()["416"].toString(), "2C 01");
        const QJsonObject rec = sim.records("in", "setkey").first();
        QCOMPARE(rec["flag"].toInt(), 1);
        QCOMPARE(rec["key_number"].toInt(), 416);
        QCOMPARE(rec["value_hex"].toString(), "2C 01");

        // Answers are cut or zero-padded to the count asked for; the flag byte is taken as sent.
        QCOMPARE(c.ask(numberedFrame(false, 7, 104, 2), 2), QByteArray("AB"));
        QCOMPARE(c.ask(numberedFrame(false, 7, 104, 12), 12), QByteArray("ABC").leftJustified(12, '\0'));
        QCOMPARE(sim.records("in", "getkey").last()["flag"].toInt(), 7);
        // An unknown key still answers the requested count, here one zero byte, so the reader
        // never hangs; the record marks it unknown.
        QCOMPARE(c.ask(numberedFrame(false, 1, 9999, 1), 1), QByteArray(1, '\0'));
        QCOMPARE(sim.records("in", "getkey").last()["known"].toBool(true), false);
    }

    void parameterBlock_data()
    {
        QTest::addColumn<QByteArray>("readRequest");
        QTest::addColumn<QByteArray>("writeHeader");
        // Both rows exercise the same block through two request forms; only the read request and
        // the write header differ.
        QTest::newRow("TSPL") << QByteArray("ZZZCR\n") << QByteArray("ZZZCW ");
        QTest::newRow("other") << QByteArray::fromHex("1262") << QByteArray::fromHex("1263");
    }

    void parameterBlock()
    {
        QFETCH(QByteArray, readRequest);
        QFETCH(QByteArray, writeHeader);
        SimulatorProcess sim;
        WireClient c;
        // --block-byte presets offset 57 to 3, checked below as proof that options reach the
        // block.
        QVERIFY(open(sim, c, "Tess T1", {"--block-byte", "57=3"}));
        const QByteArray block = c.ask(readRequest, 256);
        QCOMPARE(block.size(), 256);
        // Byte 0 must hold 0x78; a block whose first byte differs is rejected on write, as the
        // unmarked case shows.
        QCOMPARE(block[0], char(0x78));
        QCOMPARE(block[57], char(3));
        // The last two bytes hold a little-endian 16-bit sum of bytes 0 through 253.
        QCOMPARE(readLe16(block, 254), sum16(block, 0, 254));

        QByteArray changed = block;
        changed[12] = 42;
        // Editing one byte requires the checksum to be recomputed; without it the write is treated
        // as stale.
        putLe16(changed, 254, sum16(changed, 0, 254));
        c.send(writeHeader + changed);
        QCOMPARE(c.ask(readRequest, 256), changed);

        // A block with a stale checksum or without its mark is not stored.
        QByteArray stale = changed;
        // Offset 14 changes but the checksum still fits the old content, so this write must be
        // rejected.
        stale[14] = 7;
        c.send(writeHeader + stale);
        QByteArray unmarked = changed;
        unmarked[0] = 0;
        // This block has a correct checksum but lacks the 0x78 mark, isolating the mark check from
        // the checksum check.
        putLe16(unmarked, 254, sum16(unmarked, 0, 254));
        c.send(writeHeader + unmarked);
        QCOMPARE(c.ask(readRequest, 256), changed);
        const auto writes = sim.records("in", "block-write");
        QCOMPARE(writes.size(), 3);
        QVERIFY(writes[0]["accepted"].toBool());
        // Only the accepted write lists what changed, here offset 12 alone.
        QCOMPARE(writes[0]["changed_offsets"].toArray(), QJsonArray{12});
        QVERIFY(!writes[1]["accepted"].toBool(true));
        QVERIFY(!writes[2]["accepted"].toBool(true));
    }

    void informationQueries()
    {
        SimulatorProcess sim;
        WireClient c;
        QVERIFY(open(sim, c, "Twin T2",
                     {"--version", "1.2.3", "--journey", "10000", "--mileage", "1000", "--status-byte", "17=0x30",
                      "--produce-date", "20230401", "--set", "serial_no=SN42"}));
        // 1.2.3 is sent as three raw bytes 01 02 03 on this two-protocol model.
        QCOMPARE(c.ask("ZZZGETVERSION\r\n", 3), QByteArray::fromHex("010203"));
        // --journey 10000 is 0x2710, answered as four big-endian bytes.
        QCOMPARE(c.ask("ZZZGETJOURNEY\r\n", 4), QByteArray::fromHex("00002710"));
        QCOMPARE(c.getval("mileage"), QByteArray("1000"));
        // The key/value form of the same version pads the middle part to two digits: 1.2.3 becomes
        // 1.02.3.
        QCOMPARE(c.getval("version"), QByteArray("1.02.3"));
        QCOMPARE(c.getval("serial_no"), QByteArray("SN42"));
        const QByteArray status = c.ask(kvFrame("getval \"printer_status\""), 20);
        QCOMPARE(status.size(), 20);
        // --status-byte 17=0x30 places 0x30 at index 17 of the 20-byte status; index 18's value
        // comes from the simulator, not from an option.
        QCOMPARE(status[17], char(0x30));
        QCOMPARE(status[18], char(0x02));
        // The production date goes out as its eight characters, no end byte; the next answer follows directly.
        c.send(kvFrame("getval \"factory_produce_time\""));
        // The 12 bytes read are the 8 date characters followed directly by the four-byte
        // pack_length answer. An end byte after the date would shift everything by one.
        QCOMPARE(c.ask(kvFrame("getval \"pack_length\""), 12),
                 QByteArray("20230401") + QByteArray::fromHex("00100000"));
    }

    void mainWindowCommands()
    {
        SimulatorProcess sim;
        WireClient c;
        QVERIFY(open(sim, c, "Tess T1"));
        // Density is set to 3 first so the factory reset triggered later can be observed as the
        // value returning to 8.
        c.send(kvFrame("setval \"density\" \"3\""));
        c.send("ZZZLEARN\r\nSELFTEST\r\nZZZDENSITYTST\r\n");
        c.send(QByteArray::fromHex("1256") + QByteArray::fromHex("1B1B04") + QByteArray::fromHex("1D284102000002"));
        // The first three sends plus these three frames, ZZZDFUMODE and the last hex command make
        // eleven commands, matching the eleven counted actions below.
        c.send(kvFrame("do \"calibrate_sensor\"") + kvFrame("do \"configguration_page\"")
               + kvFrame("do \"tph_test_page\""));
        c.send("ZZZDFUMODE\r\n");
        c.send(QByteArray::fromHex("1B2152"));
        QCOMPARE(c.getval("density"), QByteArray("8")); // the factory reset restored it
        const QJsonObject actions = sim.state()["actions"].toObject();
        QCOMPARE(actions["learn"].toInt(), 1);
        QCOMPARE(actions["self-test"].toInt(), 2);
        QCOMPARE(actions["module-test"].toInt(), 3);
        QCOMPARE(actions["calibrate_sensor"].toInt(), 1);
        QCOMPARE(actions["configguration_page"].toInt(), 1);
        QCOMPARE(actions["tph_test_page"].toInt(), 1);
        QCOMPARE(actions["dfu-mode"].toInt(), 1);
        QCOMPARE(actions["factory-reset"].toInt(), 1);
        QVERIFY(sim.state()["update"].toObject()["dfu_mode"].toBool());
        // Zero raw frames means every command above was recognised rather than recorded as unknown
        // bytes.
        QCOMPARE(sim.state()["raw_frames"].toInt(), 0);
    }

    void answerFaults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QByteArray>("first");  // the bytes the first getval "ppl" brings, before the dpi's
        QTest::addColumn<QByteArray>("second"); // the second getval "ppl"
        const QByteArray ppl("tsc\0", 4);
        const QByteArray dpi("203\0", 4);
        // Each fault spec names the command, optionally the key and an @n occurrence, then the
        // effect with its argument. The expected bytes show each effect: with "none", the first
        // read holds only the dpi answer.
        QTest::newRow("no answer") << "getval:ppl=none" << dpi << dpi;
        // @2 limits the fault to the second getval of ppl, so the first answer arrives whole.
        QTest::newRow("only the second") << "getval:ppl@2=none" << ppl + dpi << dpi;
        QTest::newRow("short") << "getval:ppl=short:1" << QByteArray("t") + dpi << QByteArray("t") + dpi;
        // corrupt:0 changes byte 0 from 't' to 0x8B and leaves the rest, including the end byte,
        // intact.
        QTest::newRow("corrupt") << "getval:ppl=corrupt:0" << QByteArray("\x8Bsc\0", 4) + dpi
                                 << QByteArray("\x8Bsc\0", 4) + dpi;
        QTest::newRow("other key untouched") << "getval:dpi=short:2" << ppl + QByteArray("20")
                                             << ppl + QByteArray("20");
        // The setval fault leaves both getval rounds untouched; its three bytes appear only after
        // the setval sent below.
        QTest::newRow("answer where none is due") << "setval=garbage:3" << ppl + dpi << ppl + dpi;
    }

    void answerFaults()
    {
        QFETCH(QString, fault);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        SimulatorProcess sim;
        WireClient c;
        QVERIFY(open(sim, c, "Tess T1", {"--fault", fault}));
        // ask reads exactly first.size() bytes, so a missing, short or extra answer shifts the dpi
        // bytes and fails the comparison.
        QCOMPARE(c.ask(kvFrame("getval \"ppl\"") + kvFrame("getval \"dpi\""), static_cast<int>(first.size())), first);
        QCOMPARE(c.ask(kvFrame("getval \"ppl\"") + kvFrame("getval \"dpi\""), static_cast<int>(second.size())), second);
        if (fault.startsWith("setval")) {
            c.send(kvFrame("setval \"density\" \"1\""));
            QCOMPARE(c.read(3).size(), 3);
        }
        // Nothing may be left over once the expected bytes are read, ruling out extra or
        // duplicated answers.
        QVERIFY(c.pending().isEmpty());
    }

    void lateAnswersKeepTheirOrder()
    {
        SimulatorProcess sim;
        WireClient c;
        // late:300 holds back the parameter-block answer by 300 ms.
        QVERIFY(open(sim, c, "Tess T1", {"--fault", "block-read=late:300"}));
        QElapsedTimer clock;
        clock.start();
        // The dpi's answer waits behind the late block, as a printer answers in order.
        const QByteArray got = c.ask(QByteArray("ZZZCR\n") + kvFrame("getval \"dpi\""), 260);
        // The elapsed time confirms the delay really happened rather than only being recorded.
        QVERIFY(clock.elapsed() >= 300);
        QCOMPARE(got.size(), 260);
        QCOMPARE(got[0], char(0x78));
        QCOMPARE(got.mid(256), QByteArray("203\0", 4));
        // The delay is recorded on the outgoing record, not the incoming one.
        QCOMPARE(sim.records("out", "block-read").first()["delay_ms"].toInt(), 300);
    }

    void disconnectFault()
    {
        SimulatorProcess sim;
        WireClient c;
        QVERIFY(open(sim, c, "Tess T1", {"--fault", "getval:dpi=disconnect"}));
        c.send(kvFrame("getval \"dpi\""));
        // The disconnect fault closes the connection in place of the dpi answer.
        QVERIFY(c.waitClosed());
        // The printer stays reachable: the next connection works as before.
        WireClient again;
        QVERIFY(again.connectTo(sim.port()));
        QCOMPARE(again.getval("ppl"), QByteArray("tsc"));
        // Both connections are counted, showing the simulator accepted a new client after dropping
        // the first.
        QCOMPARE(sim.state()["connections"].toInt(), 2);
    }

    void reconnectsShareState()
    {
        SimulatorProcess sim;
        // An empty model name starts the simulator with the speed value 4 that the loop expects on
        // the first connection.
        QVERIFY(sim.start("", {"--catalog", m_catalog.path()}));
        for (int i = 0; i < 3; ++i) {
            WireClient c;
            QVERIFY(c.connectTo(sim.port()));
            // Each connection reads what the previous one wrote. The rounds read 4, 5, 6 and write
            // 5, 6, 7, so the store is shared across connections.
            QCOMPARE(c.getval("speed"), QByteArray::number(4 + i));
            c.send(kvFrame("setval \"speed\" \"" + QByteArray::number(5 + i) + "\""));
            c.close();
        }
        // The connection count is polled, not read once, so the state has time to reach 3 before
        // the check.
        QVERIFY(sim.waitForState([](const QJsonObject &s) { return s["connections"].toInt() == 3; }));
        // A socket transport is described as NET plus its address.
        QCOMPARE(sim.descriptor(), "NET," + sim.address());
        QCOMPARE(sim.portKind(), "NET");
    }

    void serialPty()
    {
        SimulatorProcess sim;
        QVERIFY2(sim.start("Cobb C1", {"--catalog", m_catalog.path()}, SimulatorProcess::Transport::Pty),
                 qPrintable(sim.errorString()));
        // With the pty transport the port kind is COM and the descriptor is the pty path itself.
        QCOMPARE(sim.portKind(), "COM");
        QCOMPARE(sim.descriptor(), sim.ptyPath());
        QFile map(sim.writePortMap(4));
        QVERIFY(map.open(QIODevice::ReadOnly));
        // The port map is an INI-style text with CRLF line ends that maps COM4 to the pty path.
        QCOMPARE(QString::fromLocal8Bit(map.readAll()), "[Ports]\r\nCOM4=" + sim.ptyPath() + "\r\n");
        QCOMPARE(SimulatorProcess::serialDescriptor(4, 115200), "COM4,BAUDRATE_115200");
        // Two rounds check that the pty still answers after the client side has closed and
        // reopened it.
        for (int round = 0; round < 2; ++round) { // the tool opens and closes the port for every function
            const int fd = ::open(qPrintable(sim.ptyPath()), O_RDWR | O_NOCTTY);
            QVERIFY(fd >= 0);
            termios t{};
            // cfmakeraw stops the terminal layer from echoing or translating bytes, so the frame
            // and the answer's zero byte pass unchanged.
            QCOMPARE(::tcgetattr(fd, &t), 0);
            ::cfmakeraw(&t);
            ::cfsetspeed(&t, B9600);
            QCOMPARE(::tcsetattr(fd, TCSANOW, &t), 0);
            const QByteArray frame = kvFrame("getval \"ppl\"");
            QCOMPARE(::write(fd, frame.constData(), frame.size()), ssize_t(frame.size()));
            QByteArray got;
            QDeadlineTimer deadline(3000);
            // Reads continue until five bytes, "cpcl" plus its zero, have arrived, or until three
            // seconds pass, polling every 50 ms so a silent port cannot block the test.
            while (got.size() < 5 && !deadline.hasExpired()) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 50) > 0) {
                    char buf[16];
                    const ssize_t n = ::read(fd, buf, sizeof buf);
                    if (n > 0)
                        got.append(buf, int(n));
                }
            }
            QCOMPARE(got, QByteArray("cpcl\0", 5));
            ::close(fd);
        }
    }

    void printJobs()
    {
        SimulatorProcess sim;
        WireClient c;
        QVERIFY(open(sim, c, "Tess T1"));
        // The TSPL job spans two sends and ends only at PRINT 1; its two TEXT lines must land in
        // the same job.
        c.send("CLS\r\nSIZE 30 mm,30 mm\r\nTEXT 10,10,\"0\",0,1,1,\"A\"\r\n");
        c.send("TEXT 10,64,\"0\",0,1,1,\"B\"\r\nPRINT 1\r\n");
        c.send("! 0 200 200 80 1\r\nTEXT 5 0 30 40 line\r\nPRINT\r\n");
        // ^LL262 sets the ZPL job's label length, read back as label_length below.
        c.send("^XA\r\n^LL262\r\n^LH0,0\r\n^FO0,10^CI14^A@N,24,24,E:SIMSUN.TTF^FDz^FS\r\n^XZ\r\n");
        c.send("N\r\nA10,10,0,1,2,2,N,\"e\"\r\nP1\r\n");
        // Jobs are parsed as bytes arrive, so the test waits for the count to reach 4 before
        // reading the records.
        QVERIFY(sim.waitForState([](const QJsonObject &s) { return s["jobs_count"].toInt() == 4; }));
        const auto jobs = sim.records("in", "job");
        QCOMPARE(jobs.size(), 4);
        QStringList langs;
        for (const auto &j : jobs) {
            langs << j["lang"].toString();
            QVERIFY(j["complete"].toBool());
        }
        // Each job is tagged with its own language, in arrival order, even though the printer's
        // configured language stays TSPL.
        QCOMPARE(langs, QStringList({"TSPL", "CPCL", "ZPL", "EPL"}));
        const QJsonArray tsplTexts = jobs[0]["texts"].toArray();
        QCOMPARE(tsplTexts.size(), 2);
        QCOMPARE(tsplTexts[1].toObject()["y"].toInt(), 64);
        QCOMPARE(jobs[2]["label_length"].toInt(), 262);
        // Fourteen characters of spaced hex cover exactly five bytes, here CLS followed by CR LF.
        QCOMPARE(jobs[0]["hex"].toString().left(14), "43 4C 53 0D 0A");
    }

    void plainTextJobEndsWhenQuiet()
    {
        SimulatorProcess sim;
        WireClient c;
        // With --job-idle-ms 50, a plain-text job has no end command and closes after 50 ms
        // without input.
        QVERIFY(open(sim, c, "Esko E1", {"--job-idle-ms", "50"}));
        c.send(QByteArray::fromHex("1B53") + "hello\nworld\n");
        QVERIFY(sim.waitForRecord([](const QJsonObject &r) { return isIn(r, "job"); }));
        const QJsonObject job = sim.records("in", "job").first();
        QCOMPARE(job["lang"].toString(), "ESC");
        // The lines are recorded without their newlines.
        QCOMPARE(job["lines"].toArray(), QJsonArray({"hello", "world"}));
        QCOMPARE(sim.state()["actions"].toObject()["print-first"].toInt(), 1);
    }

    void pendingJobRecordedAtExit()
    {
        SimulatorProcess sim;
        WireClient c;
        QVERIFY(open(sim, c, "Tess T1"));
        c.send("CLS\r\nSIZE 30 mm,30 mm\r\n");
        // A query in the middle of a job closes the two lines sent so far as an interrupted job.
        QCOMPARE(c.getval("dpi"), QByteArray("203")); // not a job line: the job so far is recorded as interrupted
        c.send("CLS\r\n");
        // The state is polled until the single CLS is held as a pending job, so it exists before
        // stop is called.
        QVERIFY(sim.waitForState([](const QJsonObject &s) { return s["pending_job_lines"].toInt() == 1; }));
        // Stopping the process records the pending job with end "exit".
        sim.stop();
        const auto jobs = sim.records("in", "job");
        QCOMPARE(jobs.size(), 2);
        QCOMPARE(jobs[0]["end"].toString(), "interrupted");
        QCOMPARE(jobs[0]["lines"].toArray().size(), 2);
        QVERIFY(!jobs[1]["complete"].toBool(true));
        QCOMPARE(jobs[1]["end"].toString(), "exit");
        // Neither job is complete, so jobs_count stays 0 while both are counted as incomplete.
        QCOMPARE(sim.state()["jobs_count"].toInt(), 0);
        QCOMPARE(sim.state()["incomplete_jobs"].toInt(), 2);
    }

    void unknownBytesAreRecorded()
    {
        SimulatorProcess sim;
        WireClient c;
        // --stall-ms 50 sets how long unrecognised bytes wait before being recorded as raw.
        QVERIFY(open(sim, c, "Tess T1", {"--stall-ms", "50"}));
        c.send(QByteArray::fromHex("00010203") + QByteArray::fromHex("1B1C2620"));
        // Waiting for the second group also ensures the first group has been recorded; the two
        // groups arrive as separate raw records.
        QVERIFY(sim.waitForRecord([](const QJsonObject &r) { return isIn(r, "raw") && r["hex"] == "1B 1C 26 20"; }));
        QCOMPARE(sim.records("in", "raw").first()["hex"].toString(), "00 01 02 03");
        c.send(kvFrame("frobnicate \"x\""));
        // A key/value frame with an unknown verb gets no answer and counts as a third raw frame;
        // the getval confirms it was processed.
        QCOMPARE(c.getval("ppl"), QByteArray("tsc"));
        QCOMPARE(sim.state()["raw_frames"].toInt(), 3);
    }

    void survivesGarbage()
    {
        SimulatorProcess sim;
        WireClient c;
        QVERIFY(open(sim, c, "Esko E1", {"--stall-ms", "50", "--job-idle-ms", "50"}));
        // A fixed seed makes the 64 KiB of random bytes the same on every run.
        QRandomGenerator rng(7);
        QByteArray junk(64 * 1024, '\0');
        for (char &b : junk)
            b = static_cast<char>(rng.bounded(256));
        c.send(junk);
        c.close();
        // The disconnect record shows the simulator finished with the junk before the new
        // connection is tried.
        QVERIFY(sim.waitForRecord([](const QJsonObject &r) { return r["kind"] == "disconnect"; }));
        WireClient again;
        QVERIFY(again.connectTo(sim.port()));
        // A working ppl answer after the junk shows the parser recovered and the state was not
        // damaged.
        QCOMPARE(again.getval("ppl"), QByteArray("esc"));
        QVERIFY(sim.isRunning());
    }

    void rfid()
    {
        SimulatorProcess sim;
        WireClient c;
        QVERIFY(open(sim, c, "Tess T1", {"--rfid-tag", "E28011700000020A1B2C3D4E"}));
        c.send(kvFrame("do \"rfid_print\"") + "CLS\r\n");
        // "r,h,2,1,4" reads four tag bytes as eight hex characters, taken from the start of the
        // tag given by --rfid-tag.
        QCOMPARE(c.ask(kvFrame("setval \"rfid_wr\" \"r,h,2,1,4\""), 8), QByteArray("E2801170"));
        // A write is answered "ok" with its zero byte twice.
        QCOMPARE(c.ask(kvFrame("setval \"rfid_wr\" \"w,h,2,1,AB12\""), 6), QByteArray("ok\0ok\0", 6));
        // The s form writes three bytes and echoes them in upper case.
        QCOMPARE(c.ask(kvFrame("setval \"rfid_wr\" \"s,h,2,1,3,cdef01\""), 6), QByteArray("CDEF01"));
        // Thirteen bytes is more than the 12-byte tag holds, so the read answers "error".
        QCOMPARE(c.ask(kvFrame("setval \"rfid_wr\" \"r,h,2,1,13\""), 5), QByteArray("error"));
        // The w write set the first two bytes to AB 12 and the s write overwrote three bytes with
        // CD EF 01. The fourth byte, 70, is left from the original tag.
        QCOMPARE(sim.state()["rfid"].toObject()["tag_hex"].toString(), "CD EF 01 70 00 00 02 0A 1B 2C 3D 4E");
        QCOMPARE(c.ask(kvFrame("setval \"rfid_power_level\" \"151\""), 3), QByteArray("NG\0", 3));
        // 151 is refused with NG and 150 is accepted, so the power level stops at 150; the
        // rejected value is not stored.
        QCOMPARE(c.ask(kvFrame("setval \"rfid_power_level\" \"150\""), 3), QByteArray("ok\0", 3));
        QCOMPARE(c.ask(kvFrame("setval \"rfid_rssi_level\" \"255\""), 3), QByteArray("ok\0", 3));
        QCOMPARE(c.getval("rfid_power_level"), QByteArray("150"));
        QCOMPARE(c.getval("rfid_rssi_level"), QByteArray("255"));

        SimulatorProcess none;
        WireClient n;
        // A second simulator with no tag answers NG to both reads and writes.
        QVERIFY(open(none, n, "Tess T1", {"--rfid-no-tag"}));
        QCOMPARE(n.ask(kvFrame("setval \"rfid_wr\" \"r,h,2,1,4\""), 3), QByteArray("NG\0", 3));
        QCOMPARE(n.ask(kvFrame("setval \"rfid_wr\" \"w,h,2,1,AB\""), 6), QByteArray("NG\0NG\0", 6));
    }

    void rfidCpclWaitsForPrint()
    {
        SimulatorProcess sim;
        WireClient c;
        QVERIFY(open(sim, c, "Cobb C1", {"--rfid-cpcl"}));
        c.send(kvFrame("do \"rfid_print\"") + kvFrame("setval \"rfid_wr\" \"w,h,2,1,0102\"")
               + kvFrame("setval \"rfid_wr\" \"r,h,2,1,2\""));
        // In CPCL mode the read answer is held until a CPCL label containing PRINT arrives, and it
        // returns the two bytes just written as hex.
        QCOMPARE(c.ask("! 0 200 200 240 1\r\nPRINT\r\n", 4), QByteArray("0102"));
    }

    void scanner()
    {
        SimulatorProcess sim;
        WireClient c;
        // The escaped \r\n in the option becomes a real CR LF in the scan text.
        QVERIFY(open(sim, c, "Tess T1", {"--scan", "A\\r\\nB"}));
        const QByteArray trigger = kvFrame("do \"scan_trigger\"");
        QCOMPARE(trigger.size(), 26);
        // The trigger is answered with the scan text and no end byte, four bytes in all.
        QCOMPARE(c.ask(trigger, 4), QByteArray("A\r\nB"));
        // No scan left: the trigger goes unanswered, so the next answer is the dpi's.
        QCOMPARE(c.ask(trigger + kvFrame("getval \"dpi\""), 4), QByteArray("203\0", 4));
    }

    void severalPrintersInOneProcess()
    {
        QProcess p;
        // Each --printer starts a separate printer section with its own model and listener; port 0
        // lets the system choose the port.
        p.start(SimulatorProcess::programPath(),
                {"--catalog", m_catalog.path(), "--printer", "--model", "Zed Z1", "--listen", "127.0.0.1:0",
                 "--printer", "--model", "Cobb C1", "--listen", "127.0.0.1:0"});
        QVERIFY(p.waitForStarted());
        QStringList lines;
        QDeadlineTimer deadline(10000);
        // Each printer prints one LISTEN line with its port on standard output. Lines are
        // collected for up to ten seconds until both have appeared.
        while (lines.size() < 2 && !deadline.hasExpired()) {
            if (p.canReadLine() || p.waitForReadyRead(100)) {
                while (p.canReadLine())
                    lines << QString::fromLatin1(p.readLine()).trimmed();
            }
        }
        QCOMPARE(lines.size(), 2);
        QByteArrayList answers;
        for (const QString &line : lines) {
            QVERIFY(line.startsWith("LISTEN 127.0.0.1:"));
            WireClient c;
            QVERIFY(c.connectTo(static_cast<quint16>(line.section(':', -1).toUInt())));
            answers << c.getval("ppl");
        }
        // The answers follow the order of the LISTEN lines, which here matches the order of the
        // --printer sections.
        QCOMPARE(answers, QByteArrayList({"zpl", "cpcl"}));
        p.terminate();
        QVERIFY(p.waitForFinished());
    }

    void badCommandLines()
    {
        // Three invalid command lines: a malformed listen address, a fault spec with an unknown
        // command, and a missing catalog folder.
        for (const QStringList &args : {QStringList{"--listen", "nonsense"}, QStringList{"--pty", "--fault", "x=none"},
                                        QStringList{"--pty", "--catalog", "/no/such/folder"}}) {
            QProcess p;
            p.start(SimulatorProcess::programPath(), args);
            QVERIFY(p.waitForFinished());
            // Each error exits with code 2, writes its message only to standard error, and prints
            // nothing on standard output, where LISTEN lines would go.
            QCOMPARE(p.exitCode(), 2);
            QVERIFY(!p.readAllStandardError().isEmpty());
            QVERIFY(p.readAllStandardOutput().isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestSimWire)
#include "test_sim_wire.moc"
