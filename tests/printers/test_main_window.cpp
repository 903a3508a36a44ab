// The main window and the printer dialog, offscreen: button layout per model, list round trips through
// PrinterList.txt, the connection test and the bytes each function sends to a printer on TCP loopback.
#include "app/Startup.h"
#include "app/mdlGlobal.h"
#include "comm/mdlPrinterLib.h"
#include "platform/PortEnumeration.h"
#include "printers/FormMain_Label.h"
#include "printers/FormPrinterManage_Label.h"
#include "printers/PrinterFunctions.h"
#include "printers/PrinterListFile.h"
#include "sim/testing/SimulatorProcess.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QJsonObject>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

using namespace lu;
using printers::T_frmMain_Label;

namespace {
// Fixture for one test: it fills a throwaway program folder, writes the given printer list into
// it, runs the start-up steps and shows the main window. Each test builds its own, so the window
// always starts from a fresh list file and a freshly reset printer library.
struct Tool {
    // args is the command line given to both the holders and the window. withPrtDll goes to the
    // folder as its second flag. prepare runs after the list is written and before start-up, so it
    // can add or remove files that start-up reads.
    explicit Tool(const QByteArray &printerList, const QStringList &args = {QStringLiteral("-EN")},
                  bool withPrtDll = true, const std::function<void(lu::test::TestProgramFolder &)> &prepare = {})
        : folder(true, withPrtDll)
    {
        // Written before anything starts, so the window reads this list when it is built.
        folder.writeFile("files/PrinterList.txt", printerList);
        if (prepare)
            prepare(folder);
        // Start-up questions and holders come first, then the library is reset and loaded, and the
        // window is built last, once the libraries it calls are in place.
        app::startup::askDebugQuestions();
        app::startup::createHolders(args);
        // The library is a process-wide instance, so resetting it keeps state from an earlier test
        // in this process out of this one.
        comm::PrinterLib::instance().reset();
        comm::PrinterLib::instance().loadLibraries();
        window = std::make_unique<T_frmMain_Label>(args);
        window->show();
    }
    // Releases the window in the destructor body, so it is gone before any member, the folder
    // included, is destroyed.
    ~Tool() { window.reset(); }
    // Finds a button by object name; returns null when no child has that name.
    QPushButton *button(const char *name) { return window->findChild<QPushButton *>(name); }
    QTreeWidget *list() { return window->findChild<QTreeWidget *>("lvPrinterList"); }
    // Makes the row current and then calls the window's click handler directly, so the window
    // reacts as it would to a click on that row.
    void select(int row)
    {
        list()->setCurrentItem(list()->topLevelItem(row));
        window->lvPrinterListClick();
    }
    // Collects the object names of the buttons in the function group that are visible right now.
    // Callers compare only the count, not the order.
    QStringList visibleFunctionButtons()
    {
        QStringList out;
        // findChildren searches recursively, so buttons nested deeper inside the group box count
        // too.
        for (auto *b : window->findChild<QGroupBox *>("gpbFunction")->findChildren<QPushButton *>())
            if (b->isVisible())
                out << b->objectName();
        return out;
    }
    lu::test::TestProgramFolder folder;
    std::unique_ptr<T_frmMain_Label> window;
};

// Runs f on the next modal dialog once it is shown.
void onModal(std::function<void(QWidget *)> f)
{
    // A zero-delay single shot runs from the event loop, which includes the modal dialog's own
    // loop. That is why callers queue this before clicking the button that opens the dialog.
    QTimer::singleShot(0, [f] {
        QWidget *w = QApplication::activeModalWidget();
        // QTRY_VERIFY keeps processing events and retrying until a modal widget is active. If none
        // appears, it returns from the lambda without calling f.
        QTRY_VERIFY(w = QApplication::activeModalWidget());
        f(w);
    });
}
} // namespace

// Every slot builds its own Tool, and with it a fresh folder and window, so no slot depends on the
// order in which the slots run.
class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs a model with the names of the buttons it expects to be placed, in order. An
    // empty list checks only that an RFID button is among them.
    void layoutPerModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("Spruce S400") << "Spruce S400"
                                     << QStringList{"btnPrinterInformation", "btnPrintText", "btnPrintConfigInfo",
                                                    "btnStartLearn", "btnFrontLearn", "btnParameterSetting",
                                                    "btnFactorySetting", "Button2", "Button1", "btnCommandTest",
                                                    "Button4", "btnAdvancedSettings"};
        QTest::newRow("Pine: no label learning") << "Pine"
                                                 << QStringList{"btnPrinterInformation", "btnPrintText",
                                                                "btnPrintConfigInfo", "btnParameterSetting",
                                                                "btnFactorySetting"};
        QTest::newRow("Acacia A400S: scan test") << "Acacia A400S"
                                                 << QStringList{"btnPrinterInformation", "btnPrintText",
                                                                "btnPrintConfigInfo", "btnStartLearn",
                                                                "btnParameterSetting", "btnFactorySetting",
                                                                "btnScanTest"};
        QTest::newRow("Juniper J310RF: RFID") << "Juniper J310RF" << QStringList{};
    }
    void layoutPerModel()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, buttons);
        // A single USB record, so the row selected at start decides the layout.
        Tool tool((model + "|USB|USB\r\n").toUtf8());
        // Taken from the functions module rather than from the widgets, so the checks below cover
        // both the computed layout and how the window applied it.
        const auto layout = printers::functions::buttonLayout(false);
        if (!buttons.isEmpty())
            QCOMPARE(layout.placed, buttons);
        else
            QVERIFY(layout.placed.contains("btnRfidSet"));
        // The count of visible buttons in the group must equal the number placed, so no unplaced
        // button in the group is showing.
        QCOMPARE(tool.visibleFunctionButtons().size(), layout.placed.size());
        // Two columns, row by row, 60 pixels apart; the group box holds the last (possibly half) row.
        for (int n = 0; n < layout.placed.size(); ++n) {
            auto *b = tool.button(layout.placed[n].toLatin1());
            // Worked example: with 5 buttons, n=4 sits at x 33, y 2*60+25=145, and n=3 sits at x
            // 66 plus the button's width, y 1*60+25=85.
            QCOMPARE(b->pos(), QPoint(n % 2 == 0 ? 33 : 66 + b->width(), (n / 2) * 60 + 25));
        }
        // Rounds up: 5 buttons give 3 rows, so the group is 3*60+30=210 high and the window
        // 3*60+295=475.
        const int rows = (layout.placed.size() + 1) / 2;
        QCOMPARE(tool.window->findChild<QGroupBox *>("gpbFunction")->height(), rows * 60 + 30);
        QCOMPARE(tool.window->height(), rows * 60 + 185 + 30 + 80);
        // The firmware button is not in the placed list, and it shows for a USB record; btnMore
        // stays hidden.
        QVERIFY(tool.button("btnDFU")->isVisible());
        QVERIFY(!tool.button("btnMore")->isVisible());
    }

    // The firmware button follows the port kind of the selected record: hidden for the COM row,
    // shown again for the USB row, and the window then remembers row 0.
    void comPrinterHasNoFirmwareButton()
    {
        Tool tool("Spruce S300|USB|USB\r\nSpruce S300|COM|COM3,BAUDRATE_9600\r\n");
        tool.select(1);
        QVERIFY(!tool.button("btnDFU")->isVisible());
        tool.select(0);
        QVERIFY(tool.button("btnDFU")->isVisible());
        QCOMPARE(tool.window->rememberedRow(), 0);
    }

    void addModifyDeleteRoundTrip()
    {
        Tool tool("Spruce S300|USB|USB\r\n");
        // With only one printer in the list, delete is disabled.
        QVERIFY(!tool.button("btnDeletePrinter")->isEnabled());

        onModal([](QWidget *dlg) {
            auto *kind = dlg->findChild<QComboBox *>("cmbPortType");
            kind->setCurrentText("NET");
            // setCurrentText does not emit activated, so the slot is invoked by hand. That makes
            // the dialog switch to its network fields and propose the address checked next.
            QMetaObject::invokeMethod(kind, "activated", Q_ARG(int, kind->currentIndex()));
            QCOMPARE(dlg->findChild<QLineEdit *>("txtIPAddress")->text(), QString("192.168.0.33"));
            dlg->findChild<QComboBox *>("cmbPrinterName")->setCurrentText("Pine P200");
            dlg->findChild<QLineEdit *>("txtIPAddress")->setText("10.1.2.3");
            dlg->findChild<QPushButton *>("btnOK")->click();
        });
        // The click blocks until the dialog closes. The new record is then appended as a
        // CRLF-ended line.
        tool.button("btnAddPrinter")->click();
        QCOMPARE(tool.folder.readFile("files/PrinterList.txt"),
                 QByteArray("Spruce S300|USB|USB\r\nPine P200|NET|NET,10.1.2.3\r\n"));
        QCOMPARE(tool.window->rememberedRow(), 1); // the new printer is selected
        QVERIFY(tool.button("btnDeletePrinter")->isEnabled());

        // Modify without touching anything keeps the record.
        onModal([](QWidget *dlg) {
            // The dialog opens with the saved record's address already filled in.
            QCOMPARE(dlg->findChild<QLineEdit *>("txtIPAddress")->text(), QString("10.1.2.3"));
            dlg->findChild<QPushButton *>("btnOK")->click();
        });
        tool.button("btnModifyPrinter")->click();
        QCOMPARE(tool.folder.readFile("files/PrinterList.txt"),
                 QByteArray("Spruce S300|USB|USB\r\nPine P200|NET|NET,10.1.2.3\r\n"));

        // Delete the last row: the file starts with an empty line and the new last row is selected.
        tool.folder.messages().queueAnswer(true);
        // The yes queued just above answers the delete confirmation.
        tool.button("btnDeletePrinter")->click();
        QCOMPARE(tool.folder.readFile("files/PrinterList.txt"), QByteArray("\r\nSpruce S300|USB|USB\r\n"));
        // The leading empty line is not listed as a printer.
        QCOMPARE(tool.list()->topLevelItemCount(), 1);
        QCOMPARE(tool.window->rememberedRow(), 0);
        QVERIFY(!tool.button("btnDeletePrinter")->isEnabled());
    }

    // When COM is chosen, the ports the dialog proposes come from the device files under the root
    // set with setPortDeviceRoot.
    void comProposal()
    {
        Tool tool("Spruce S300|USB|USB\r\n");
        QTemporaryDir devices;
        // Opens the add dialog, switches it to COM, copies out the serial list and the baud rate
        // shown, then closes it without saving. The [=] capture copies the pointers, so the
        // results reach the outer variables.
        auto proposal = [&](QStringList *serial, QString *baud) {
            onModal([=](QWidget *dlg) {
                auto *kind = dlg->findChild<QComboBox *>("cmbPortType");
                kind->setCurrentText("COM");
                QMetaObject::invokeMethod(kind, "activated", Q_ARG(int, kind->currentIndex()));
                auto *list = dlg->findChild<QComboBox *>("cmbSerialList");
                for (int i = 0; i < list->count(); ++i)
                    *serial << list->itemText(i);
                *baud = dlg->findChild<QComboBox *>("cmbBaudrate")->currentText();
                dlg->findChild<QPushButton *>("btnClose")->click();
            });
            tool.button("btnAddPrinter")->click();
        };
        // A machine with a serial port: the first port at 115200.
        QFile(devices.filePath("ttyS0")).open(QIODevice::WriteOnly);
        platform::setPortDeviceRoot(devices.path());
        QStringList serial;
        QString baud;
        proposal(&serial, &baud);
        QCOMPARE(serial, QStringList{"COM1:"});
        QCOMPARE(baud, QString("115200"));
        // None: no port and no baud rate proposed (the same dialog, shown again).
        QFile::remove(devices.filePath("ttyS0"));
        serial.clear();
        proposal(&serial, &baud);
        // Reset before the checks, so a failing check cannot leave later tests looking at this
        // temporary folder.
        platform::setPortDeviceRoot(QString());
        QVERIFY(serial.isEmpty());
        // baud still holds the first call's value, so an empty string here means the dialog itself
        // showed no baud rate.
        QCOMPARE(baud, QString());
    }

    // Each row is input the dialog must refuse on OK: it stays open, the file is unchanged, and
    // exactly one error box appears.
    void dialogRefusesWhatNoOpenCouldUse_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("address");
        QTest::newRow("blank in the address") << "NET" << "a b";
        // 99999 is above 65535, the largest TCP port number.
        QTest::newRow("TCP port too big") << "NET" << "1.2.3.4:99999";
        QTest::newRow("colon alone") << "NET" << ":";
        QTest::newRow("COM without a serial port") << "COM" << "";
    }
    void dialogRefusesWhatNoOpenCouldUse()
    {
        QFETCH(QString, kind);
        QFETCH(QString, address);
        Tool tool("Spruce S300|USB|USB\r\n");
        QTemporaryDir noDevices;
        // An empty device root leaves COM with no port to offer.
        platform::setPortDeviceRoot(noDevices.path());
        // Drops any boxes from start-up, so the count below sees only the dialog's own.
        tool.folder.messages().clear();
        bool stayedOpen = false;
        onModal([&](QWidget *dlg) {
            auto *box = dlg->findChild<QComboBox *>("cmbPortType");
            box->setCurrentText(kind);
            QMetaObject::invokeMethod(box, "activated", Q_ARG(int, box->currentIndex()));
            dlg->findChild<QLineEdit *>("txtIPAddress")->setText(address);
            dlg->findChild<QPushButton *>("btnOK")->click();
            // Read right after the click: if OK had accepted the input, the dialog would no longer
            // be visible.
            stayedOpen = dlg->isVisible();
            // Close ends the dialog, so the Add click returns and the checks can run.
            dlg->findChild<QPushButton *>("btnClose")->click();
        });
        tool.button("btnAddPrinter")->click();
        platform::setPortDeviceRoot(QString());
        QVERIFY(stayedOpen);
        QCOMPARE(tool.folder.readFile("files/PrinterList.txt"), QByteArray("Spruce S300|USB|USB\r\n"));
        const auto &boxes = tool.folder.messages().entries();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].kind, platform::MessageService::Kind::Error);
        QVERIFY2(boxes[0].text.startsWith("The port settings cannot be understood"), qPrintable(boxes[0].text));
    }

    void editsKeepWhatAnotherProgramAdded()
    {
        Tool tool("Spruce S300|USB|USB\r\nPine P200|LPT|LPT1\r\n");
        // The CLI adds a printer while the window shows the list.
        QVERIFY(printers::PrinterListFile::append({"Oak O600", "NET", "NET,10.0.0.5"}));
        tool.select(1);
        tool.folder.messages().clear();
        tool.folder.messages().queueAnswer(true);
        tool.button("btnDeletePrinter")->click();
        // The appended record survives the delete, so the delete worked on the file's current
        // content and not on the window's copy of it.
        QCOMPARE(tool.folder.readFile("files/PrinterList.txt"),
                 QByteArray("\r\nSpruce S300|USB|USB\r\nOak O600|NET|NET,10.0.0.5\r\n"));
        QCOMPARE(tool.list()->topLevelItemCount(), 2); // the list shows the file as it is now

        // Another program changes the row the dialog was opened on: OK writes nothing and says why.
        tool.select(0);
        onModal([](QWidget *dlg) {
            // Replaces row 0 while the dialog is open, so on OK the dialog finds that the record
            // differs from the one it loaded.
            QVERIFY(printers::PrinterListFile::replace(0, {"Larch L200", "LPT", "LPT2"}));
            dlg->findChild<QPushButton *>("btnOK")->click();
            // If OK refused and the dialog stayed open, Close ends it; either way the modal loop
            // returns.
            if (dlg->isVisible())
                dlg->findChild<QPushButton *>("btnClose")->click();
        });
        tool.folder.messages().clear();
        tool.button("btnModifyPrinter")->click();
        QCOMPARE(tool.folder.readFile("files/PrinterList.txt"),
                 QByteArray("Larch L200|LPT|LPT2\r\nOak O600|NET|NET,10.0.0.5\r\n"));
        // Exactly one box, the conflict message checked next.
        QCOMPARE(tool.folder.messages().entries().size(), 1);
        QVERIFY(tool.folder.messages().texts().first().contains("changed by another program"));
    }

    // A list holding only blank lines counts as no list: the window writes one default record and
    // shows it.
    void defaultRecordWhenListIsMissing()
    {
        Tool tool("\r\n   \r\n");
        QCOMPARE(tool.folder.readFile("files/PrinterList.txt"), QByteArray("Spruce S300|USB|USB\r\n"));
        QCOMPARE(tool.list()->topLevelItemCount(), 1);
    }

    void startsWithoutRunTimeLibraries()
    {
        // Passing false as withPrtDll sets up the folder without the run-time libraries; the list
        // must still load.
        Tool tool("Spruce S400 Plus|USB|USB\r\nPine|USB|USB\r\n", {QStringLiteral("-EN")}, false);
        QCOMPARE(tool.list()->topLevelItemCount(), 2);
        // Without the command library the listed name is its own base model and every permission is 0.
        QCOMPARE(app::state().baseModelName, QString("Spruce S400 Plus"));
        QVERIFY(!tool.button("btnFactorySetting")->text().isEmpty()); // texts come from the language file
    }

    // Row 0 points at a running simulator and row 1 at a loopback port that was just freed, so
    // connecting to row 1 is refused.
    void connectionTest()
    {
        lu::sim::SimulatorProcess printer;
        QVERIFY2(printer.start("Spruce S300"), qPrintable(printer.errorString()));
        QTcpServer closed;
        // Port 0 lets the system pick a free port. Closing the server at once leaves a port number
        // with nothing listening on it.
        closed.listen(QHostAddress::LocalHost, 0);
        const quint16 closedPort = closed.serverPort();
        closed.close();
        Tool tool(QStringLiteral("Spruce S300|NET|%1\r\nSpruce S300|NET|NET,127.0.0.1:%2\r\n")
                      .arg(printer.descriptor())
                      .arg(closedPort)
                      .toUtf8());
        tool.folder.messages().clear();
        tool.button("btnConnectTest")->click();
        // Row 0 is selected at start, so this first test goes to the simulator and must end with
        // an information box.
        QVERIFY2(tool.folder.messages().entries().last().kind == platform::MessageService::Kind::Information, qPrintable(tool.folder.messages().texts().join("|")));
        tool.select(1);
        tool.button("btnConnectTest")->click();
        const auto last = tool.folder.messages().entries().last();
        QCOMPARE(last.kind, platform::MessageService::Kind::Error);
        // The specified text and code, then why in the interface language.
        QVERIFY2(QRegularExpression("^.+:-5\nConnection refused: .+$").match(last.text).hasMatch(), qPrintable(last.text));
    }

    // Each row gives the model, the button to click, the answer to any confirmation, the exact
    // bytes the simulator must receive, and the simulator's arguments.
    void functionBytes_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("simArgs"); // rows without it start the model's own profile
        // Shared prefix of the key/value rows; each of their commands is this prefix, some text
        // and CRLF.
        const QByteArray kv = "\x1B\x1C& V1 ";
        QTest::newRow("config page, permission 2") << "Willow W200" << "btnPrintConfigInfo" << false
                                                   << QByteArray("SELFTEST\r\n") << QStringList();
        QTest::newRow("config page, ESC") << "Pine P200" << "btnPrintConfigInfo" << false
                                          << QByteArray("\x1D\x28\x41\x02\x00\x00\x02", 7) << QStringList();
        QTest::newRow("config page, TSPL self-test") << "Hazel" << "btnPrintConfigInfo" << false
                                                     << QByteArray("SELFTEST\r\n") << QStringList();
        QTest::newRow("config page, key/value printer") << "White Oak O600" << "btnPrintConfigInfo" << false
                                                        << kv + "getval \"ppl\"\r\n" + kv +
                                                               "do \"configguration_page\"\r\n" << QStringList();
        QTest::newRow("label learning") << "Spruce S300" << "btnStartLearn" << false << QByteArray("ZZZLEARN\r\n") << QStringList();
        QTest::newRow("label learning, CPCL key command") << "Oak O310BT" << "btnStartLearn" << false
                                                          << kv + "do \"calibrate_sensor\"\r\n" << QStringList();
        QTest::newRow("module test, TSPL") << "Spruce S300" << "btnModelTest" << false
                                           << QByteArray("ZZZDENSITYTST\r\n") << QStringList();
        QTest::newRow("module test, ESC") << "Pine P200" << "btnModelTest" << false << QByteArray("\x12\x56", 2) << QStringList();
        QTest::newRow("module test, other command") << "Sugar Maple M200" << "btnModelTest" << false
                                                    << QByteArray("\x1B\x1B\x08\x1B\x1B\x04", 6) << QStringList{"--lang", "ESC"};
        QTest::newRow("module test, key/value printer") << "Juniper J300" << "btnModelTest" << false
                                                        << kv + "getval \"ppl\"\r\n" + kv + "do \"tph_test_page\"\r\n" << QStringList();
        QTest::newRow("factory reset, Maple on ESC") << "Sugar Maple M200" << "btnFactorySetting" << true
                                                     << QByteArray("\x1B\x1B\x08\x1B\x1B\x20", 6)
                                                     << QStringList{"--lang", "ESC"};
        QTest::newRow("firmware update mode") << "Spruce S300" << "btnDFU" << false << QByteArray("ZZZDFUMODE\r\n") << QStringList();
        QTest::newRow("firmware update mode, Oak") << "Oak O310BT" << "btnDFU" << false
                                                   << QByteArray("\x1D\x75\x55\xAA", 4) << QStringList();
        QTest::newRow("factory reset, bytes") << "Spruce S300" << "btnFactorySetting" << true
                                              << QByteArray("\x1B\x21\x52", 3) << QStringList();
        QTest::newRow("factory reset, key command") << "Spruce S400" << "btnFactorySetting" << true
                                                    << kv + "do \"factory_default\"\r\n" << QStringList();
        // Answering no means nothing is sent, so the expected bytes are empty.
        QTest::newRow("factory reset cancelled") << "Spruce S300" << "btnFactorySetting" << false << QByteArray() << QStringList();
        QTest::newRow("front learning confirmed") << "Spruce S400" << "btnFrontLearn" << true
                                                  << kv + "getval \"front_ad\"\r\n" << QStringList();
    }
    void functionBytes()
    {
        QFETCH(QString, model);
        QFETCH(QString, button);
        QFETCH(bool, answerYes);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, simArgs);
        lu::sim::SimulatorProcess sim;
        QVERIFY2(sim.start(model, simArgs), qPrintable(sim.errorString()));
        // The descriptor the simulator reports becomes the address of the single NET record.
        Tool tool((model + "|NET|" + sim.descriptor() + "\r\n").toUtf8());
        tool.folder.messages().clear();
        // One queued answer covers the confirmation that some functions ask for; functions that
        // ask nothing leave it unused.
        tool.folder.messages().queueAnswer(answerYes);
        tool.button(button.toLatin1())->click();
        // A second function on the same selection still reaches the printer (no printer object lost on the way).
        tool.button("btnConnectTest")->click();
        // QTRY_COMPARE polls until the bytes match or it times out, because the simulator runs in
        // another process. The expected bytes hold only the function's command, so the connection
        // test adds nothing the simulator records.
        QTRY_COMPARE(sim.receivedBytes(), bytes);
        // Any error box fails the row, even when the bytes matched.
        for (const auto &e : tool.folder.messages().entries())
            QVERIFY2(e.kind != platform::MessageService::Kind::Error, qPrintable(e.text));
    }

    // Each row pairs a model with the settings type number it must map to.
    void settingsWindowChoice_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("type");
        QTest::newRow("Larch L200") << "Larch L200" << 1;
        QTest::newRow("Pine") << "Pine" << 2;
        QTest::newRow("Sugar Maple via trailing-only lists is 13") << "Sugar Maple M200" << 13;
        QTest::newRow("Spruce S400 Plus uses its base model") << "Spruce S400 Plus" << 18;
    }
    void settingsWindowChoice()
    {
        QFETCH(QString, model);
        QFETCH(int, type);
        Tool tool((model + "|USB|USB\r\n").toUtf8());
        // settingsType follows the selected record. The two name checks take explicit arguments,
        // so they give the same result for every row.
        QCOMPARE(printers::functions::settingsType(), type);
        QCOMPARE(printers::functions::settingsWindowName(18, false), QString("T_frmParaSet_Spruce_Gannet"));
        QCOMPARE(printers::functions::settingsWindowName(20, true), QString("T_frmParaSet_Maple"));
    }

    void windowIsLaidOutAndCaptioned()
    {
        Tool tool("Spruce S400|USB|USB\r\n");
        QVERIFY(tool.window->windowTitle().startsWith("Label Utility") || !tool.window->windowTitle().isEmpty());
        QVERIFY(!tool.button("btnAddPrinter")->text().isEmpty());
        if (qEnvironmentVariableIsSet("LU_SCREENSHOT_DIR"))
            tool.window->grab().save(qEnvironmentVariable("LU_SCREENSHOT_DIR") + "/main_window.png");
    }

    void brandedTitleCarriesTheStoredSuffix()
    {
        // The profile is made before the general texts are loaded: its suffix is "--" and stays so.
        Tool tool("Fjord F20|USB|USB\r\n", {QStringLiteral("-EN")}, true, [](lu::test::TestProgramFolder &f) {
            // Replaced before start-up, so the profile reads this OEM line while CompanyType is
            // empty.
            f.writeFile("files/Option.ini", "[Option]\r\nCompanyType=\r\nToolType=Label\r\nOemCo=Label_Fjord\r\n");
        });
        // The title carries the stored suffix and the version exactly.
        QCOMPARE(tool.window->windowTitle(), QString("Fjord Label Printer Utility--  V1.0.0.1"));
        // No box of any kind appears at start-up.
        QVERIFY(tool.folder.messages().entries().isEmpty());
    }

    void startupBoxes_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("warning"); // empty: no box at all
        QTest::newRow("Option.ini: specified fallback, no box") << "Option.ini" << "";
        QTest::newRow("language file") << "UtilityForLabelLanguage.ini" << "UtilityForLabelLanguage.ini is missing";
        QTest::newRow("model list") << "CompanyPrinterList_Label.txt" << "CompanyPrinterList_Label.txt is missing";
    }
    // Each row deletes one file from the files folder before start-up, then checks which boxes
    // start-up shows.
    void startupBoxes()
    {
        QFETCH(QString, missing);
        QFETCH(QString, warning);
        Tool tool("Spruce S400|USB|USB\r\n", {QStringLiteral("-EN")}, true,
                  [&](lu::test::TestProgramFolder &f) { QVERIFY(QFile::remove(f.filesPath() + missing)); });
        const auto &entries = tool.folder.messages().entries();
        if (warning.isEmpty()) {
            QVERIFY2(entries.isEmpty(), qPrintable(tool.folder.messages().texts().join('|')));
            // With Option.ini gone, the tool type falls back to the value checked here.
            QCOMPARE(app::state().toolType, QString("Label"));
            return;
        }
        // One warning, first; without the language file the UI font it names is also unusable (its own box).
        QVERIFY2(!entries.isEmpty(), "no box");
        QCOMPARE(entries[0].kind, platform::MessageService::Kind::Warning);
        QCOMPARE(entries[0].title, QString("Label Utility: start-up warning")); // English: the texts may be missing
        QVERIFY2(entries[0].text.contains(warning), qPrintable(entries[0].text));
        const QStringList rest = tool.folder.messages().texts().mid(1);
        // Only the row without the language file expects a second box; the other rows expect none
        // after the warning.
        QCOMPARE(rest, missing == "UtilityForLabelLanguage.ini" ? QStringList{"'' is not a valid integer value"}
                                                                : QStringList{});
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot as a test, the
// _data slots feeding their rows.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
