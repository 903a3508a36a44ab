// The port layer over scripted port libraries: dispatch, the open rules (5, the serial shortcut, held ports),
// reads with retry, missing libraries, and the USB watcher's event delivery.
#include "app/CommonTexts.h"
#include "comm/USBUnit.h"
#include "comm/mdlPrinterLib.h"
#include "tests/TestSupport.h"
#include "tests/fakes/FakePortLibrary.h"

#include <QTest>
#include <functional>
#include <limits>
#include <memory>

using lu::comm::PortSet;
using lu::comm::PrinterLib;
using lu::test::FakePortLibrary;

namespace {
const QString kCom1 = QStringLiteral("COM1,BAUDRATE_9600");

// Each helper below goes through this reference. They can only be used after init has made a
// FakePortLibrary, and only until cleanup destroys it.
FakePortLibrary &fake() { return *FakePortLibrary::current(); }
// One library's calls with their arguments: "PortOpen USB", "ReadData 56".
QStringList calls(PortSet set) { return fake().callsOf(set); }
// Clears the record of all three libraries, not one. createAll relies on this so that each test
// compares only the calls it made itself.
void clearCalls() { fake().clearCalls(); }
// What one library answers.
lu::test::FakeLibraryScript &fakeScript(PortSet set) { return fake().script(set); }
// Chunks a library's reads get in turn.
void queueChunks(PortSet set, const QList<QByteArray> &chunks)
{
    // Each chunk becomes one scripted answer, and the library hands them out in queue order.
    // Queuing {"ab", "cd"} makes the first read get "ab" and the second get "cd".
    for (const QByteArray &c : chunks)
        fakeScript(set).answers.push_back({c, 0, 0});
}
} // namespace

// lib is bound to the single PrinterLib instance, so every slot works on that same object. init
// swaps in a fresh program folder and fake library around it for each test.
class TestPortLayer : public QObject {
    Q_OBJECT
    std::unique_ptr<lu::test::TestProgramFolder> m_folder;
    // Made after m_folder in init and destroyed before it in cleanup, so the fake never outlives
    // the folder whose sleep recorder it keeps.
    std::unique_ptr<FakePortLibrary> m_fake;
    PrinterLib &lib = PrinterLib::instance();

    // Fresh layer with fake libraries and a printer object in each of them.
    void createAll()
    {
        // Gives every library a printer object named Poplar. The clear that follows drops the
        // three "PrinterCreator Poplar" lines, so the expected call lists in the tests start with
        // the test's own calls.
        for (PortSet s : {PortSet::TSPL, PortSet::CPCL, PortSet::ESC})
            QCOMPARE(lib.CreatePrinter(s, QStringLiteral("Poplar")), 0);
        clearCalls();
    }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<lu::test::TestProgramFolder>(false, false);
        // The open-port and error-title texts are set so message boxes read "Open port
        // failed:<code>" with title "Error", which the tests compare literally.
        lu::app::CommonTexts::set(QStringLiteral("_Err_OpenPort"), QStringLiteral("Open port failed"));
        lu::app::CommonTexts::set(QStringLiteral("_MSG_Title_Error"), QStringLiteral("Error"));
        // The folder's sleep recorder stays: these tests read the pauses from it.
        m_fake = std::make_unique<FakePortLibrary>(FakePortLibrary::Sleep::Keep);
    }
    void cleanup()
    {
        // Torn down in the reverse order of init.
        m_fake.reset();
        m_folder.reset();
    }

    // Every entry point, whichever set it names, must stop before the library when the set has no
    // printer object, and must report kNoPrinterObject.
    void withoutPrinterObjectNothingReachesTheLibrary()
    {
        uint8_t buf[8];
        int32_t got = 77;
        QByteArray sn("x");
        const QList<std::function<int32_t()>> ops = {
            [&] { return lib.OpenPort(PortSet::TSPL, kCom1); },
            [&] { return lib.OpenPort(PortSet::CPCL, QStringLiteral("USB")); },
            [&] { return lib.OpenPort(PortSet::ESC, QStringLiteral("NET,1.2.3.4")); },
            [&] { return lib.ClosePort(PortSet::TSPL); },
            [&] { return lib.WriteBytes(PortSet::ESC, QByteArray("abc")); },
            [&] { return lib.ReadBytes(PortSet::TSPL, buf, 8, &got); },
            [&] { return lib.ReadUntilEnd(PortSet::CPCL, buf, 8, 0, &got); },
            [&] { return lib.ReadWithRetry(PortSet::ESC, buf, 8, &got, 3, 10); },
            [&] { return lib.SelfTest(); },
            [&] { return lib.GetSN(&sn); },
        };
        for (int i = 0; i < ops.size(); ++i) {
            // got is reset to 77 before each operation. The check then shows that a failing call
            // either leaves the count alone or zeroes it, never invents one. The operation's index
            // is the failure message.
            got = 77;
            QCOMPARE(ops[i](), lu::comm::kNoPrinterObject);
            QVERIFY2(got == 0 || got == 77, qPrintable(QString::number(i)));
        }
        // Not one call was recorded in any library, and GetSN emptied the serial number it was
        // given.
        QVERIFY(calls(PortSet::TSPL).isEmpty() && calls(PortSet::CPCL).isEmpty() && calls(PortSet::ESC).isEmpty());
        QVERIFY(sn.isEmpty());
        QCOMPARE(lib.LastPortResult, lu::comm::kNoPrinterObject);
        QVERIFY(!lib.comOpen());
    }

    // results are the two answers PortOpen gives in turn. For {5, 0}, the first open reports 5,
    // the layer closes and opens again, and returns 0. For {5, 5}, the retried 5 comes back. For
    // {5, -2}, the -2 comes back.
    void tsplReopensOnceWhenStillOpen_data()
    {
        QTest::addColumn<QList<int>>("results");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("orWarn");
        QTest::addColumn<bool>("held");
        QTest::newRow("second open succeeds") << QList<int>{5, 0} << 0 << true << true;
        QTest::newRow("second 5 is returned") << QList<int>{5, 5} << 5 << true << false;
        QTest::newRow("second open fails") << QList<int>{5, -2} << -2 << false << false;
    }
    void tsplReopensOnceWhenStillOpen()
    {
        QFETCH(QList<int>, results);
        QFETCH(int, expected);
        QFETCH(bool, orWarn);
        QFETCH(bool, held);
        createAll();
        // Re-armed before each of the three opens below, because each open uses up both scripted
        // answers.
        auto script = [&] { fakeScript(PortSet::TSPL).openResults.assign(results.begin(), results.end()); };
        const QString usb = QStringLiteral("USB");

        script();
        QCOMPARE(lib.OpenPort(PortSet::TSPL, usb), expected);
        // Exactly one retry, with a close between the two opens, whatever the second answer is.
        QCOMPARE(calls(PortSet::TSPL), (QStringList{"PortOpen USB", "PortClose", "PortOpen USB"}));

        // OpenOrWarn counts a final 5 as open; OpenHeldPort wants 0 and shows the port error otherwise.
        script();
        QCOMPARE(lib.OpenOrWarn(), orWarn);
        QCOMPARE(lib.LastPortResult, expected);
        script();
        QCOMPARE(lib.OpenHeldPort(), held);
        QCOMPARE(lib.heldOpen(), held);
        // One box for each call that reported failure. Both carry the same code because both see
        // the same final answer. For the {5, 5} row, only OpenHeldPort adds a box.
        QStringList boxes;
        if (!orWarn)
            boxes << QStringLiteral("Open port failed:%1").arg(expected);
        if (!held)
            boxes << QStringLiteral("Open port failed:%1").arg(expected);
        QCOMPARE(m_folder->messages().texts(), boxes);
        for (const auto &e : m_folder->messages().entries())
            QCOMPARE(e.title, QStringLiteral("Error"));
    }

    // The close-and-reopen happens only on the TSPL set. These two return the library's 5
    // unchanged after a single open.
    void cpclAndEscPassFiveThrough()
    {
        createAll();
        for (PortSet s : {PortSet::CPCL, PortSet::ESC}) {
            fakeScript(s).openResults = {5};
            QCOMPARE(lib.OpenPort(s, QStringLiteral("USB")), 5);
            QCOMPARE(calls(s), QStringList{"PortOpen USB"});
        }
    }

    void serialPortHeldByTsplIsNotOpenedAgain()
    {
        createAll();
        const QString com2 = QStringLiteral("COM2,BAUDRATE_9600");
        QCOMPARE(lib.OpenPort(PortSet::TSPL, kCom1), 0);
        QVERIFY(lib.comOpen());
        // The same serial descriptor while comOpen is set returns 0 without reaching the library.
        // The call list below still holds one PortOpen.
        QCOMPARE(lib.OpenPort(PortSet::TSPL, kCom1), 0);
        QCOMPARE(calls(PortSet::TSPL), QStringList{"PortOpen " + kCom1});

        // Another serial port is opened for real: its bytes must not go to COM1.
        QCOMPARE(lib.OpenPort(PortSet::TSPL, com2), 0);
        QCOMPARE(calls(PortSet::TSPL).last(), "PortOpen " + com2);

        // A close clears the flag even when the current port is not serial (the printer dialog tests ports
        // other than the selected printer's), so the next open really opens.
        lib.CurrentPort = QStringLiteral("USB");
        lib.ClosePort(PortSet::TSPL);
        QVERIFY(!lib.comOpen());
        clearCalls();
        QCOMPARE(lib.OpenPort(PortSet::TSPL, com2), 0);
        QCOMPARE(calls(PortSet::TSPL), QStringList{"PortOpen " + com2});

        // A failed serial open leaves the flag clear.
        fakeScript(PortSet::TSPL).openResults = {5, -3};
        // The scripted 5 triggers the retry, and the retry's -3 is what OpenPort returns.
        QCOMPARE(lib.OpenPort(PortSet::TSPL, kCom1), -3);
        QVERIFY(!lib.comOpen());
    }

    // The mapping under test: 0 goes to ESC and 3 to CPCL. 1, 4, 5 and any other value such as 9
    // all go to TSPL.
    void dispatchFollowsProtocolType_data()
    {
        QTest::addColumn<int>("protocol");
        QTest::addColumn<int>("set");
        QTest::newRow("0 ESC") << 0 << int(PortSet::ESC);
        QTest::newRow("1 TSPL") << 1 << int(PortSet::TSPL);
        QTest::newRow("3 CPCL") << 3 << int(PortSet::CPCL);
        QTest::newRow("4 ZPL") << 4 << int(PortSet::TSPL);
        QTest::newRow("5 EPL") << 5 << int(PortSet::TSPL);
        QTest::newRow("unknown") << 9 << int(PortSet::TSPL);
    }
    // Only the set-less overloads are used here, so each call reaches the library chosen by
    // ProtocolType and CurrentPort.
    void dispatchFollowsProtocolType()
    {
        QFETCH(int, protocol);
        QFETCH(int, set);
        lib.ProtocolType = protocol;
        lib.CurrentPort = QStringLiteral("NET,10.0.0.9");
        QCOMPARE(lib.CreatePrinter(QStringLiteral("Poplar")), 0);
        // The current handle is the printer object of the chosen set.
        QCOMPARE(lib.CurrentHandle(), lib.handle(PortSet(set)));
        uint8_t buf[4];
        int32_t got = 0;
        queueChunks(PortSet(set), {"ab", "cd"});
        QVERIFY(lib.OpenOrWarn());
        lib.WriteBytes(QByteArray("X"));
        lib.ReadBytes(buf, 4, &got);
        // The end byte 0x0D appears as 13 in the recorded "ReadDataEOF 4 13".
        lib.ReadUntilEnd(buf, 4, 0x0D, &got);
        // Closes the port, then destroys the object. That order shows up in the last two recorded
        // calls, and afterwards no current handle remains.
        lib.CloseAndRelease();
        QCOMPARE(calls(PortSet(set)), (QStringList{"PrinterCreator Poplar", "PortOpen NET,10.0.0.9", "WriteData X",
                                                   "ReadData 4", "ReadDataEOF 4 13", "PortClose",
                                                   "PrinterDestroy"}));
        for (PortSet other : {PortSet::TSPL, PortSet::CPCL, PortSet::ESC}) {
            // The other two libraries are never touched.
            if (int(other) != set)
                QVERIFY(calls(other).isEmpty());
        }
        QCOMPARE(lib.CurrentHandle(), nullptr);
    }

    // The worked rows ask for 256 bytes with a 100 ms pause. In "200 then 56", the first read
    // returns 200. After one pause, only the missing 56 are asked for, and they arrive. In "only
    // 200 ever", each of the three tries asks for 56 and is followed by a pause. In "over-reported
    // count", the fake claims 40 more than the 256 it sent. The layer counts 256 and stops without
    // a pause.
    void readWithRetry_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<int>("tries");
        QTest::addColumn<int>("overReport");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QStringList>("reads");
        QTest::addColumn<QList<int>>("sleeps");
        const QByteArray a(200, 'a'), b(56, 'b');
        QTest::newRow("200 then 56") << QList<QByteArray>{a, b} << 5 << 0 << a + b
                                     << QStringList{"ReadData 256", "ReadData 56"} << QList<int>{100};
        QTest::newRow("only 200 ever") << QList<QByteArray>{a} << 3 << 0 << a
                                       << QStringList{"ReadData 256", "ReadData 56", "ReadData 56"}
                                       << QList<int>{100, 100, 100};
        // A library claiming more than it was asked for must not push the layer past the caller's buffer.
        QTest::newRow("over-reported count") << QList<QByteArray>{a + b} << 2 << 40 << a + b
                                             << QStringList{"ReadData 256"} << QList<int>{};
    }
    void readWithRetry()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(int, tries);
        QFETCH(int, overReport);
        QFETCH(QByteArray, expected);
        QFETCH(QStringList, reads);
        QFETCH(QList<int>, sleeps);
        createAll();
        for (PortSet s : {PortSet::TSPL, PortSet::ESC}) {
            queueChunks(s, chunks);
            fakeScript(s).overReport = overReport;
            QByteArray buffer(256 + 64, '\xEE'); // the tail shows any write past the 256 bytes asked for
            int32_t got = -1;
            // Only the pauses of this read are compared, so the ones recorded earlier in the test
            // are skipped.
            const int before = m_folder->sleeps().size();
            // The result is 0 even when fewer bytes than asked for arrived. The shortfall shows
            // only in got.
            QCOMPARE(lib.ReadWithRetry(s, reinterpret_cast<uint8_t *>(buffer.data()), 256, &got, tries, 100), 0);
            QCOMPARE(got, int32_t(expected.size()));
            QCOMPARE(buffer.left(got), expected);
            QCOMPARE(buffer.mid(256), QByteArray(64, '\xEE'));
            QCOMPARE(calls(s), reads);
            QCOMPARE(m_folder->sleeps().mid(before), sleeps);
        }
        uint8_t small[4];
        int32_t got = 5;
        QCOMPARE(lib.ReadWithRetry(PortSet::CPCL, small, 4, &got, 2, 10), lu::comm::kNoPrinterObject);
        QCOMPARE(got, 0);
        QVERIFY(calls(PortSet::CPCL).isEmpty());
    }

    void heldPort()
    {
        createAll();
        lib.CurrentPort = QStringLiteral("USB");
        // Only the first open is scripted to fail with -2. The two later opens in this test
        // succeed.
        fakeScript(PortSet::TSPL).openResults = {-2};
        QVERIFY(!lib.OpenHeldPort());
        QVERIFY(!lib.heldOpen());
        QCOMPARE(m_folder->messages().texts(), QStringList{"Open port failed:-2"});

        // The failed attempt left the flag clear: the next call opens again, the one after that does not.
        QVERIFY(lib.OpenHeldPort());
        // This call finds the port already held and does not open again, so just two PortOpen
        // calls are recorded in all.
        QVERIFY(lib.OpenHeldPort());
        QCOMPARE(calls(PortSet::TSPL), (QStringList{"PortOpen USB", "PortOpen USB"}));

        // The protocol query may change the dispatch while the port is held: the held library is closed.
        lib.ProtocolType = 0;
        lib.CloseHeldPort();
        QVERIFY(!lib.heldOpen());
        QCOMPARE(calls(PortSet::TSPL).last(), QStringLiteral("PortClose"));
        QVERIFY(calls(PortSet::ESC).isEmpty());
        // Nothing is held any more, so the count of PortClose calls stays at one.
        lib.CloseHeldPort(); // nothing held: nothing closed
        QCOMPARE(calls(PortSet::TSPL).count(QStringLiteral("PortClose")), 1);
    }

    void newPrinterObjectReleasesThePrevious()
    {
        createAll();
        lib.CurrentPort = kCom1;
        QVERIFY(lib.OpenHeldPort());
        QVERIFY(lib.comOpen());
        // Replacing the printer object destroys the old one without a PortClose call, and clears
        // both the serial flag and the held flag.
        QCOMPARE(lib.CreatePrinter(PortSet::TSPL, QStringLiteral("Oak")), 0);
        QCOMPARE(calls(PortSet::TSPL), (QStringList{"PortOpen " + kCom1, "PrinterDestroy", "PrinterCreator Oak"}));
        QVERIFY(!lib.comOpen());
        QVERIFY(!lib.heldOpen());
        // The new object opens the serial port itself.
        QVERIFY(lib.OpenHeldPort());
        // Because the flags were cleared, the next held open reaches the library again instead of
        // taking the serial shortcut.
        QCOMPARE(calls(PortSet::TSPL).last(), "PortOpen " + kCom1);
    }

    void drainUsesTheShortReadOfTheLibrary()
    {
        createAll();
        queueChunks(PortSet::TSPL, {QByteArray("old answer")});
        QByteArray dropped;
        // The 512-byte limit and 30 ms wait pass straight through to the library's timed read.
        QCOMPARE(lib.DrainBytes(PortSet::TSPL, 512, 30, &dropped), 0);
        QCOMPARE(dropped, QByteArray("old answer"));
        QCOMPARE(calls(PortSet::TSPL), QStringList{"ReadDataTimeout 512 30"});

        // Dispatched, with the layer's own bounds; nothing waiting drops nothing.
        lib.ProtocolType = 0;
        // With ProtocolType 0, the set-less drain goes to ESC, using the layer's default limit and
        // wait.
        QCOMPARE(lib.DrainBytes(lu::comm::kDrainMax, lu::comm::kDrainGraceMs, &dropped), 0);
        QVERIFY(dropped.isEmpty());
        QCOMPARE(calls(PortSet::ESC), QStringList{QStringLiteral("ReadDataTimeout %1 %2")
                                                      .arg(lu::comm::kDrainMax)
                                                      .arg(lu::comm::kDrainGraceMs)});

        // A library that over-reports is not read past the buffer.
        queueChunks(PortSet::ESC, {QByteArray("abcdef")});
        // Six bytes are waiting and the fake claims 10 more than it gave. With a 4-byte limit,
        // exactly "abcd" is dropped.
        fakeScript(PortSet::ESC).overReport = 10;
        QCOMPARE(lib.DrainBytes(PortSet::ESC, 4, 0, &dropped), 0);
        QCOMPARE(dropped, QByteArray("abcd"));

        // A library without the short read is drained with its plain read.
        lu::comm::PortLibraryTable plain = FakePortLibrary::table(PortSet::CPCL);
        // Without the timed read, the drain falls back to ReadData with the same limit. The 30 ms
        // wait has no call to carry it.
        plain.ReadDataTimeout = nullptr;
        lib.setTable(PortSet::CPCL, plain);
        queueChunks(PortSet::CPCL, {QByteArray("x")});
        QCOMPARE(lib.DrainBytes(PortSet::CPCL, 64, 30, &dropped), 0);
        QCOMPARE(dropped, QByteArray("x"));
        QCOMPARE(calls(PortSet::CPCL), QStringList{"ReadData 64"});

        // Without a printer object nothing reaches the library.
        lib.ReleasePrinter(PortSet::TSPL);
        clearCalls();
        QCOMPARE(lib.DrainBytes(PortSet::TSPL), lu::comm::kNoPrinterObject);
        QCOMPARE(lib.LastPortResult, lu::comm::kNoPrinterObject);
        QVERIFY(calls(PortSet::TSPL).isEmpty());
    }

    void missingEntryPointsFailLikeTheLibrary()
    {
        // An empty table has no creator. CreatePrinter reports kPortLibraryMissing and leaves no
        // handle.
        lib.setTable(PortSet::TSPL, {});
        QCOMPARE(lib.CreatePrinter(PortSet::TSPL, QStringLiteral("Poplar")), lu::comm::kPortLibraryMissing);
        QCOMPARE(lib.handle(PortSet::TSPL), nullptr);

        // An object exists but the library offers nothing else.
        lu::comm::PortLibraryTable onlyCreator;
        onlyCreator.PrinterCreator = FakePortLibrary::table(PortSet::TSPL).PrinterCreator;
        lib.setTable(PortSet::TSPL, onlyCreator);
        QCOMPARE(lib.CreatePrinter(PortSet::TSPL, QStringLiteral("Poplar")), 0);
        uint8_t buf[4];
        int32_t got = 3;
        QByteArray sn;
        const int32_t missing = lu::comm::kPortLibraryMissing;
        // Every operation whose entry point is absent returns the same code. The failed open
        // leaves the serial flag clear.
        QCOMPARE(lib.OpenPort(PortSet::TSPL, kCom1), missing);
        QVERIFY(!lib.comOpen());
        QCOMPARE(lib.WriteBytes(PortSet::TSPL, QByteArray("x")), missing);
        QCOMPARE(lib.ReadBytes(PortSet::TSPL, buf, 4, &got), missing);
        // The count is zeroed on this failure, although it was set to 3.
        QCOMPARE(got, 0);
        QCOMPARE(lib.ReadUntilEnd(PortSet::TSPL, buf, 4, 0, &got), missing);
        QCOMPARE(lib.ReadWithRetry(PortSet::TSPL, buf, 4, &got, 2, 1), missing);
        QCOMPARE(lib.DrainBytes(PortSet::TSPL), missing);
        QCOMPARE(lib.ClosePort(PortSet::TSPL), missing);
        QCOMPARE(lib.SelfTest(), missing);
        QCOMPARE(lib.GetSN(&sn), missing);
        QVERIFY(!lib.OpenOrWarn());
        // The box shows the code as -100.
        QCOMPARE(m_folder->messages().texts(), QStringList{"Open port failed:-100"});
        // With no PrinterDestroy entry, the release has nothing to call.
        lib.CloseAndRelease(); // no destroy entry point: nothing happens, nothing crashes
    }

    void tsplExtras()
    {
        createAll();
        QByteArray sn;
        QCOMPARE(lib.GetSN(&sn), 0);
        // The fake's serial number has no terminator. The copy stops at 32 bytes.
        QCOMPARE(sn, QByteArray(32, 'S')); // an unterminated answer stops at the 32 bytes
        QCOMPARE(lib.SelfTest(), 0);
        QCOMPARE(calls(PortSet::TSPL), (QStringList{"TSPL_GetSN", "TSPL_SelfTest"}));
        lu::app::CommonTexts::set(QStringLiteral("_Err_CreatePrinter"), QStringLiteral("Create failed"));
        // Both texts are built as "<common text>:<code>", keeping the code's sign.
        QCOMPARE(PrinterLib::createErrorText(-11), QStringLiteral("Create failed:-11"));
        QCOMPARE(PrinterLib::portErrorText(-8), QStringLiteral("Open port failed:-8"));
    }

    void portErrorsSayWhy()
    {
        // Reasons are looked up under "_Err_PortReason_" followed by the code without its minus
        // sign: -2 uses "_Err_PortReason_2" and -100 uses "_Err_PortReason_100".
        lu::app::CommonTexts::set(QStringLiteral("_Err_PortReason_2"), QStringLiteral("No such device."));
        lu::app::CommonTexts::set(QStringLiteral("_Err_PortReason_100"), QStringLiteral("Library missing."));
        QCOMPARE(PrinterLib::portErrorReason(-2), QStringLiteral("No such device."));
        QCOMPARE(PrinterLib::portErrorReason(-100), QStringLiteral("Library missing."));
        // Zero, positive codes, negative codes with no text set, and the int32_t minimum all give
        // no reason.
        for (int32_t code : {0, 5, 1, -16, -99, -101, std::numeric_limits<int32_t>::min()})
            QVERIFY2(PrinterLib::portErrorReason(code).isEmpty(), qPrintable(QString::number(code)));
        // When a reason exists, it follows the port error text on a new line. Otherwise the
        // message is the error text alone.
        QCOMPARE(PrinterLib::portErrorMessage(-2), QStringLiteral("Open port failed:-2\nNo such device."));
        QCOMPARE(PrinterLib::portErrorMessage(-8), QStringLiteral("Open port failed:-8")); // no text for it here

        createAll();
        lib.CurrentPort = QStringLiteral("USB");
        fakeScript(PortSet::TSPL).openResults = {-2};
        QVERIFY(!lib.OpenOrWarn());
        QCOMPARE(m_folder->messages().texts(), QStringList{"Open port failed:-2\nNo such device."});
        // The two reasons are emptied again, so they do not show up in the messages of later
        // tests.
        lu::app::CommonTexts::set(QStringLiteral("_Err_PortReason_2"), QString());
        lu::app::CommonTexts::set(QStringLiteral("_Err_PortReason_100"), QString());
    }

    void usbWatcherDeliversToItsHandlers()
    {
        lu::comm::TUSB usb;
        QList<QPair<lu::comm::TUSB *, uint32_t>> seen;
        // With no handler installed yet, delivery does nothing and nothing is recorded.
        usb.deliver(lu::comm::TUSB::eventForAction("add")); // no handler yet: ignored
        usb.setOnArrival([&](lu::comm::TUSB *u, uint32_t e) { seen.append({u, e}); });
        usb.setOnRemoval([&](lu::comm::TUSB *u, uint32_t e) { seen.append({u, e}); });
        for (const char *action : {"add", "bind", "remove", "change", "unbind"})
            usb.deliver(lu::comm::TUSB::eventForAction(action));
        // Of the five actions, only add and remove reach a handler, with 0x8000 and 0x8004. Both
        // handlers append to one list, so its order is the order of delivery, and each handler
        // receives the watcher itself.
        QCOMPARE(seen, (QList<QPair<lu::comm::TUSB *, uint32_t>>{{&usb, 0x8000}, {&usb, 0x8004}}));
    }
};

QTEST_GUILESS_MAIN(TestPortLayer)
#include "test_port_layer.moc"
