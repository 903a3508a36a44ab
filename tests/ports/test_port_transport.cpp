// The real port libraries, loaded from the build's program folder, through the port layer: bytes both ways over
// TCP loopback and over a pty opened as a serial port, and every failure with its own code.
#include "comm/mdlPrinterLib.h"
#include "libs/portsdk/PortSdkCodes.h"
#include "tests/TestSupport.h"
#include "tests/ports/PortPeers.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <termios.h>
#include <thread>

using lu::comm::PortSet;
using lu::comm::PrinterLib;
using lu::test::PtyPeer;
using lu::test::TcpPeer;
namespace sdk = lu::portsdk;

class TestPortTransport : public QObject {
    Q_OBJECT
    std::unique_ptr<lu::test::TestProgramFolder> m_folder;
    QTemporaryDir m_mapDir;
    PrinterLib &lib = PrinterLib::instance();

    QByteArray readBytes(PortSet set, int max, int32_t *result)
    {
        QByteArray buf(max, '\0');
        int32_t got = -1;
        *result = lib.ReadBytes(set, reinterpret_cast<uint8_t *>(buf.data()), max, &got);
        return buf.left(got);
    }
    QByteArray readUntil(PortSet set, int max, uint8_t end, int32_t *result)
    {
        QByteArray buf(max, '\0');
        int32_t got = -1;
        *result = lib.ReadUntilEnd(set, reinterpret_cast<uint8_t *>(buf.data()), max, end, &got);
        return buf.left(got);
    }
    // Pins COM7 to a device through the map file named by LABELUTILITY_PORTMAP.
    void pinCom7(const QString &device)
    {
        const QString path = m_mapDir.filePath(QStringLiteral("PortMap.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("; test ports\n[Ports]\nCOM7=" + device.toLocal8Bit() + "\n");
        f.close();
        qputenv("LABELUTILITY_PORTMAP", QFile::encodeName(path));
    }
    // The layer still works after a failure: a fresh connection carries bytes.
    void verifyUsable(PortSet set)
    {
        TcpPeer peer;
        QCOMPARE(lib.OpenPort(set, peer.descriptor()), 0);
        QVERIFY(peer.accept());
        QCOMPARE(lib.WriteBytes(set, QByteArray("ping")), 0);
        QCOMPARE(peer.receive(4), QByteArray("ping"));
        QCOMPARE(lib.ClosePort(set), 0);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(QFile::exists(lu::test::binDir() + "/libTSPL_SDK.so")); }
    void init()
    {
        m_folder = std::make_unique<lu::test::TestProgramFolder>(false, false);
        lib.reset();
        lib.loadLibraries(lu::test::binDir());
        for (PortSet s : {PortSet::TSPL, PortSet::CPCL, PortSet::ESC}) {
            QVERIFY(lib.table(s).PortOpen);
            QCOMPARE(lib.CreatePrinter(s, QStringLiteral("Poplar")), 0);
        }
        QVERIFY(lib.table(PortSet::TSPL).TSPL_SelfTest && !lib.table(PortSet::ESC).TSPL_SelfTest);
    }
    void cleanup()
    {
        for (PortSet s : {PortSet::TSPL, PortSet::CPCL, PortSet::ESC})
            lib.ReleasePrinter(s);
        lib.reset();
        qunsetenv("LABELUTILITY_PORTMAP");
        m_folder.reset();
    }

    void tcpBothWays()
    {
        TcpPeer peer;
        lib.CurrentPort = peer.descriptor();
        QVERIFY(lib.OpenOrWarn());
        QVERIFY(peer.accept());

        const QByteArray command = QByteArray("\x1b\x1c& V1 getval \"dpi\"\r\n") + QByteArray("\x00\xff", 2);
        QCOMPARE(lib.WriteBytes(command), 0);
        QCOMPARE(peer.receive(command.size()), command);

        // One answer up to its end byte; what came after it is the next read's.
        QVERIFY(peer.send(QByteArray("203\x00" "FILE1\rFILE2\rtail", 20)));
        int32_t r = -99;
        QCOMPARE(readUntil(PortSet::TSPL, 512, 0x00, &r), QByteArray("203\x00", 4));
        QCOMPARE(r, 0);
        QCOMPARE(readUntil(PortSet::TSPL, 512, 0x0D, &r), QByteArray("FILE1\r"));
        QCOMPARE(readUntil(PortSet::TSPL, 3, 0x0D, &r), QByteArray("FIL")); // the buffer's end also ends it
        QCOMPARE(readBytes(PortSet::TSPL, 512, &r), QByteArray("E2\rtail"));
        QCOMPARE(lib.LastPortResult, 0);

        // A large job arrives whole and in order while the peer reads slowly.
        QByteArray job(3 * 1024 * 1024, '\0');
        for (int i = 0; i < job.size(); ++i)
            job[i] = char(i * 7 + i / 251);
        QByteArray received;
        std::thread reader([&] { received = lu::test::receiveFrom(peer.connectionFd(), int(job.size()), 5000); });
        const int32_t w = lib.WriteBytes(job);
        reader.join();
        QCOMPARE(w, 0);
        QVERIFY(received == job);

        // The printer's own functions of the TSPL library.
        QCOMPARE(lib.SelfTest(), 0);
        QCOMPARE(peer.receive(10), QByteArray("SELFTEST\r\n"));
        QVERIFY(peer.send(QByteArray("\r\nSN-0042\0", 10)));
        QByteArray sn;
        QCOMPARE(lib.GetSN(&sn), 0);
        QCOMPARE(sn, QByteArray("SN-0042"));
        QCOMPARE(peer.receive(27), QByteArray("\x1b\x1c& V1 getval \"serial_no\"\r\n"));

        // Opening what is open: the library says 5, the TSPL set closes and opens once more.
        QCOMPARE(lib.OpenPort(PortSet::CPCL, peer.descriptor()), 0);
        QCOMPARE(lib.OpenPort(PortSet::CPCL, peer.descriptor()), sdk::kAlreadyOpen);
        QCOMPARE(lib.OpenPort(PortSet::TSPL, peer.descriptor()), 0);
        QVERIFY(peer.accept()); // CPCL's connection
        QVERIFY(peer.accept()); // TSPL's new connection
        QCOMPARE(lib.WriteBytes(PortSet::TSPL, QByteArray("after")), 0);
        QCOMPARE(peer.receive(5), QByteArray("after"));
        QCOMPARE(lib.ClosePort(PortSet::TSPL), 0);
        QCOMPARE(lib.ClosePort(PortSet::CPCL), 0);
        QVERIFY(m_folder->messages().entries().isEmpty());
    }

    // Draining takes what is waiting and, with nothing waiting, ends without a read error.
    void drainTakesWhatIsWaiting()
    {
        TcpPeer peer;
        QCOMPARE(lib.OpenPort(PortSet::TSPL, peer.descriptor()), 0);
        QVERIFY(peer.accept());
        QVERIFY(lib.table(PortSet::TSPL).ReadDataTimeout && lib.table(PortSet::ESC).ReadDataTimeout);
        QByteArray dropped("x");
        QCOMPARE(lib.DrainBytes(PortSet::TSPL, 512, 0, &dropped), 0);
        QVERIFY(dropped.isEmpty());

        // The bytes behind an answer's end byte wait in the printer object; a drain with no wait at all takes them.
        QVERIFY(peer.send(QByteArray("203\x00" "tail", 8)));
        int32_t r = -99;
        QCOMPARE(readUntil(PortSet::TSPL, 512, 0x00, &r), QByteArray("203\x00", 4));
        QCOMPARE(lib.DrainBytes(PortSet::TSPL, 512, 0, &dropped), 0);
        QCOMPARE(dropped, QByteArray("tail"));

        // A stale answer is dropped, so the next read takes only its own.
        QVERIFY(peer.send("stale answer"));
        QCOMPARE(lib.DrainBytes(PortSet::TSPL, 512, 2000, &dropped), 0);
        QCOMPARE(dropped, QByteArray("stale answer"));
        QVERIFY(peer.send("fresh"));
        QCOMPARE(readBytes(PortSet::TSPL, 512, &r), QByteArray("fresh"));

        // The entry point itself: nothing waiting is 0 with a count of 0; the arguments are checked like ReadData's.
        const lu::comm::PortLibraryTable &t = lib.table(PortSet::TSPL);
        void *h = lib.handle(PortSet::TSPL);
        uint8_t buf[8];
        int32_t got = -1;
        QCOMPARE(t.ReadDataTimeout(h, buf, 8, 0, &got), 0);
        QCOMPARE(got, 0);
        QCOMPARE(t.ReadDataTimeout(h, buf, -1, 0, &got), sdk::kInvalidArgument);
        QCOMPARE(t.ReadDataTimeout(nullptr, buf, 8, 0, &got), sdk::kNoPrinterObject);

        // A connection that is gone says so.
        peer.closeConnection();
        QCOMPARE(lib.DrainBytes(PortSet::TSPL, 512, 2000, &dropped), sdk::kDisconnected);
        QCOMPARE(lib.ClosePort(PortSet::TSPL), 0);
        QCOMPARE(lib.DrainBytes(PortSet::TSPL), sdk::kNotOpen);
    }

    void timeoutsAndDisconnects()
    {
        TcpPeer peer;
        QCOMPARE(lib.OpenPort(PortSet::ESC, peer.descriptor()), 0);
        QVERIFY(peer.accept());
        int32_t r = 0;
        QCOMPARE(readBytes(PortSet::ESC, 64, &r), QByteArray());
        QCOMPARE(r, sdk::kTimeout);
        QCOMPARE(readUntil(PortSet::ESC, 64, 0x00, &r), QByteArray());
        QCOMPARE(r, sdk::kTimeout);
        QCOMPARE(lib.LastPortResult, sdk::kTimeout);

        // An answer without its end byte that stops arriving is returned as it came.
        QVERIFY(peer.send("OK"));
        QCOMPARE(readUntil(PortSet::ESC, 64, 0x00, &r), QByteArray("OK"));
        QCOMPARE(r, 0);

        // The printer goes away in the middle of an answer: what came is kept, the code says it was cut off.
        QVERIFY(peer.send("PART"));
        peer.closeConnection();
        QCOMPARE(readUntil(PortSet::ESC, 64, 0x00, &r), QByteArray("PART"));
        QCOMPARE(r, sdk::kDisconnected);
        QCOMPARE(readBytes(PortSet::ESC, 64, &r), QByteArray());
        QCOMPARE(r, sdk::kDisconnected);
        QCOMPARE(lib.WriteBytes(PortSet::ESC, QByteArray("x")), sdk::kDisconnected);
        QCOMPARE(lib.ClosePort(PortSet::ESC), 0);
        verifyUsable(PortSet::ESC);

        // A dead connection is replaced when the same port is opened again.
        QCOMPARE(lib.OpenPort(PortSet::ESC, peer.descriptor()), 0);
        QVERIFY(peer.accept());
        peer.closeConnection();
        QCOMPARE(readBytes(PortSet::ESC, 8, &r), QByteArray());
        QCOMPARE(r, sdk::kDisconnected);
        QCOMPARE(lib.OpenPort(PortSet::ESC, peer.descriptor()), 0);
        QVERIFY(peer.accept());
        QCOMPARE(lib.WriteBytes(PortSet::ESC, QByteArray("again")), 0);
        QCOMPARE(peer.receive(5), QByteArray("again"));
    }

    void openFailures_data()
    {
        QTest::addColumn<QString>("descriptor");
        QTest::addColumn<int>("code");
        int closedPort = 0;
        {
            TcpPeer gone;
            closedPort = gone.port();
        }
        QTest::newRow("refused") << QStringLiteral("NET,127.0.0.1:%1").arg(closedPort) << int(sdk::kRefused);
        QTest::newRow("unknown host") << "NET,no-such-printer.invalid" << int(sdk::kUnknownHost);
        QTest::newRow("no such COM") << "COM250,BAUDRATE_9600" << int(sdk::kNoSuchDevice);
        QTest::newRow("no such LPT") << "LPT250" << int(sdk::kNoSuchDevice);
        QTest::newRow("pinned device missing") << "COM7,BAUDRATE_9600" << int(sdk::kNoSuchDevice);
        const char *malformed[] = {"", "Invalid", "USB2", "NET,", "NET, ", "NET,host:0", "NET,host:70000",
                                   "NET,host:", "NET,[::1", "NET,a b", "COM1", ",BAUDRATE_115200",
                                   "COM1,BAUDRATE_", "COM1,BAUDRATE_12345", "COM1,BAUDRATE_96OO", "COM1,SPEED_9600",
                                   "COM0,BAUDRATE_9600", "LPT", "LPTx", "LPT1,BAUDRATE_9600"};
        for (const char *d : malformed)
            QTest::newRow(qPrintable(QStringLiteral("malformed '%1'").arg(d))) << QString(d) << int(sdk::kBadDescriptor);
    }
    void openFailures()
    {
        QFETCH(QString, descriptor);
        QFETCH(int, code);
        pinCom7(m_mapDir.filePath(QStringLiteral("no-such-node")));
        for (PortSet s : {PortSet::TSPL, PortSet::CPCL}) {
            QCOMPARE(lib.OpenPort(s, descriptor), code);
            QVERIFY(!lib.comOpen());
            verifyUsable(s);
        }
        lib.CurrentPort = descriptor;
        QVERIFY(!lib.OpenOrWarn());
        QCOMPARE(m_folder->messages().entries().size(), 1);
    }

    void closedPortAndStaleHandles()
    {
        int32_t r = 0;
        for (int round = 0; round < 2; ++round) { // never opened, then opened and closed
            QCOMPARE(readBytes(PortSet::TSPL, 8, &r), QByteArray());
            QCOMPARE(r, sdk::kNotOpen);
            QCOMPARE(readUntil(PortSet::TSPL, 8, 0x0D, &r), QByteArray());
            QCOMPARE(r, sdk::kNotOpen);
            QCOMPARE(lib.WriteBytes(PortSet::TSPL, QByteArray("x")), sdk::kNotOpen);
            QCOMPARE(lib.ClosePort(PortSet::TSPL), sdk::kNotOpen);
            TcpPeer peer;
            QCOMPARE(lib.OpenPort(PortSet::TSPL, peer.descriptor()), 0);
            QCOMPARE(lib.ClosePort(PortSet::TSPL), 0);
        }
        // Handles the library does not know are refused, not followed.
        const lu::comm::PortLibraryTable &t = lib.table(PortSet::CPCL);
        void *handle = lib.handle(PortSet::CPCL);
        QCOMPARE(t.PrinterDestroy(&handle), 0);
        QCOMPARE(handle, nullptr);
        void *stale = lib.handle(PortSet::CPCL);
        QCOMPARE(t.PortOpen(stale, u"USB"), sdk::kNoPrinterObject);
        QCOMPARE(t.WriteData(stale, reinterpret_cast<const uint8_t *>("x"), 1), sdk::kNoPrinterObject);
        QCOMPARE(t.PrinterDestroy(&stale), sdk::kNoPrinterObject);
        int dummy = 0;
        QCOMPARE(t.PortClose(&dummy), sdk::kNoPrinterObject);
        QCOMPARE(t.PrinterCreator(nullptr, u"x"), sdk::kInvalidArgument);
        lib.CreatePrinter(PortSet::CPCL, QStringLiteral("Poplar"));
    }

    void serialOverPty()
    {
        PtyPeer pty;
        QVERIFY(pty.isOpen());
        pinCom7(pty.slavePath());
        const QString com7 = QStringLiteral("COM7,BAUDRATE_19200");
        lib.CurrentPort = com7;
        QVERIFY(lib.OpenOrWarn());
        QVERIFY(lib.comOpen());

        // The port library set raw 8N1 at the rate asked for (the master reports the slave's settings).
        termios t{};
        QCOMPARE(tcgetattr(pty.masterFd(), &t), 0);
        QCOMPARE(cfgetospeed(&t), speed_t(B19200));
        QCOMPARE(t.c_cflag & (CSIZE | PARENB | CSTOPB), tcflag_t(CS8));
        QCOMPARE(t.c_lflag & (ICANON | ECHO | ISIG), tcflag_t(0));
        QCOMPARE(t.c_oflag & OPOST, tcflag_t(0));

        // Bytes that a cooked tty would change (CR, LF, ^C, ^S, DEL) pass untouched in both directions.
        const QByteArray raw("SIZE 40 mm\r\n\x03\x13\x11\x7f\x00\xff", 18);
        QCOMPARE(lib.WriteBytes(raw), 0);
        QCOMPARE(pty.receive(raw.size()), raw);
        QVERIFY(pty.send(QByteArray("A\rB\r\n\x03\x00" "C", 8)));
        int32_t r = 0;
        QCOMPARE(readUntil(PortSet::TSPL, 64, 0x0D, &r), QByteArray("A\r"));
        QCOMPARE(readUntil(PortSet::TSPL, 64, 0x0D, &r), QByteArray("B\r"));
        QCOMPARE(readBytes(PortSet::TSPL, 64, &r), QByteArray("\n\x03\x00" "C", 4));

        // One device, one printer object at a time.
        QCOMPARE(lib.OpenPort(PortSet::ESC, com7), sdk::kBusy);
        // The same serial port again on TSPL: still open, not opened twice.
        QCOMPARE(lib.OpenPort(PortSet::TSPL, com7), 0);

        // The other side hangs up.
        pty.close();
        QCOMPARE(readBytes(PortSet::TSPL, 64, &r), QByteArray());
        QCOMPARE(r, sdk::kDisconnected);
        QCOMPARE(lib.WriteBytes(QByteArray("x")), sdk::kDisconnected);
        QCOMPARE(lib.ClosePort(PortSet::TSPL), 0);
        QVERIFY(!lib.comOpen());

        PtyPeer second;
        pinCom7(second.slavePath());
        QCOMPARE(lib.OpenPort(PortSet::ESC, com7), 0); // the device is free again
        QCOMPARE(lib.WriteBytes(PortSet::ESC, QByteArray("ok")), 0);
        QCOMPARE(second.receive(2), QByteArray("ok"));
        QCOMPARE(lib.ClosePort(PortSet::ESC), 0);
    }
};

QTEST_GUILESS_MAIN(TestPortTransport)
#include "test_port_transport.moc"
