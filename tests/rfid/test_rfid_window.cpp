// The RFID window offscreen against the simulator over the real port libraries: every button's exchange with the
// boxes it ends with and what the simulated module did; the window disabled with the busy cursor while the worker
// runs (and still painting), enabled with the port closed after each; the key filters, the length label, the log
// memo; the main window's button opening it.
#include "app/Startup.h"
#include "app/mdlGlobal.h"
#include "comm/mdlPrinterLib.h"
#include "diag/FormRfidSet.h"
#include "diag/Windows.h"
#include "printers/FormMain_Label.h"
#include "sim/testing/SimulatorProcess.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

using namespace lu;
using diag::TfrmRfidSet;
using platform::MessageService;

namespace {
// Same model names as in the CLI test: a general model and a CPCL RFID one.
const QString kGeneral = QStringLiteral("Juniper J310RF");
const QString kCpcl = QStringLiteral("Heather H30RF");

// The tool started with the main window, one printer in the list, selected.
struct Tool {
    // Builds a program folder whose printer list holds the single line "model|NET|descriptor", and
    // creates the holders in English. It then reloads the port libraries, shows the main window
    // and selects that printer as a click would.
    explicit Tool(const QString &model, const QString &descriptor)
    {
        // The CPCL RFID model is one of the mobile tool's: this program folder's catalog offers it too.
        folder.writeFile("files/CompanyPrinterList_Label.txt",
                         folder.readFile("files/CompanyPrinterList_Label.txt") + "\r\nHeather H30RF\r\n");
        folder.writeFile("files/PrinterList.txt", (model + "|NET|" + descriptor + "\r\n").toUtf8());
        const QStringList args{QStringLiteral("-EN")};
        app::startup::askDebugQuestions();
        app::startup::createHolders(args);
        // Resetting before loading gives each test a fresh library with no handle left over from
        // an earlier test.
        comm::PrinterLib::instance().reset();
        comm::PrinterLib::instance().loadLibraries();
        main = std::make_unique<printers::T_frmMain_Label>(args);
        main->show();
        auto *list = main->findChild<QTreeWidget *>("lvPrinterList");
        list->setCurrentItem(list->topLevelItem(0));
        main->lvPrinterListClick();
        // Clearing the recorded boxes here makes the tests count only the boxes the RFID window
        // shows.
        folder.messages().clear();
    }
    test::TestProgramFolder folder;
    std::unique_ptr<printers::T_frmMain_Label> main;
};

// Finds a named child of type T; a missing control stops the whole run with qFatal, instead of
// crashing later on a null pointer.
template <typename T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Port 0 lets the system pick a free local port. Closing the server at once leaves a port that
// refuses connections, which portFailureLeavesWindowEnabled relies on.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

QByteArray kv(const QByteArray &body) { return "\x1b\x1c& V1 " + body + "\r\n"; }
} // namespace

class TestRfidWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before any test builds a window.
    void initTestCase() { diag::registerWindows(); }

    void operations_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("input"); // the write data, power or RSSI value
        QTest::addColumn<bool>("readBack");
        QTest::addColumn<QString>("box");   // "E:text" error box, "I:text" information box
        QTest::addColumn<QString>("readEdit");
        QTest::addColumn<QString>("stateCheck"); // "field=value" of the simulator's rfid state
        const QStringList none;
        QTest::newRow("read: data") << kGeneral << none << "btnRfidR" << "" << false << "I:Read completed!"
                                    << "E28011700000020A1B2C3D4E" << "";
        // The fault rule drops the answer to rfid_wr, so the read polls in vain and fails.
        QTest::newRow("read: nothing") << kGeneral << QStringList{"--fault", "setval:rfid_wr=none"} << "btnRfidR" << ""
                                       << false << "E:Read failed!" << "" << "";
        QTest::newRow("read: NG") << kGeneral << QStringList{"--rfid-no-tag"} << "btnRfidR" << "" << false
                                  << "E:Read failed!" << "" << "";
        QTest::newRow("read: error") << kGeneral << QStringList{"--rfid-error"} << "btnRfidR" << "" << false
                                     << "E:Read failed!" << "" << "";
        // The delayed answer still arrives within the polling time, so the read succeeds.
        QTest::newRow("read: slow answer") << kGeneral << QStringList{"--rfid-delay", "2500"} << "btnRfidR" << ""
                                           << false << "I:Read completed!" << "E28011700000020A1B2C3D4E" << "";
        // With read-back, the read field shows the written data upper-cased.
        QTest::newRow("write, read back") << kGeneral << none << "btnRfidW" << "a1b2c3" << true
                                          << "I:Write succeeded!" << "A1B2C3" << "writes=1";
        // Write failures come in an information box, unlike read failures.
        QTest::newRow("write, read back fails") << kGeneral << QStringList{"--rfid-write-fails"} << "btnRfidW"
                                                << "A1B2" << true << "I:Write failed!" << "" << "writes=0";
        QTest::newRow("plain write: ok") << kGeneral << none << "btnRfidW" << "A1B2" << false << "I:Write succeeded!"
                                         << "" << "writes=1";
        QTest::newRow("plain write: NG") << kGeneral << QStringList{"--rfid-no-tag"} << "btnRfidW" << "A1B2" << false
                                         << "I:Write failed!" << "" << "writes=0";
        QTest::newRow("plain write: silence") << kGeneral << QStringList{"--fault", "setval:rfid_wr=none"}
                                              << "btnRfidW" << "A1B2" << false
                                              << "I:The write command was sent. Please wait while the printer "
                                                 "writes the tag!"
                                              << "" << "";
        // The odd-length data is refused, so nothing is sent and the counter stays at 0.
        QTest::newRow("plain write: odd digits") << kGeneral << none << "btnRfidW" << "A1B" << false
                                                 << "E:Current input length: 1.5 bytes" << "" << "writes=0";
        QTest::newRow("power 150") << kGeneral << none << "btnWTranPower" << "150" << false << "I:Write succeeded!"
                                   << "" << "power=150";
        // The refused power keeps the simulator at its starting power of 100.
        QTest::newRow("power 151") << kGeneral << none << "btnWTranPower" << "151" << false
                                   << "I:The transmit power must be in the range 0~150" << "" << "power=100";
        QTest::newRow("RSSI 255") << kGeneral << none << "btnWRssiStrength" << "255" << false << "I:Write succeeded!"
                                  << "" << "rssi=255";
        // The refused RSSI leaves the simulator's starting 120.
        QTest::newRow("RSSI 256") << kGeneral << none << "btnWRssiStrength" << "256" << false
                                  << "I:The RSSI threshold must be in the range 0~255" << "" << "rssi=120";
        QTest::newRow("calibration") << kGeneral << none << "btnRfidLearn" << "" << false
                                     << "I:Command sent. Please wait until the printer has finished!" << ""
                                     << "calibrations=1";
        // The CPCL rows start the simulator with these flags and no model name.
        const QStringList cpcl{"--lang", "CPCL", "--rfid-cpcl"};
        QTest::newRow("CPCL model: read") << kCpcl << cpcl << "btnRfidR" << "" << false << "I:Read completed!"
                                          << "E28011700000020A1B2C3D4E" << "";
        QTest::newRow("CPCL model: write, read back") << kCpcl << cpcl << "btnRfidW" << "0011" << true
                                                      << "I:Write succeeded!" << "0011" << "writes=1";
    }
    void operations()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, simArgs);
        QFETCH(QString, button);
        QFETCH(QString, input);
        QFETCH(bool, readBack);
        QFETCH(QString, box);
        QFETCH(QString, readEdit);
        QFETCH(QString, stateCheck);
        sim::SimulatorProcess sim;
        QVERIFY2(sim.start(model == kCpcl ? QString() : model, simArgs), qPrintable(sim.errorString()));
        Tool tool(model, sim.descriptor());
        // The RFID window is parented to the main window.
        TfrmRfidSet w(tool.main.get());
        w.show();
        // For writes, the read length follows the data: "a1b2c3" gives 3, and "A1B" gives 1, since
        // qMax keeps it at least 1.
        if (button == u"btnRfidW") {
            child<QLineEdit>(&w, "edtRfidW")->setText(input);
            child<QCheckBox>(&w, "chkWR")->setChecked(readBack);
            // The read-back reads what the data covers.
            child<QLineEdit>(&w, "edtRfidRLen")->setText(QString::number(qMax(1, int(input.size()) / 2)));
        } else if (button == u"btnWTranPower") {
            child<QLineEdit>(&w, "edtTranPower")->setText(input);
        } else if (button == u"btnWRssiStrength") {
            child<QLineEdit>(&w, "edtRssiStrength")->setText(input);
        }
        // The spy is made before the click, so an operation that finishes at once is not missed.
        QSignalSpy finished(&w, &TfrmRfidSet::operationFinished);
        bool painted = false;
        QTimer::singleShot(50, &w, [&] { painted = true; });
        QTest::mouseClick(child<QPushButton>(&w, button.toLatin1()), Qt::LeftButton);
        // While the worker runs: disabled, busy cursor, and the window's thread keeps running its events.
        if (finished.isEmpty()) {
            // Checked only when the operation has not already finished by the time the click
            // returns; refused inputs can finish immediately.
            QVERIFY(!w.isEnabled());
            QVERIFY(QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
        }
        QTRY_VERIFY(painted);
        // Up to 30 s are allowed for slow answers and polling.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QVERIFY(w.isEnabled());
        QVERIFY(child<QPushButton>(&w, button.toLatin1())->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        // The range and odd-length rows are the refused ones; no port is opened for them, so there
        // is no handle to check.
        const bool refused = box.contains(u"range") || box.contains(u"1.5");
        if (!refused)
            QVERIFY(!comm::PrinterLib::instance().CurrentHandle()); // closed and released

        const auto &boxes = tool.folder.messages().entries();
        // Each operation ends with exactly one box.
        QCOMPARE(boxes.size(), 1);
        const auto kind = box.startsWith(u'E') ? MessageService::Kind::Error : MessageService::Kind::Information;
        // Only the start of the text is compared, so longer texts such as the silence one may
        // continue.
        QVERIFY2(boxes[0].kind == kind && boxes[0].text.startsWith(box.mid(2)), qPrintable(boxes[0].text));
        QCOMPARE(child<QLineEdit>(&w, "edtRfidR")->text(), readEdit);
        if (!readEdit.isEmpty())
            QCOMPARE(child<QPlainTextEdit>(&w, "mmoInfo")->toPlainText(), "001:" + readEdit);
        if (!stateCheck.isEmpty()) {
            const QStringList kv = stateCheck.split(u'=');
            // QTRY, because the state comes from the simulator's separate process and may lag.
            QTRY_COMPARE(sim.state()["rfid"].toObject()[kv[0]].toInt(), kv[1].toInt());
        }
        if (refused)
            QVERIFY(sim.receivedFrames().isEmpty()); // nothing sent
    }

    // The listed model's bytes on the wire, and its parameter read with the module version.
    void cpclModelBytesAndVersion()
    {
        sim::SimulatorProcess sim;
        // --rfid-version sets the module version that the parameter read gets back.
        QVERIFY2(sim.start(QString(), {"--lang", "CPCL", "--rfid-cpcl", "--rfid-version", "M-7.1"}),
                 qPrintable(sim.errorString()));
        Tool tool(kCpcl, sim.descriptor());
        TfrmRfidSet w(tool.main.get());
        QSignalSpy finished(&w, &TfrmRfidSet::operationFinished);
        child<QLineEdit>(&w, "edtRfidW")->setText("BEEF");
        child<QLineEdit>(&w, "edtRfidRLen")->setText("2");
        child<QCheckBox>(&w, "chkWR")->setChecked(true);
        QTest::mouseClick(child<QPushButton>(&w, "btnRfidW"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        // The frames are joined, since the CPCL lines may arrive split differently.
        QByteArray all;
        for (const QByteArray &b : sim.receivedFrames())
            all += b;
        QCOMPARE(all, kv("do \"rfid_print\"") + kv("setval \"rfid_wr\" \"w,h,2,1,BEEF\"")
                          + kv("setval \"rfid_wr\" \"r,h,2,1,2\"") + "! 0 200 200 240 1\r\nPRINT\r\n");
        QCOMPARE(child<QLineEdit>(&w, "edtRfidR")->text(), QStringLiteral("BEEF"));

        QTest::mouseClick(child<QPushButton>(&w, "btnReadPara"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 30000);
        // 100 and 120 are the simulator's starting levels, as the refused rows' state checks also
        // show.
        QCOMPARE(child<QLineEdit>(&w, "edtTranPower")->text(), QStringLiteral("100"));
        QCOMPARE(child<QLineEdit>(&w, "edtRssiStrength")->text(), QStringLiteral("120"));
        QCOMPARE(child<QLineEdit>(&w, "edtRfidVersion")->text(), QStringLiteral("M-7.1"));
        QVERIFY(!child<QLineEdit>(&w, "edtRfidVersion")->isReadOnly());
        QVERIFY(w.isEnabled());
        QVERIFY(!comm::PrinterLib::instance().CurrentHandle());
    }

    void portFailureLeavesWindowEnabled()
    {
        // Connecting to the closed port is refused, which the port library reports as -5.
        Tool tool(kGeneral, QStringLiteral("NET,127.0.0.1:%1").arg(closedPort()));
        TfrmRfidSet w(tool.main.get());
        QSignalSpy finished(&w, &TfrmRfidSet::operationFinished);
        QTest::mouseClick(child<QPushButton>(&w, "btnRfidR"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QCOMPARE(tool.folder.messages().entries().size(), 1);
        // The port error text and code, then why (the closed port refuses the connection).
        const QString text = tool.folder.messages().entries()[0].text;
        // The first line ends with the code and the second gives the library's reason for that
        // code.
        QVERIFY2(text.section(u'\n', 0, 0).endsWith(QLatin1String(":-5")), qPrintable(text));
        QCOMPARE(text.section(u'\n', 1), comm::PrinterLib::portErrorReason(-5));
        QVERIFY(w.isEnabled());
        QVERIFY(!comm::PrinterLib::instance().CurrentHandle());
    }

    void editsAndMemo()
    {
        // A USB descriptor is enough, since no exchange happens in this test.
        Tool tool(kGeneral, QStringLiteral("USB"));
        TfrmRfidSet w(tool.main.get());
        w.show();
        QVERIFY(w.minimumSize() == QSize(TfrmRfidSet::kMinWidth, TfrmRfidSet::kMinHeight));
        auto *edit = child<QLineEdit>(&w, "edtRfidW");
        auto *label = child<QLabel>(&w, "lblRfidIpnutLen");
        QCOMPARE(label->text(), QString());
        // Typed lowercase hex comes out upper-case, and 4 digits give 2 bytes.
        QTest::keyClicks(edit, "ab12");
        QCOMPARE(edit->text(), QStringLiteral("AB12"));
        QCOMPARE(label->text(), QStringLiteral("Current input length: 2 bytes"));
        // Only hex digits pass the filter: of "gxz-c" only c is kept, and the odd digit count
        // empties the label.
        QTest::keyClicks(edit, "gxz-c");
        QCOMPARE(edit->text(), QStringLiteral("AB12C"));
        QCOMPARE(label->text(), QString());
        // The field stops at 24 digits, which is 12 bytes.
        QTest::keyClicks(edit, QString(30, u'f'));
        QCOMPARE(edit->text().size(), 24);
        auto *len = child<QLineEdit>(&w, "edtRfidRLen");
        // The read length starts at 12.
        QCOMPARE(len->text(), QStringLiteral("12"));
        len->clear();
        // Only digits pass; the filter does not bound the value, so "17" is kept and would be
        // refused when used.
        QTest::keyClicks(len, "1a7");
        QCOMPARE(len->text(), QStringLiteral("17"));
        // For the general model the version field is read-only and the label says the version
        // cannot be read.
        QVERIFY(child<QLineEdit>(&w, "edtRfidVersion")->isReadOnly());
        QCOMPARE(child<QLabel>(&w, "txtSupport_RfidVersion")->text(),
                 QStringLiteral("This model does not support reading the RFID module version."));

        // The memo: hidden, shown and hidden again by a double-click on the top panel.
        auto *memo = child<QPlainTextEdit>(&w, "mmoInfo");
        QVERIFY(!memo->isVisible());
        // The height is recorded to show that the window grows when the memo appears.
        const int height = w.height();
        QTest::mouseDClick(child<QWidget>(&w, "pnlC"), Qt::LeftButton);
        QVERIFY(memo->isVisible());
        QVERIFY(w.height() > height);
        QTest::mouseDClick(child<QWidget>(&w, "pnlC"), Qt::LeftButton);
        QVERIFY(!memo->isVisible());
        // Numbered lines; past 1000 lines the memo starts again.
        for (int i = 0; i < 1001; ++i)
            w.addLogLine(QStringLiteral("x"));
        // 1001 lines still fit; the last one is numbered 1001.
        QCOMPARE(memo->document()->blockCount(), 1001);
        QVERIFY(memo->toPlainText().endsWith(QLatin1String("\n1001:x")));
        // The 1002nd line clears the memo, and numbering starts again at 001.
        w.addLogLine(QStringLiteral("y"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("001:y"));
        // The Close button stays centred.
        w.resize(800, 400);
        // QTRY, because the resize may be applied later.
        QTRY_COMPARE(w.width(), 800);
        auto *close = child<QPushButton>(&w, "btnClose");
        // A 2-pixel tolerance allows for rounding when centring.
        QVERIFY(qAbs(close->geometry().center().x() - w.width() / 2) <= 2);
    }

    void mainWindowOpensIt()
    {
        Tool tool(kGeneral, QStringLiteral("USB"));
        auto *button = tool.main->findChild<QPushButton *>("btnRfidSet");
        QVERIFY(button && button->isVisible());
        QString opened;
        // The click opens a modal window and blocks in its event loop. This zero-timer runs inside
        // that loop: it waits for the modal widget, records its name and closes it, so the click
        // returns.
        QTimer::singleShot(0, [&opened] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            opened = QApplication::activeModalWidget()->objectName();
            QApplication::activeModalWidget()->close();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(opened, QStringLiteral("TfrmRfidSet"));
    }
};

// A full QApplication is started, since the windows need one.
QTEST_MAIN(TestRfidWindow)
#include "test_rfid_window.moc"
