// labelutility-cli end to end: every printer command against the simulator, checked by the bytes the simulator
// received; the printer list commands on a temporary program folder; usage errors, port failures, questions.
#include "sim/testing/SimulatorProcess.h"
#include "tests/cli/CliProcess.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QSysInfo>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>

using lu::sim::SimulatorProcess;
using lu::test::CliProcess;
using lu::test::CliResult;
using lu::test::hexOf;
using lu::test::kvFrame;
using lu::test::numberedFrame;
using lu::test::describe;

namespace {
// Converts expected frames to the same spaced, upper-case hex text the simulator records, so the
// two lists compare directly.
QStringList hexList(const QList<QByteArray> &frames)
{
    QStringList out;
    for (const QByteArray &f : frames)
        out << hexOf(f);
    return out;
}

// A port on the loopback that nobody listens on.
quint16 closedPort()
{
    // Port 0 lets the system choose a free port. Closing the server right away leaves a port that
    // was free a moment ago and now has no listener, so a connection to it is refused.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// Only bytes 0, 10 and 254 are set; all other bytes are zero.
QByteArray block(uint8_t first)
{
    QByteArray b(256, '\0');
    b[0] = char(first);
    b[10] = 0x33;
    b[254] = 0x11; // a stale checksum: the tool makes it anew
    return b;
}

// The checksum is the unsigned sum of bytes 0 to 253, stored low byte first in bytes 254 and 255.
// For block(0x78), 0x78 + 0x33 = 0xAB, so byte 254 becomes AB and byte 255 becomes 00.
QByteArray withChecksum(QByteArray b)
{
    uint32_t sum = 0;
    for (int i = 0; i < 254; ++i)
        sum += uint8_t(b[i]);
    b[254] = char(sum & 0xFF);
    b[255] = char((sum >> 8) & 0xFF);
    return b;
}

const QByteArray kSelfTest("SELFTEST\r\n");
// The length is given explicitly so the frame is exactly these three bytes. The rows for
// two-language models expect it as the first frame.
const QByteArray kProtocolRequest("\x1B\x1B\x08", 3);
} // namespace

class TestCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Columns: the simulator's model and extra start arguments, the CLI arguments after --model
    // and --port, the frames the simulator must record in order, and the expected start of stdout
    // (empty means stdout is not checked).
    void commandSendsItsFrames_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QStringList>("cliArgs");
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<QString>("output");

        const QString spruce = QStringLiteral("Spruce S400");
        // Spruce models are TSPL by the lists: no byte goes out for the protocol detection.
        QTest::newRow("config-page") << spruce << QStringList() << QStringList{"config-page"}
                                     << QList<QByteArray>{kSelfTest} << "The command has been sent.";
        QTest::newRow("learn") << spruce << QStringList() << QStringList{"learn"}
                               << QList<QByteArray>{"ZZZLEARN\r\n"} << "";
        QTest::newRow("module-test") << "Spruce S300" << QStringList() << QStringList{"module-test"}
                                     << QList<QByteArray>{"ZZZDENSITYTST\r\n"} << "";
        // The same command on a Pine model sends a two-byte frame instead of a text command.
        QTest::newRow("module-test ESC") << "Pine P200" << QStringList() << QStringList{"module-test"}
                                         << QList<QByteArray>{QByteArray("\x12\x56", 2)} << "";
        // --yes is accepted before the command here and after it in factory-reset.
        QTest::newRow("front-learn") << spruce << QStringList() << QStringList{"--yes", "front-learn"}
                                     << QList<QByteArray>{kvFrame("getval \"front_ad\"")} << "";
        QTest::newRow("factory-reset") << spruce << QStringList() << QStringList{"factory-reset", "--yes"}
                                       << QList<QByteArray>{kvFrame("do \"factory_default\"")} << "";
        QTest::newRow("sensor-image") << spruce << QStringList() << QStringList{"sensor-image"}
                                      << QList<QByteArray>{kvFrame("do \"graph_sensor\"")} << "";
        // A printer with two command languages is asked first, and the function follows its answer.
        QTest::newRow("config-page asks") << "Aspen A300" << QStringList() << QStringList{"config-page"}
                                          << QList<QByteArray>{kProtocolRequest, kSelfTest} << "";
        // The simulator answers CPCL, and the CLI prints the language number and name.
        QTest::newRow("protocol asked") << "Aspen A300" << QStringList{"--lang", "CPCL"} << QStringList{"protocol"}
                                        << QList<QByteArray>{kProtocolRequest} << "3 CPCL";
        // On this model the language is read with getval "ppl" instead of the protocol request,
        // and the simulator's epl gives "5 EPL".
        QTest::newRow("protocol by ppl") << "Juniper J300" << QStringList{"--ppl", "epl"} << QStringList{"protocol"}
                                         << QList<QByteArray>{kvFrame("getval \"ppl\"")} << "5 EPL";
        // The lists alone decide the language here, so no frame reaches the simulator.
        QTest::newRow("protocol by lists") << "Oak O600" << QStringList() << QStringList{"protocol"}
                                           << QList<QByteArray>{} << "3 CPCL";
        QTest::newRow("version") << spruce << QStringList{"--version", "1.2.3"} << QStringList{"version"}
                                 << QList<QByteArray>{"ZZZGETVERSION\r\n"} << "1.2.3";
        QTest::newRow("test") << spruce << QStringList() << QStringList{"test"} << QList<QByteArray>{}
                              << "Connection succeeded.";
        QTest::newRow("do") << spruce << QStringList() << QStringList{"do", "calibrate_sensor"}
                            << QList<QByteArray>{kvFrame("do \"calibrate_sensor\"")} << "";
        // Each argument after the key is added in its own quotes.
        QTest::newRow("do with argument") << spruce << QStringList() << QStringList{"do", "print_test", "2"}
                                          << QList<QByteArray>{kvFrame("do \"print_test\" \"2\"")} << "";
        QTest::newRow("getval") << spruce << QStringList{"--set", "density=8"} << QStringList{"getval", "density"}
                                << QList<QByteArray>{kvFrame("getval \"density\"")} << "8";
        QTest::newRow("setval") << spruce << QStringList() << QStringList{"setval", "autoform_switch", "on"}
                                << QList<QByteArray>{kvFrame("setval \"autoform_switch\" \"on\"")} << "";
        // --key 416=2C01 preloads two bytes at key 416, and getkey prints them as spaced hex.
        QTest::newRow("getkey") << spruce << QStringList{"--key", "416=2C01"} << QStringList{"getkey", "416", "2"}
                                << QList<QByteArray>{numberedFrame("getkey", 1, 416, 2)} << "2C 01";
        // 0x1A0 is key 416. --word 300 = 0x012C goes low byte first as 2C 01 with n 2 and flag 1.
        QTest::newRow("setkey word") << spruce << QStringList()
                                     << QStringList{"setkey", "0x1A0", "--word", "300", "--flag", "1"}
                                     << QList<QByteArray>{numberedFrame("setkey", 1, 416, 2, "\x2C\x01")} << "";
        // --byte gives n 1. Without --flag the frame still carries flag 1.
        QTest::newRow("setkey byte") << spruce << QStringList() << QStringList{"setkey", "202", "--byte", "7"}
                                     << QList<QByteArray>{numberedFrame("setkey", 1, 202, 1, "\x07")} << "";
        // --text AB with --len 4 is padded with two zero bytes up to four, and --flag 0 is sent as
        // given.
        QTest::newRow("setkey text") << spruce << QStringList()
                                     << QStringList{"setkey", "400", "--text", "AB", "--len", "4", "--flag", "0"}
                                     << QList<QByteArray>{numberedFrame("setkey", 0, 400, 4, QByteArray("AB\0\0", 4))}
                                     << "";
        // Hex may be split over arguments, spaced, mixed case and 0x-prefixed. The three arguments
        // together must give exactly the version frame. --read 3 reads three answer bytes: version
        // 2.5.1 comes back as 02 05 01.
        QTest::newRow("send hex") << spruce << QStringList{"--version", "2.5.1"}
                                  << QStringList{"send", "5A5A5A", "0x47 45", "54 56 45 52 53 49 4f 4E 0D 0A", "--read", "3"}
                                  << QList<QByteArray>{"ZZZGETVERSION\r\n"} << "02 05 01";
        // \x takes two hex digits of either case, so \x1b and \xFF each become one byte.
        QTest::newRow("send text, hex escapes") << spruce << QStringList() << QStringList{"send", "--text", "A\\x1b\\xFFz"}
                                                << QList<QByteArray>{QByteArray("A\x1B\xFFz")} << "";
        QTest::newRow("send text") << spruce << QStringList() << QStringList{"send", "--text", "ZZZLEARN\\r\\n"}
                                   << QList<QByteArray>{"ZZZLEARN\r\n"} << "";
        // --block-byte 3=170 sets block byte 3 to 0xAA, so the printed block starts 78 00 00 AA
        // 00.
        QTest::newRow("block read") << spruce << QStringList{"--block-byte", "3=170"} << QStringList{"block", "read"}
                                    << QList<QByteArray>{"ZZZCR\n"} << "78 00 00 AA 00";
        QTest::newRow("block read ESC") << "Pine P200" << QStringList() << QStringList{"block", "read"}
                                        << QList<QByteArray>{QByteArray("\x12\x62", 2)} << "78 00";
    }
    // Each row starts its own simulator and CLI, so records from one row never reach another.
    void commandSendsItsFrames()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, simArgs);
        QFETCH(QStringList, cliArgs);
        QFETCH(QList<QByteArray>, frames);
        QFETCH(QString, output);
        CliProcess cli;
        SimulatorProcess sim;
        QVERIFY2(sim.start(model, simArgs), qPrintable(sim.errorString()));
        const CliResult r = cli.run(QStringList{"--model", model, "--port", sim.descriptor()} + cliArgs);
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        QVERIFY2(r.err.isEmpty(), qPrintable(describe(r)));
        if (!output.isEmpty())
            QVERIFY2(r.out.startsWith(output), qPrintable(describe(r)));
        // Frames without an answer may still be on their way into the record.
        const QStringList expected = hexList(frames);
        // Waits up to 2 s until the record holds at least the expected number of frames. The
        // equality check then also catches extra or reordered frames recorded so far.
        sim.waitForRecord([&](const QJsonObject &) { return sim.receivedHex().size() >= expected.size(); }, 2000);
        QCOMPARE(sim.receivedHex(), expected);
        QVERIFY(cli.printerList().isEmpty()); // --model/--port leaves the list alone
    }

    // The same block is written twice, once as raw 256 bytes and once as the spaced hex text that
    // block read prints. Each run must add one "ZZZCW " frame carrying the recomputed checksum. At
    // the end the simulator's stored block must hold the fresh checksum.
    void blockWriteSendsFileWithFreshChecksum()
    {
        CliProcess cli;
        SimulatorProcess sim;
        QVERIFY2(sim.start("Spruce S400"), qPrintable(sim.errorString()));
        const QByteArray bytes = block(0x78);
        cli.folder().writeFile("block.bin", bytes);
        // The hexadecimal text that block read prints is taken as well.
        cli.folder().writeFile("block.txt", hexOf(bytes).toLatin1());
        const QString frame = hexOf("ZZZCW " + withChecksum(bytes));
        QStringList expected;
        for (const QString &file : {cli.folder().path() + "block.bin", cli.folder().path() + "block.txt"}) {
            const CliResult r = cli.run({"--model", "Spruce S400", "--port", sim.descriptor(), "block", "write", file});
            QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
            expected << frame;
            sim.waitForRecord([&](const QJsonObject &) { return sim.receivedHex().size() >= expected.size(); });
            QCOMPARE(sim.receivedHex(), expected);
        }
        QVERIFY(sim.waitForState(
            [&](const QJsonObject &st) { return st.value("block_hex").toString() == hexOf(withChecksum(bytes)); }));
    }

    void blockWriteRefusesFilesThatHoldNoBlock_data()
    {
        // Refused contents: a wrong first byte, one byte short of 256, hex text of only ten bytes,
        // and text that is not hex.
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("first byte not 78") << block(0x00);
        QTest::newRow("255 bytes") << block(0x78).left(255);
        QTest::newRow("hex text of 10 bytes") << QByteArray("78 00 00 00 00 00 00 00 00 00");
        QTest::newRow("not hex") << QByteArray("hello");
    }
    void blockWriteRefusesFilesThatHoldNoBlock()
    {
        QFETCH(QByteArray, content);
        CliProcess cli;
        SimulatorProcess sim;
        QVERIFY2(sim.start("Spruce S400"), qPrintable(sim.errorString()));
        cli.folder().writeFile("block.bin", content);
        const CliResult r = cli.run(
            {"--model", "Spruce S400", "--port", sim.descriptor(), "block", "write", cli.folder().path() + "block.bin"});
        QVERIFY2(r.exitCode == 1, qPrintable(describe(r)));
        QVERIFY2(r.err.contains("holds no parameter block"), qPrintable(describe(r)));
        // There is no connect note because the file is checked before any port is opened.
        QVERIFY(sim.records("note", "connect").isEmpty()); // the printer was never contacted
    }

    // Answers that are not what was asked for end with status 1, not with a half result taken for success.
    void badAnswersFail_data()
    {
        // The --fault arguments make the simulator misbehave. short:1 returns 1 of 2 bytes, none
        // returns nothing, and checksum spoils the block. In the last row no fault is set, but
        // nothing answers the lone 00, so reading 4 bytes fails.
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QStringList>("cliArgs");
        QTest::addColumn<QString>("error");
        QTest::newRow("getkey short") << QStringList{"--key", "416=2C01", "--fault", "getkey=short:1"}
                                      << QStringList{"getkey", "416", "2"} << "Failed to read data (1 of 2 bytes)";
        QTest::newRow("getkey none") << QStringList{"--fault", "getkey=none"} << QStringList{"getkey", "416", "2"}
                                     << "Failed to read data:";
        QTest::newRow("block checksum") << QStringList{"--fault", "block-read=checksum"}
                                        << QStringList{"block", "read"} << "Checksum error.";
        QTest::newRow("version none") << QStringList{"--fault", "version=none"} << QStringList{"version"}
                                      << "Failed to read data:";
        QTest::newRow("send without answer") << QStringList() << QStringList{"send", "00", "--read", "4"}
                                             << "Failed to read data:";
    }
    void badAnswersFail()
    {
        QFETCH(QStringList, simArgs);
        QFETCH(QStringList, cliArgs);
        QFETCH(QString, error);
        CliProcess cli;
        SimulatorProcess sim;
        QVERIFY2(sim.start("Spruce S400", simArgs), qPrintable(sim.errorString()));
        const CliResult r = cli.run(QStringList{"--model", "Spruce S400", "--port", sim.descriptor()} + cliArgs);
        QVERIFY2(r.exitCode == 1, qPrintable(describe(r)));
        QVERIFY2(r.err.contains(error), qPrintable(describe(r)));
    }

    // Nothing goes to the printer when the command is refused before: a question nobody can answer, a function
    // the model does not have, a key that would break out of its quotes.
    void refusedCommandsSendNothing_data()
    {
        // An empty expected error in the quote rows matches any text, so for them only a non-empty
        // stderr is required.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("cliArgs");
        QTest::addColumn<QString>("error");
        QTest::newRow("factory-reset without --yes") << "Spruce S400" << QStringList{"factory-reset"} << "--yes";
        QTest::newRow("front-learn without --yes") << "Spruce S400" << QStringList{"front-learn"} << "--yes";
        QTest::newRow("module-test not offered") << "Spruce S400" << QStringList{"module-test"} << "no module-test";
        QTest::newRow("quote in key") << "Spruce S400" << QStringList{"getval", "a\"b"} << "";
        QTest::newRow("empty getval key, as do") << "Spruce S400" << QStringList{"getval", ""} << "No key was given";
        QTest::newRow("empty do key") << "Spruce S400" << QStringList{"do", ""} << "No key was given";
        QTest::newRow("quote in value") << "Spruce S400" << QStringList{"setval", "k", "v\" do \"factory_default"} << "";
    }
    void refusedCommandsSendNothing()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, cliArgs);
        QFETCH(QString, error);
        CliProcess cli;
        SimulatorProcess sim;
        QVERIFY2(sim.start(model), qPrintable(sim.errorString()));
        const CliResult r = cli.run(QStringList{"--model", model, "--port", sim.descriptor()} + cliArgs);
        QVERIFY2(r.exitCode == 1, qPrintable(describe(r)));
        QVERIFY2(!r.err.isEmpty() && r.err.contains(error), qPrintable(describe(r)));
        // The record stays empty because every refusal happens before a frame is sent.
        QCOMPARE(sim.receivedHex(), QStringList());
    }

    void unknownProtocolAnswerFails()
    {
        CliProcess cli;
        SimulatorProcess sim;
        // Status 7 is not a known language: the number still reaches stdout as "7 unknown", yet
        // the exit code is 1.
        QVERIFY2(sim.start("Aspen A300", {"--fault", "protocol=status:7"}), qPrintable(sim.errorString()));
        const CliResult r = cli.run({"--model", "Aspen A300", "--port", sim.descriptor(), "protocol"});
        QVERIFY2(r.exitCode == 1, qPrintable(describe(r)));
        QVERIFY2(r.out.startsWith("7 unknown"), qPrintable(describe(r)));
        QVERIFY2(r.err.contains("no known command language"), qPrintable(describe(r)));
    }

    void answerOnPipeIsNoAnswer()
    {
        // Without a terminal, an answer waiting on stdin is not taken: only --yes or a terminal answer.
        CliProcess cli;
        SimulatorProcess sim;
        QVERIFY2(sim.start("Spruce S400"), qPrintable(sim.errorString()));
        // "y\n" is written to the piped stdin. Exit 1 and the absence of a "do" record show it was
        // not taken as an answer.
        const CliResult r = cli.run({"--model", "Spruce S400", "--port", sim.descriptor(), "factory-reset"}, "y\n");
        QCOMPARE(r.exitCode, 1);
        QVERIFY(sim.records("in", "do").isEmpty());
    }

    void portFailures_data()
    {
        // Every printer command is run against listed printer 0, whose address is a closed
        // loopback port. The expected error is the text with code -5, then the reason on the next
        // line.
        QTest::addColumn<QStringList>("cliArgs");
        QTest::addColumn<QString>("error");
        // Each command gets the extra arguments it needs to pass argument checks and reach the
        // port open.
        for (const char *command : {"test", "protocol", "version", "config-page", "getval", "setkey", "send", "block"}) {
            QStringList args{QString::fromLatin1(command)};
            if (args[0] == "getval") args << "ppl";
            if (args[0] == "setkey") args << "416" << "--byte" << "1";
            if (args[0] == "send") args << "00";
            if (args[0] == "block") args << "read";
            // The specified text and code, and the reason on the next line.
            QTest::newRow(command) << args << "Failed to open the port:-5\nConnection refused: the address answers";
        }
        QTest::newRow("in Japanese") << QStringList{"--lang", "JP", "test"}
                                     << "ポートを開けませんでした:-5\n接続が拒否されました。";
        // --lang=1041 selects Japanese by code, giving the same texts as --lang JP.
        QTest::newRow("language by code") << QStringList{"--lang=1041", "test"} << "ポートを開けませんでした:-5\n接続が拒否";
    }
    void portFailures()
    {
        QFETCH(QStringList, cliArgs);
        QFETCH(QString, error);
        CliProcess cli;
        // Printer 0 is used by default, since no --printer or --model is given.
        cli.setPrinterList("Spruce S400|NET|NET,127.0.0.1:" + QByteArray::number(closedPort()) + "\r\n");
        const QByteArray before = cli.printerList();
        const CliResult r = cli.run(cliArgs);
        QVERIFY2(r.exitCode == 1, qPrintable(describe(r)));
        QVERIFY2(r.err.contains(error), qPrintable(describe(r)));
        // The list must be byte-for-byte unchanged, so a failed open never rewrites it.
        QCOMPARE(cli.printerList(), before);
    }

    // Every row must be refused as a usage error: exit 2, the usage line on stderr, nothing on
    // stdout, and the one-record list untouched.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("cliArgs");
        QTest::newRow("no command") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"frobnicate"};
        QTest::newRow("unknown option") << QStringList{"--verbose", "list"};
        QTest::newRow("option of another command") << QStringList{"list", "--read", "3"};
        QTest::newRow("option twice") << QStringList{"--json", "--json", "list"};
        QTest::newRow("missing value") << QStringList{"list", "--printer"};
        // --printer and --model name the printer in two ways and may not be combined.
        QTest::newRow("printer and model") << QStringList{"--printer", "0", "--model", "Pine", "--port", "USB", "test"};
        QTest::newRow("model without port") << QStringList{"--model", "Pine", "test"};
        QTest::newRow("unknown model") << QStringList{"--model", "Pine X", "--port", "USB", "test"};
        QTest::newRow("bad descriptor") << QStringList{"--model", "Pine", "--port", "COM1,BAUDRATE_1234", "test"};
        QTest::newRow("unknown language") << QStringList{"--lang", "XX", "list"};
        QTest::newRow("printer index outside") << QStringList{"--printer", "3", "test"};
        QTest::newRow("negative printer") << QStringList{"--printer", "-1", "test"};
        QTest::newRow("too many arguments") << QStringList{"getval", "a", "b"};
        QTest::newRow("count missing") << QStringList{"getkey", "416"};
        QTest::newRow("count too big") << QStringList{"getkey", "416", "300"};
        QTest::newRow("key number no number") << QStringList{"getkey", "x", "2"};
        QTest::newRow("setkey without value") << QStringList{"setkey", "416"};
        QTest::newRow("setkey text without len") << QStringList{"setkey", "416", "--text", "A"};
        QTest::newRow("setkey byte too big") << QStringList{"setkey", "416", "--byte", "256"};
        QTest::newRow("send bad hex") << QStringList{"send", "1G"};
        QTest::newRow("send odd hex") << QStringList{"send", "1B1"};
        QTest::newRow("send hex and text") << QStringList{"send", "00", "--text", "A"};
        // \x takes two hexadecimal digits and nothing else.
        for (const char *t : {"\\x-1", "\\x+f", "\\x4 ", "\\x4", "A\\x", "\\xg0", "\\x 4"})
            QTest::newRow(qPrintable(QStringLiteral("send --text %1").arg(t))) << QStringList{"send", "--text", t};
        QTest::newRow("empty --lang") << QStringList{"--lang", "", "models"};
        QTest::newRow("blank --lang=") << QStringList{"--lang= ", "models"};
        QTest::newRow("empty --model and --port") << QStringList{"--model", "", "--port", "", "test"};
        QTest::newRow("block verb") << QStringList{"block", "erase"};
        QTest::newRow("add bad kind") << QStringList{"add", "Pine", "BT", "BT1"};
        QTest::newRow("add bar in model") << QStringList{"add", "Pine|X", "USB", "USB"};
        QTest::newRow("add NET without address") << QStringList{"add", "Pine", "NET", "NET,"};
        // What no open could use is refused by the one descriptor parser, in add and --port alike.
        for (const char *d : {"NET,1.2.3.4:99999", "NET,a b", "NET,:", "NET,1.2.3.4:", "NET,[::1", "NET,h|x"}) {
            // The kind is the descriptor's first three characters, so add gets a matching kind. A
            // refusal can then only come from the descriptor itself, while the row at 926 checks a
            // kind that does not match.
            const QString kind = QString::fromLatin1(d).left(3);
            QTest::newRow(qPrintable(QStringLiteral("add %1").arg(d))) << QStringList{"add", "Pine", kind, d};
            QTest::newRow(qPrintable(QStringLiteral("--port %1").arg(d))) << QStringList{"--model", "Pine", "--port", d, "test"};
        }
        // COM numbers 0, 257 and a very long one, and LPT999, are refused by add and --port alike.
        for (const char *d : {"COM99999999,BAUDRATE_9600", "COM0,BAUDRATE_9600", "COM257,BAUDRATE_9600", "LPT999"}) {
            const QString kind = QString::fromLatin1(d).left(3);
            QTest::newRow(qPrintable(QStringLiteral("add %1").arg(d))) << QStringList{"add", "Pine", kind, d};
            QTest::newRow(qPrintable(QStringLiteral("--port %1").arg(d))) << QStringList{"--model", "Pine", "--port", d, "test"};
        }
        QTest::newRow("add NET descriptor as COM") << QStringList{"add", "Pine", "COM", "NET,10.0.0.1"};
        // The list holds one record, index 0, so indexes 5 and 1 are outside it.
        QTest::newRow("modify outside") << QStringList{"modify", "5", "Pine", "USB", "USB"};
        QTest::newRow("delete outside") << QStringList{"delete", "1", "--yes"};
    }
    void usageErrors()
    {
        QFETCH(QStringList, cliArgs);
        CliProcess cli;
        cli.setPrinterList("Pine|USB|USB\r\n");
        const CliResult r = cli.run(cliArgs);
        QVERIFY2(r.exitCode == 2, qPrintable(describe(r)));
        QVERIFY2(r.err.contains("usage: labelutility-cli"), qPrintable(describe(r)));
        QVERIFY2(r.out.isEmpty(), qPrintable(describe(r)));
        QCOMPARE(cli.printerList(), QByteArray("Pine|USB|USB\r\n"));
    }

    // Twelve adds, one delete and one modify run at once on a three-record list. The result is 3 -
    // 1 + 12 = 14 lines. Record 0 is modified, Oak (index 1) is gone, Larch stays, and every add
    // is present, so no writer lost another's record.
    void concurrentAddsKeepEveryRecord()
    {
        CliProcess cli;
        QList<QStringList> adds;
        for (int i = 1; i <= 12; ++i)
            adds << QStringList{"add", "Pine P200", "NET", QStringLiteral("NET,10.0.0.%1").arg(i)};
        // One delete and one modify run among them, on records the adds do not touch.
        cli.setPrinterList("Pine|USB|USB\r\nOak O600|LPT|LPT1\r\nLarch L200|LPT|LPT2\r\n");
        adds << QStringList{"--yes", "delete", "1"} << QStringList{"modify", "0", "Pine", "COM", "COM1,BAUDRATE_9600"};
        const QList<CliResult> results = cli.runAtOnce(adds);
        for (const CliResult &r : results)
            QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        const QStringList lines = QString::fromUtf8(cli.printerList()).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2 + 12);
        QCOMPARE(lines.first(), QString("Pine|COM|COM1,BAUDRATE_9600"));
        QVERIFY(!lines.contains("Oak O600|LPT|LPT1"));
        QVERIFY(lines.contains("Larch L200|LPT|LPT2"));
        for (int i = 1; i <= 12; ++i)
            QVERIFY2(lines.contains(QStringLiteral("Pine P200|NET|NET,10.0.0.%1").arg(i)), qPrintable(QString::number(i)));
        QVERIFY(!QFile::exists(cli.folder().filesPath() + "PrinterList.txt.lock")); // every lock was let go
    }

    void staleLockOfAKilledWriterIsTakenOver()
    {
        CliProcess cli;
        cli.setPrinterList("Pine|USB|USB\r\n");
        // A lock file left by a process that no longer runs (killed while writing).
        QProcess gone;
        // `true` is run to completion only to get the pid of a process that has exited.
        gone.start("true");
        QVERIFY(gone.waitForStarted());
        const qint64 pid = gone.processId();
        QVERIFY(gone.waitForFinished());
        // The lock names that pid, the program name and this host, so it matches a writer on this
        // machine that no longer runs.
        cli.folder().writeFile("files/PrinterList.txt.lock",
                               QByteArray::number(pid) + "\nlabelutility-cli\n" +
                                   QSysInfo::machineHostName().toUtf8() + "\n");
        const CliResult r = cli.run({"add", "Oak O600", "LPT", "LPT1"});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        // The add takes over the stale lock and appends after the existing record.
        QCOMPARE(cli.printerList(), QByteArray("Pine|USB|USB\r\nOak O600|LPT|LPT1\r\n"));
    }

    void printerListCommands()
    {
        CliProcess cli;
        // A missing list gets the default record of the first model, as in the window.
        CliResult r = cli.run({"list"});
        // With no list file, list shows one default record: index, model, kind and descriptor,
        // separated by tabs.
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        QCOMPARE(r.out, QString("0\tSpruce S300\tUSB\tUSB\n"));

        // The kind "com" in lower case is accepted and stored as COM.
        r = cli.run({"add", "Pine P200", "com", "COM3,BAUDRATE_115200"});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        r = cli.run({"add", "Oak O600", "NET", "NET,192.168.0.33"});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        // modify 0 replaces the default record in place, and the adds follow it in order.
        r = cli.run({"modify", "0", "Larch L200", "LPT", "LPT1"});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        QCOMPARE(cli.printerList(),
                 QByteArray("Larch L200|LPT|LPT1\r\nPine P200|COM|COM3,BAUDRATE_115200\r\nOak O600|NET|NET,192.168.0.33\r\n"));

        // Deleting asks first: without --yes nothing changes.
        const QByteArray before = cli.printerList();
        r = cli.run({"delete", "1"});
        // With neither --yes nor a terminal, delete refuses with exit 1 and a message naming
        // --yes.
        QVERIFY2(r.exitCode == 1 && r.err.contains("--yes"), qPrintable(describe(r)));
        QCOMPARE(cli.printerList(), before);
        r = cli.run({"--yes", "delete", "1"});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        // After deleting index 1 the file begins with an empty line. The JSON list below still
        // numbers only the two records, 0 and 1, so empty lines are not counted.
        QCOMPARE(cli.printerList(), QByteArray("\r\nLarch L200|LPT|LPT1\r\nOak O600|NET|NET,192.168.0.33\r\n"));

        r = cli.run({"--json", "list"});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        // --json prints one JSON object per record on its own line, holding index, model and
        // descriptor.
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        const QJsonObject second = QJsonDocument::fromJson(lines[1].toUtf8()).object();
        QCOMPARE(second.value("index").toInt(), 1);
        QCOMPARE(second.value("model").toString(), QString("Oak O600"));
        QCOMPARE(second.value("descriptor").toString(), QString("NET,192.168.0.33"));

        // The list never becomes empty.
        QVERIFY(cli.run({"--yes", "delete", "0"}).exitCode == 0);
        // Deleting the last remaining record fails with exit 1 and leaves the file as it was.
        r = cli.run({"--yes", "delete", "0"});
        QVERIFY2(r.exitCode == 1, qPrintable(describe(r)));
        QCOMPARE(cli.printerList(), QByteArray("\r\nOak O600|NET|NET,192.168.0.33\r\n"));
    }

    void printerOptionSelectsListedRow()
    {
        CliProcess cli;
        SimulatorProcess sim;
        QVERIFY2(sim.start("Juniper J300", {"--ppl", "zpl"}), qPrintable(sim.errorString()));
        // An empty line sits between the two records, and --printer 1 still picks the Juniper row,
        // so empty lines take no index.
        cli.setPrinterList(QByteArray("Pine|USB|USB\r\n\r\nJuniper J300|NET|") + sim.descriptor().toUtf8() + "\r\n");
        // With --json, getval prints one object that holds the command name and the value read.
        const CliResult r = cli.run({"--printer", "1", "--json", "getval", "ppl"});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        const QJsonObject o = QJsonDocument::fromJson(r.out.trimmed().toUtf8()).object();
        QCOMPARE(o.value("command").toString(), QString("getval"));
        QCOMPARE(o.value("value").toString(), QString("zpl"));
    }

    void helpListsEveryCommand()
    {
        CliProcess cli;
        // --help exits 0 and prints to stdout every command name and an Examples section.
        const CliResult r = cli.run({"--help"});
        QCOMPARE(r.exitCode, 0);
        for (const char *command : {"list", "add", "modify", "delete", "test", "protocol", "version", "config-page",
                                    "learn", "front-learn", "module-test", "factory-reset", "sensor-image", "do",
                                    "getval", "setval", "getkey", "setkey", "send", "block", "Examples:"})
            QVERIFY2(r.out.contains(QString::fromLatin1(command)), command);
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
