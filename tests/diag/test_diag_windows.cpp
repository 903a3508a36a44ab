// The diagnostic windows offscreen against the simulator: the information labels of each path, the status flags
// and refresh, the command test's send, read, repeat and refusal with the bytes the printer received, and the
// scan test's label. The scan test's ten silent cycles and its close in the middle of a test run on the scripted
// port library (the real one waits a second for every silent read).
#include "comm/mdlPrinterLib.h"
#include "diag/FormCommandTest.h"
#include "diag/FormPrinterInformation.h"
#include "diag/FormPrinterStatus.h"
#include "diag/FormScanTest.h"
#include "diag/CommandBytes.h"
#include "diag/ScanTest.h"
#include "diag/Windows.h"
#include "printers/WindowRegistry.h"
#include "tests/diag/DiagSimFixture.h"
#include "tests/fakes/FakePortLibrary.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace lu::diag;
using lu::sim::SimulatorProcess;

namespace {
// Looks a child up by object name; the tests rely on each named child existing in the window.
QString labelText(QWidget *w, const char *name) { return w->findChild<QLabel *>(name)->text(); }
QPushButton *button(QWidget *w, const char *name) { return w->findChild<QPushButton *>(name); }
} // namespace

// init gives every test slot a fresh DiagSimFixture and cleanup drops it, so a selected printer
// and the recorded messages never carry over from one test to the next.
class TestDiagWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<lu::test::DiagSimFixture> m_fx;

private Q_SLOTS:
    void init() { m_fx = std::make_unique<lu::test::DiagSimFixture>(); }
    void cleanup() { m_fx.reset(); }

    void information_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("version");
        QTest::newRow("journey, JourneyMM") << "Spruce S400" << QStringList{} << "" << "10 (m)" << "V 1.0.0";
        QTest::newRow("journey, beta version") << "Larch L300" << QStringList{"--version", "1.2.3.5"} << ""
                                               << "30 (m)" << "V 1.2.3.Beta5";
        QTest::newRow("mileage, date") << "Juniper J300" << QStringList{"--mileage", "1000"} << "20240115"
                                       << "25.4m" << "1.00.0";
    }
    void information()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, args);
        QFETCH(QString, date);
        QFETCH(QString, length);
        QFETCH(QString, version);
        SimulatorProcess sim;
        // select starts the simulator with these arguments and makes it the chosen printer; on
        // failure QVERIFY ends the test.
        QVERIFY(m_fx->select(sim, model, args));
        T_frmPrinterInformation w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Printer information"));
        // The QTRY macros poll their condition while running the event loop, up to a timeout,
        // because the window reads after it is shown.
        QTRY_VERIFY(!w.isReading());
        QTRY_COMPARE(labelText(&w, "lblPrintLengthV"), length);
        QCOMPARE(labelText(&w, "lblFirmwareVerV"), version);
        QCOMPARE(w.findChild<QLabel *>("lblProduceDate")->isVisible(), !date.isEmpty());
        QCOMPARE(labelText(&w, "lblProduceDateV"), date);
        button(&w, "btnClose")->click();
        // An empty message record shows that no error was reported to the user during the reads.
        QVERIFY(m_fx->folder().messages().entries().isEmpty());
    }

    void status()
    {
        SimulatorProcess sim;
        // Byte 18 = 0x11 gives head too hot and out of labels, and byte 17 = 0x30 gives the shared
        // illegal-command and cover-open line, as in the unit test's rows.
        QVERIFY(m_fx->select(sim, "Spruce S400", {"--status-byte", "18=0x11", "--status-byte", "17=0x30"}));
        T_frmPrinterStatus w;
        w.show();
        auto *edit = w.findChild<QTextEdit *>("RichEdit1");
        const QString text = "Print head too hot\nOut of labels\nIllegal commandCover open\n";
        QTRY_COMPARE(edit->toPlainText(), text);
        edit->clear();
        // Refresh is enabled again only once the first read is over, so the second read cannot
        // overlap it.
        QTRY_VERIFY(button(&w, "btnRefresh")->isEnabled());
        button(&w, "btnRefresh")->click(); // works again: the printer object is made anew
        QTRY_COMPARE(edit->toPlainText(), text);
        // Two getval records confirm one read when the window was shown and one for the refresh.
        QCOMPARE(sim.records("in", "getval").size(), 2);
    }

    void statusShortAnswer()
    {
        SimulatorProcess sim;
        // The fault makes the printer_status answer 19 bytes long, which the window shows as the
        // read-error text, as in the unit test's 19-byte row.
        QVERIFY(m_fx->select(sim, "Spruce S400", {"--fault", "getval:printer_status=short:19"}));
        T_frmPrinterStatus w;
        w.show();
        QTRY_COMPARE(w.findChild<QTextEdit *>("RichEdit1")->toPlainText(), QStringLiteral("Failed to read data"));
    }

    void commandTestSendAndRead()
    {
        SimulatorProcess sim;
        QVERIFY(m_fx->select(sim, "Spruce S300", {"--version", "1.2.3"}));
        T_frmCommandTest w;
        w.show();
        auto *page = w.findChild<QPlainTextEdit *>("RE1");
        page->setPlainText("0x1B,0x40");
        button(&w, "btnSend")->click();
        QTRY_VERIFY(!w.isBusy());
        QVERIFY(w.portOpen()); // left open for the next send
        // The simulator's record can come after the window is idle, so the test waits for the raw
        // input before comparing its bytes.
        QVERIFY(sim.waitForRecord([](const QJsonObject &r) { return r["dir"] == "in" && r["kind"] == "raw"; }));
        QCOMPARE(sim.receivedHex("raw"), QStringList{"1B 40"});

        // Text mode: the bytes as typed, line breaks as CR LF; read after send shows the answer in hex.
        w.findChild<QRadioButton *>("rdoChar")->setChecked(true);
        // The simulator was started with version 1.2.3, so its answer reads back as the three
        // bytes 01 02 03 in hex-mode form, with a blank after each.
        page->setPlainText("ZZZGETVERSION\n");
        w.findChild<QCheckBox *>("chkSendAndRead")->setChecked(true);
        button(&w, "btnSend")->click();
        QTRY_COMPARE(w.findChild<QTextEdit *>("txtReadData")->toPlainText(), QStringLiteral("01 02 03 "));
        QTRY_VERIFY(!w.isBusy());
        QCOMPARE(sim.records("in", "version").size(), 1);

        // The read button reads and closes the port.
        button(&w, "btnReadData")->click();
        QTRY_VERIFY(!w.portOpen());
        QTRY_VERIFY(!w.isBusy());
        w.close();
        QVERIFY(m_fx->folder().messages().entries().isEmpty());
    }

    void commandTestRefusesFaultyToken()
    {
        SimulatorProcess sim;
        QVERIFY(m_fx->select(sim, "Spruce S300"));
        T_frmCommandTest w;
        w.show();
        w.findChild<QPlainTextEdit *>("RE2")->setPlainText("1B 40 ZZ 0A");
        // The faulty text is on the second page, so the test switches tabs to make that page the
        // one sent.
        w.findChild<QTabWidget *>("tabCommandPages")->setCurrentIndex(1);
        button(&w, "btnSend")->click();
        // The error is checked right after the click, so the conversion and its message happen
        // within the click itself.
        QCOMPARE(m_fx->folder().messages().texts(), QStringList{"Command Error!2|ZZ"});
        // 200 ms gives any stray send time to reach the simulator before the test checks that
        // nothing arrived.
        QTest::qWait(200);
        QVERIFY(sim.receivedHex("raw").isEmpty());
    }

    void commandTestRepeat()
    {
        SimulatorProcess sim;
        QVERIFY(m_fx->select(sim, "Spruce S300"));
        T_frmCommandTest w;
        w.show();
        w.findChild<QPlainTextEdit *>("RE1")->setPlainText("1B 40");
        // Checking repeat enables the interval field, as the next line confirms.
        w.findChild<QCheckBox *>("chkRecycle")->click();
        auto *interval = w.findChild<QLineEdit *>("txtSleepTime");
        QVERIFY(interval->isEnabled());
        interval->setText("50");
        // Calling the field's exit handler directly corrects 50 up to the 100 ms minimum, as
        // fixedSleepTime does.
        w.txtReadLenExit(interval); // leaving the field
        QCOMPARE(interval->text(), QStringLiteral("100"));
        interval->setText("0"); // pasted, the field not left: still no timer below 100 ms
        button(&w, "btnSend")->click();
        // The timer takes repeatInterval of the uncorrected 0, which is 100.
        QCOMPARE(w.findChild<QTimer *>("timSend")->interval(), 100);
        // While the repeat runs, the send button reads Stop and the interval field is locked.
        QCOMPARE(button(&w, "btnSend")->text(), QStringLiteral("Stop"));
        QVERIFY(!interval->isEnabled());
        QTRY_VERIFY(w.repeatCount() >= 3);
        button(&w, "btnSend")->click();
        QCOMPARE(button(&w, "btnSend")->text(), QStringLiteral("Send"));
        // Stopping the repeat also closes the port.
        QVERIFY(!w.portOpen());
        const int sends = w.repeatCount();
        QCOMPARE(w.findChild<QLabel *>("lblRecycleTimes")->text(), QString::number(sends) + " times");
        // Waits until the simulator has received as many raw inputs as the window counted sends,
        // then checks that each one carried the same two bytes.
        QVERIFY(sim.waitForRecord([&](const QJsonObject &) { return sim.receivedHex("raw").size() == sends; }));
        QCOMPARE(sim.receivedHex("raw"), QStringList(QList<QString>(sends, "1B 40")));
    }

    // No simulator is needed, since mode changes and file loading touch no port.
    void commandTestModeChange()
    {
        T_frmCommandTest w;
        w.show();
        auto *page = w.findChild<QPlainTextEdit *>("RE1");
        w.findChild<QRadioButton *>("rdoChar")->setChecked(true);
        page->setPlainText("AB");
        w.findChild<QRadioButton *>("rdoHex")->setChecked(true);
        QCOMPARE(page->toPlainText(), QStringLiteral("41 42 "));
        // In hexadecimal mode only hexadecimal digits and blanks are typed.
        page->setFocus();
        page->moveCursor(QTextCursor::End);
        // X and z are refused, while the lower-case a is kept and no blank is inserted.
        QTest::keyClicks(page, "0aXz");
        QCOMPARE(page->toPlainText(), QStringLiteral("41 42 0a"));
        w.findChild<QRadioButton *>("rdoChar")->setChecked(true);
        // Back in text mode, 0a becomes a line break after AB.
        QCOMPARE(page->toPlainText(), QStringLiteral("AB\n"));

        // A loaded file: its lines in text mode, its bytes in hexadecimal mode.
        m_fx->folder().writeFile("cmd.txt", "AB\r\nC\r\n");
        const QString path = m_fx->folder().path() + "cmd.txt";
        w.loadFile(path);
        // In text mode the file's CR LF lines are joined with plain line breaks and the last one
        // is dropped; in hex mode every byte shows, CR LF included.
        QCOMPARE(page->toPlainText(), QStringLiteral("AB\nC"));
        QCOMPARE(w.findChild<QLineEdit *>("txtLoadFileName")->text(), path);
        w.findChild<QRadioButton *>("rdoHex")->setChecked(true);
        w.loadFile(path);
        QCOMPARE(page->toPlainText(), QStringLiteral("41 42 0D 0A 43 0D 0A "));
    }

    void scanTest()
    {
        SimulatorProcess sim;
        // The simulator answers the scan trigger with the two lines A and B after 300 ms.
        QVERIFY(m_fx->select(sim, "Acacia A400S", {"--scan", "A\\r\\nB", "--scan-delay", "300"}));
        T_frmScanTest w;
        w.show();
        QCOMPARE(w.windowTitle(), QString::fromUtf8("扫描测试"));
        w.findChild<QLineEdit *>("edtPrintWidth")->setText("108");
        button(&w, "btnScanTest")->click();
        QVERIFY(!button(&w, "btnScanTest")->isEnabled());
        // The button stays disabled for the whole test; it can take up to 15 s.
        QTRY_VERIFY_WITH_TIMEOUT(button(&w, "btnScanTest")->isEnabled(), 15000);
        QVERIFY(sim.waitForRecord([](const QJsonObject &r) { return r["dir"] == "in" && r["kind"] == "job"; }));
        // The simulator's hex record has no trailing blank, hence trimmed.
        QCOMPARE(sim.records("in", "job").first()["hex"].toString(),
                 hexDisplay("CLS\r\nSIZE 108 mm,30 mm\r\nTEXT 10,10,\"9\",0,50,50,\"A\"\r\n"
                                 "TEXT 10,50,\"9\",0,50,50,\"B\"\r\nPRINT 1\r\n").trimmed());
        QVERIFY(m_fx->folder().messages().entries().isEmpty());
    }

    void openedThroughTheRegistry()
    {
        // registerWindows must run before the names can be looked up.
        registerWindows();
        for (const char *name : {"T_frmCommandTest", "T_frmPrinterInformation", "T_frmPrinterStatus", "T_frmScanTest"})
            QVERIFY2(lu::printers::isWindowRegistered(name), name);
        SimulatorProcess sim;
        QVERIFY(m_fx->select(sim, "Spruce S400"));
        QString seen;
        // openRegisteredWindow blocks until the modal window closes, so a zero timer is used: it
        // runs inside that window's event loop, waits until the window is active and filled,
        // records its name, then closes it.
        QTimer::singleShot(0, [&seen] {
            QWidget *modal = nullptr;
            QTRY_VERIFY((modal = QApplication::activeModalWidget()));
            seen = modal->objectName();
            auto *edit = modal->findChild<QTextEdit *>("RichEdit1");
            QTRY_VERIFY(!edit->toPlainText().isEmpty());
            modal->close();
        });
        QVERIFY(lu::printers::openRegisteredWindow("T_frmPrinterStatus", nullptr)); // modal: returns when closed
        QCOMPARE(seen, QStringLiteral("T_frmPrinterStatus"));
    }

    void scanTestRefusesWidth()
    {
        // The scripted port library takes the place of the simulator here, and its calls are
        // counted.
        lu::test::FakePortLibrary fake;
        fake.createPrinter(lu::comm::PortSet::TSPL);
        T_frmScanTest w;
        w.show();
        w.findChild<QLineEdit *>("edtPrintWidth")->setText("109");
        button(&w, "btnScanTest")->click();
        QCOMPARE(m_fx->folder().messages().texts(), QStringList{QString::fromUtf8("打印宽度不能超过108mm")});
        // The width is refused before any port is opened.
        QCOMPARE(fake.count("TSPL:PortOpen"), 0);
    }

    void scanTestWithoutScan()
    {
        lu::test::FakePortLibrary fake;
        fake.createPrinter(lu::comm::PortSet::TSPL);
        T_frmScanTest w;
        w.show();
        button(&w, "btnScanTest")->click();
        // Nothing answers the trigger, so the test runs all its cycles; the timeout allows for
        // that.
        QTRY_VERIFY_WITH_TIMEOUT(button(&w, "btnScanTest")->isEnabled(), 20000);
        // The cycle count ends one above the kScanCycles triggers sent, and a single no-scan
        // message is shown.
        QCOMPARE(w.cycles(), kScanCycles + 1);
        QCOMPARE(fake.writes.count(scanTrigger()), kScanCycles);
        QCOMPARE(m_fx->folder().messages().texts(), QStringList{noScanText()});
    }

    void scanTestClosedWhileTesting()
    {
        lu::test::FakePortLibrary fake;
        fake.createPrinter(lu::comm::PortSet::TSPL);
        T_frmScanTest w;
        w.show();
        button(&w, "btnScanTest")->click();
        QTRY_VERIFY(fake.writes.count(scanTrigger()) >= 1);
        w.close();
        // Closing stops the test at once: isTesting is false right after close, no trigger follows
        // within 300 ms, and the port library's last call is the port close.
        QVERIFY(!w.isTesting());
        const int triggers = int(fake.writes.count(scanTrigger()));
        QTest::qWait(300);
        QCOMPARE(int(fake.writes.count(scanTrigger())), triggers); // no further cycle
        QCOMPARE(fake.calls.last(), QStringLiteral("TSPL:PortClose"));
    }
};

// Builds main with a QApplication, which the widgets need.
QTEST_MAIN(TestDiagWindows)
#include "test_diag_windows.moc"
