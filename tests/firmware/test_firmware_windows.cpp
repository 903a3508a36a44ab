// The firmware windows and the firmware button, offscreen, against the printer simulator over the real port
// libraries: what the printer receives and keeps, the boxes shown, and the dialog's choices.
#include "app/Startup.h"
#include "app/mdlConstLangVar.h"
#include "app/mdlGlobal.h"
#include "comm/mdlPrinterLib.h"
#include "download/FirmwareFileDialog.h"
#include "download/FirmwareMethod.h"
#include "download/FirmwareTexts.h"
#include "download/FormDFU_Sequoia.h"
#include "download/FormDownFirmwareSelType.h"
#include "download/FormGDL.h"
#include "platform/Sleep.h"
#include "printers/FormMain_Label.h"
#include "sim/testing/SimulatorProcess.h"
#include "tests/TestSupport.h"
#include "tests/firmware/FirmwareFixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

using namespace lu;
using platform::MessageService;
using printers::T_frmMain_Label;

namespace {
// Frames a command the way the printer receives it: the fixed prefix, the body, then CRLF.
QByteArray kv(const QByteArray &body) { return QByteArray("\x1B\x1C& V1 ") + body + "\r\n"; }

// Empty when the file can't be opened, so a file not yet written fails a comparison instead of
// stopping the test.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The tool started for one printer on the simulator, its row selected; windows opened by the main window are
// recorded instead of shown.
struct Tool {
    // The printer list has to be written before the holders and port libraries are set up and the
    // main window is built, since the window's printer row comes from it. The row is then clicked
    // so the window acts on that printer.
    Tool(const QString &model, const sim::SimulatorProcess &sim) : folder(true, true)
    {
        folder.writeFile("files/PrinterList.txt", (model + "|NET|" + sim.descriptor() + "\r\n").toUtf8());
        app::startup::askDebugQuestions();
        app::startup::createHolders({QStringLiteral("-EN")});
        comm::PrinterLib::instance().reset();
        comm::PrinterLib::instance().loadLibraries();
        window = std::make_unique<T_frmMain_Label>(QStringList{QStringLiteral("-EN")});
        window->show();
        window->lvPrinterListClick();
        // Installed after construction, so windows opened later are recorded by name in opened
        // rather than shown; boxes raised during startup are then cleared.
        T_frmMain_Label::setWindowOpener([this](const QString &w, QWidget *) { opened << w; });
        folder.messages().clear();
    }
    ~Tool()
    {
        // The opener is cleared before the window goes, so no later call can reach the this
        // captured by the lambda after the Tool is destroyed.
        T_frmMain_Label::setWindowOpener({});
        window.reset();
    }
    // Writes into the test folder and returns the full path, ready for the file chooser or for
    // loadFile.
    QString writeFirmware(const QString &name, const QByteArray &bytes)
    {
        folder.writeFile(name, bytes);
        return folder.path() + name;
    }
    QList<platform::RecordingMessageService::Entry> boxes() { return folder.messages().entries(); }

    // Declared before window, so the folder is built first and destroyed last; the destructor also
    // releases the window explicitly.
    test::TestProgramFolder folder;
    std::unique_ptr<T_frmMain_Label> window;
    QStringList opened;
};

// Schedules f for the next turn of the event loop, where it runs inside the modal dialog's own
// loop after the opening click has blocked. QTRY_VERIFY polls until a modal widget is active, so
// this must be called before that click.
void onModal(std::function<void(QWidget *)> f)
{
    QTimer::singleShot(0, [f] {
        QWidget *w = nullptr;
        QTRY_VERIFY(w = QApplication::activeModalWidget());
        f(w);
    });
}
} // namespace

class TestFirmwareWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The chooser is global, so each test's stub is removed to keep a later test from picking up a
    // stale path.
    void cleanup() { download::setFirmwareFileChooser({}); }

    void packageWindow_data()
    {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<QString>("key");      // the box text's key
        QTest::addColumn<int>("sentBytes");    // of the package, after do "dfu"
        // Each section is a 76-byte header plus its data: 1576 and 3076 bytes.
        const int s1 = 76 + 1500, s2 = 76 + 3000;
        QTest::newRow("two sections accepted") << QStringList{} << "_DownloadSuccess" << s1 + s2;
        // When header 2 is refused, all of section 1 and that header have gone out, but none of
        // FONT's data.
        QTest::newRow("second header answered 3") << QStringList{"--fault", "dfu-header@2=status:3"}
                                                  << "FormGDL_err_Crc" << s1 + 76;
        // When the simulator hangs up instead of sending the final status, every byte of the
        // package has still arrived.
        QTest::newRow("no final status") << QStringList{"--fault", "dfu-final=disconnect"} << "_Err_ReadData"
                                         << s1 + s2;
    }
    void packageWindow()
    {
        QFETCH(QStringList, faults);
        QFETCH(QString, key);
        QFETCH(int, sentBytes);
        sim::SimulatorProcess sim;
        // --dfu-final-ms 200 applies to every row, and the row's faults are added after it.
        QVERIFY2(sim.start("Cypress C300", QStringList{"--dfu-final-ms", "200"} + faults), qPrintable(sim.errorString()));
        Tool tool("Cypress C300", sim);
        const QByteArray package = test::packageSection(1500, 1, "MAIN", "2.3.4", 1) +
                                   test::packageSection(3000, 2, "FONT", "1.0", 2);
        const QString path = tool.writeFirmware("pkg.bin", package);
        // Button2 asks the chooser, which returns the written file at once, so no file dialog
        // opens.
        download::setFirmwareFileChooser([path](QWidget *) { return path; });

        download::TfrmGDL w;
        w.show();
        w.findChild<QPushButton *>("Button2")->click();
        auto *list = w.findChild<QTreeWidget *>("lvDetails");
        // Loading fills one row per section, with the name and data size in the first two columns;
        // the progress bar stays hidden until a transfer starts.
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(1)->text(0), QString("FONT"));
        QCOMPARE(list->topLevelItem(1)->text(1), QString("3000"));
        QVERIFY(!w.findChild<QProgressBar *>("proDLFont")->isVisible());

        auto *download = w.findChild<QPushButton *>("btnDownload");
        // While transferring, the button shows its alternate text and the progress bar is visible.
        download->click();
        QCOMPARE(download->text(), download::firmwareText("FormDownloadFile_TSPL_btnDownload1"));
        QVERIFY(w.findChild<QProgressBar *>("proDLFont")->isVisible());
        // The end of the transfer is marked by a box, and then by isTransferring turning false.
        QTRY_VERIFY_WITH_TIMEOUT(!tool.boxes().isEmpty(), 30000);
        QTRY_VERIFY(!w.isTransferring());
        const auto box = tool.boxes().last();
        QString expected = download::firmwareText(key);
        if (key == "_DownloadSuccess")
            expected += "\r\n" + download::firmwareText("msgRP"); // Cypress C300 is in UpdateRestart
        if (key == "_Err_ReadData") {
            // A failed read says why on a second line: the printer hung up (or, as it may look, never answered).
            const QString why = box.text.section(u'\n', 1);
            // Either of the two port error reasons is accepted, as long as it is not empty, so the
            // expected text is the base message, a newline, then that reason.
            QVERIFY2(why == comm::PrinterLib::portErrorReason(-8) || why == comm::PrinterLib::portErrorReason(-7),
                     qPrintable(box.text));
            QVERIFY(!why.isEmpty());
            expected += u'\n' + why;
        }
        QCOMPARE(box.text, expected);
        QCOMPARE(box.kind, key == "_DownloadSuccess" ? MessageService::Kind::Information
                                                     : MessageService::Kind::Error);
        // Once the outcome is shown, the button has its first text again and is enabled.
        QCOMPARE(download->text(), download::firmwareText("FormDownloadFile_TSPL_btnDownload"));
        QVERIFY(download->isEnabled());

        // The simulator first saw the dfu command, then exactly the first sentBytes of the
        // package.
        const QByteArray received = sim.receivedBytes();
        QVERIFY(received.startsWith(kv("do \"dfu\"")));
        QCOMPARE(received.mid(kv("do \"dfu\"").size()), package.left(sentBytes));
        // Polled, since the simulator process writes package.bin on its own.
        if (key == "_DownloadSuccess")
            QTRY_COMPARE(readFile(sim.filesDir() + "/package.bin"), package);
        if (key == "_Err_ReadData")
            QCOMPARE(tool.folder.sleeps().count(1000), 100); // 101 reads, a pause after each empty one but the last
        // The port was closed with the outcome: the printer saw the connection end.
        QTRY_VERIFY(!sim.records("note", "disconnect").isEmpty());
    }

    void packageWindowRefusesCutShortFile()
    {
        sim::SimulatorProcess sim;
        QVERIFY2(sim.start("Cypress C300"), qPrintable(sim.errorString()));
        Tool tool("Cypress C300", sim);
        // 900 bytes of a 1576-byte section.
        const QString path = tool.writeFirmware("cut.bin", test::packageSection(1500).left(900));
        download::TfrmGDL w;
        w.show();
        // Loading alone raises the package error box once.
        w.loadFile(path);
        QCOMPARE(tool.folder.messages().texts(), QStringList{download::firmwareText("FormGDL_ErrPackage")});
        w.findChild<QPushButton *>("btnDownload")->click();
        // Clicking download afterwards only adds a second box; nothing starts, and the simulator
        // logs no incoming bytes.
        QCOMPARE(tool.boxes().size(), 2);
        QVERIFY(!w.isTransferring());
        QVERIFY(sim.records("in", QString()).isEmpty());
    }

    // Cancel while a packet waits for its answer, and the title bar's close while the package waits for its final
    // status: the transfer stops, the port is closed, and no box is shown.
    void stopAndCloseMidTransfer()
    {
        sim::SimulatorProcess sim;
        // late:1500 delays the answer to OTA packet 1, so Cancel lands while that packet waits.
        // dfu-final=none keeps the later package waiting for its final status.
        QVERIFY2(sim.start("Juniper J500", {"--fault", "ota-packet@1=late:1500", "--fault", "dfu-final=none"}),
                 qPrintable(sim.errorString()));
        Tool tool("Juniper J500", sim);
        const QString image = tool.writeFirmware("image.bin", test::binImage(10000));
        {
            download::TfrmDFU_Sequoia w;
            w.show();
            w.findChild<QLineEdit *>("txtFileName")->setText(image);
            auto *button = w.findChild<QPushButton *>("btnDownload");
            button->click();
            // Cancel is pressed only after the simulator has logged the first packet and while the
            // button shows its transfer text.
            QVERIFY(sim.waitForRecord([](const QJsonObject &r) { return r["kind"] == "ota-packet"; }, 10000));
            QCOMPARE(button->text(), download::firmwareText("FormDownloadFont_btnDownload1"));
            button->click(); // Cancel
            // Cancel ends the transfer and leaves the button restored and enabled; the window is
            // destroyed at the closing brace.
            QTRY_VERIFY_WITH_TIMEOUT(!w.isTransferring(), 10000);
            QCOMPARE(button->text(), download::firmwareText("FormDownloadFont_btnDownload"));
            QVERIFY(button->isEnabled());
        }
        // Only one packet reached the printer, and every connect has a matching disconnect, so the
        // port was closed.
        QCOMPARE(sim.records("in", "ota-packet").size(), 1);
        QTRY_COMPARE(sim.records("note", "disconnect").size(), sim.records("note", "connect").size());

        const QString package = tool.writeFirmware("pkg.bin", test::packageSection(100));
        download::TfrmGDL w;
        w.show();
        w.loadFile(package);
        w.findChild<QPushButton *>("btnDownload")->click();
        // The download button is disabled during the final wait, which is the moment the close
        // arrives.
        QTRY_VERIFY_WITH_TIMEOUT(!w.findChild<QPushButton *>("btnDownload")->isEnabled(), 10000); // final wait
        QVERIFY(w.isTransferring());
        w.close(); // the title bar's close
        // Closing the window ends the transfer before close returns, and neither stop raises a
        // box.
        QVERIFY(!w.isTransferring());
        QTRY_COMPARE(sim.records("note", "disconnect").size(), sim.records("note", "connect").size());
        QVERIFY2(tool.boxes().isEmpty(), qPrintable(tool.folder.messages().texts().join("|")));
    }

    void binWindow_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("packets");
        // Sequoia enters update mode with enter_ota, and the simulator comes back after 800 ms.
        // Juniper J500 uses the key sequence. The --pack-length 4096 below splits 10000 bytes into
        // three packets.
        QTest::newRow("enter_ota and the printer's restart") << "Sequoia" << QStringList{"--ota-reopen-ms", "800"}
                                                             << true << 3;
        QTest::newRow("1D 75 55 AA") << "Juniper J500" << QStringList{} << true << 3;
        // Status 7 on packet 2 fails the download after 2 packets.
        QTest::newRow("bad answer byte 7") << "Juniper J500" << QStringList{"--fault", "ota-packet@2=status:7"}
                                           << false << 2;
    }
    void binWindow()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, simArgs);
        QFETCH(bool, success);
        QFETCH(int, packets);
        sim::SimulatorProcess sim;
        QVERIFY2(sim.start(model, simArgs + QStringList{"--pack-length", "4096"}), qPrintable(sim.errorString()));
        Tool tool(model, sim);
        // The reopen pauses take a little real time so that the restarted printer can come back.
        platform::setSleepFunction([](int ms) { QThread::msleep(ms >= 1000 ? 300 : 0); });
        const QByteArray image = test::binImage(10000);
        const QString path = tool.writeFirmware("image.bin", image);
        download::setFirmwareFileChooser([path](QWidget *) { return path; });

        download::TfrmDFU_Sequoia w;
        w.show();
        // Button2 fills the file name field from the chooser.
        w.findChild<QPushButton *>("Button2")->click();
        QCOMPARE(w.findChild<QLineEdit *>("txtFileName")->text(), path);
        w.findChild<QPushButton *>("btnDownload")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!w.isTransferring(), 30000);
        platform::setSleepFunction({});
        // On a mismatch the simulator's records are printed before the comparison below fails,
        // giving a trace of what went over the wire.
        if (tool.folder.messages().texts().value(0) !=
            download::firmwareText(success ? "_DownloadSuccess" : "FormDownloadFont_ErrIO"))
            for (const QJsonObject &r : sim.records())
                qDebug() << r["dir"].toString() << r["kind"].toString() << r["ms"].toInt() << r["hex"].toString().left(60);
        QCOMPARE(tool.folder.messages().texts(),
                 QStringList{download::firmwareText(success ? "_DownloadSuccess" : "FormDownloadFont_ErrIO")});
        QCOMPARE(sim.records("in", "ota-packet").size(), packets);
        QVERIFY(!sim.records("note", "update-mode").isEmpty());
        if (success) {
            QCOMPARE(readFile(sim.filesDir() + "/update.bin"), image);
            // The progress bar counts packets, so it stands at 3 after a success.
            QCOMPARE(w.findChild<QProgressBar *>("proDLFont")->value(), 3);
        }
        if (model == "Sequoia")
            QVERIFY(sim.records("note", "connect").size() > 2); // reopened after the restart
    }

    void firmwareButton_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("answer");  // update_method of the printer
        QTest::addColumn<bool>("confirm");    // OK in the method dialog (else Cancel)
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QByteArray>("bytes");
        // Juniper J500 first asks the printer for update_method; the bytes column holds everything
        // the simulator should receive.
        const QByteArray ask = kv("getval \"update_method\"");
        QTest::newRow("answer bin: BIN window") << "Juniper J500" << "bin" << true << "TfrmDFU_Sequoia" << ask;
        // A DFU answer opens no window; one more command goes to the printer instead.
        QTest::newRow("answer DFU: outside program") << "Juniper J500" << "DFU" << true << ""
                                                     << ask + "ZZZDFUMODE\r\n";
        // Cypress C300 opens the package window without a dialog and sends nothing.
        QTest::newRow("package window") << "Cypress C300" << "" << true << "TfrmGDL" << QByteArray();
        // Cancelling the dialog after the question opens nothing and sends nothing more.
        QTest::newRow("dialog cancelled") << "Juniper J500" << "bin" << false << "" << ask;
    }
    void firmwareButton()
    {
        QFETCH(QString, model);
        QFETCH(QString, answer);
        QFETCH(bool, confirm);
        QFETCH(QString, opened);
        QFETCH(QByteArray, bytes);
        sim::SimulatorProcess sim;
        QVERIFY2(sim.start(model, {"--set", "update_method=" + answer}), qPrintable(sim.errorString()));
        Tool tool(model, sim);
        bool dialogSeen = false;
        // The handler has to be in place before the click, which blocks while the dialog is open.
        if (model == "Juniper J500")
            onModal([&](QWidget *w) {
                dialogSeen = true;
                auto *methods = w->findChild<QComboBox *>("cmbMethod");
                QCOMPARE(w->objectName(), QString("TfrmDownFirmwareSelType"));
                QVERIFY(!methods->isEnabled()); // preset and locked after the answer
                // The combo shows the preset for the answer, and the support text mentions that
                // same method.
                QCOMPARE(methods->currentText(), download::methodDisplayText(download::presetMethodFor(answer)));
                QVERIFY(w->findChild<QPlainTextEdit *>("txtSupport")->toPlainText().contains(methods->currentText()));
                w->findChild<QPushButton *>(confirm ? "btnOk" : "btnCancel")->click();
            });
        tool.window->findChild<QPushButton *>("btnDFU")->click();
        QCOMPARE(dialogSeen, model == "Juniper J500");
        // opened holds the window names recorded by the opener; no path may raise a box.
        QCOMPARE(tool.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
        QTRY_COMPARE(sim.receivedBytes(), bytes);
        QVERIFY2(tool.boxes().isEmpty(), qPrintable(tool.folder.messages().texts().join("|")));
    }

    void methodDialogWithoutPreset()
    {
        test::TestProgramFolder folder(true, false);
        app::startup::createHolders({QStringLiteral("-EN")});
        download::TfrmDownFirmwareSelType d;
        auto *methods = d.findChild<QComboBox *>("cmbMethod");
        // Without a preset the combo is enabled with nothing selected, and the support text is the
        // general one.
        QVERIFY(methods->isEnabled());
        QCOMPARE(methods->currentIndex(), -1);
        QCOMPARE(d.findChild<QPlainTextEdit *>("txtSupport")->toPlainText(),
                 download::firmwareText("Lang_All_00210029_11"));
        d.btnOkClick(); // nothing chosen: the box, and the dialog stays
        QCOMPARE(folder.messages().entries().size(), 1);
        QCOMPARE(folder.messages().entries().first().kind, MessageService::Kind::Information);
        QVERIFY(folder.messages().texts().first().contains(download::firmwareText("Lang_All_00210019_11")));
        QVERIFY(!d.chosen());
        // After index 1 is chosen, OK accepts it, and the chosen key is BIN 01.
        methods->setCurrentIndex(1);
        d.btnOkClick();
        QVERIFY(d.chosen());
        QCOMPARE(d.chosenKey(), QString("BIN 01"));
    }

    // Pictures of the three windows for a look by eye (LU_SCREENSHOT_DIR set; run under xvfb-run with xcb).
    void screenshots_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "-EN";
        QTest::newRow("Chinese") << "-CN";
    }
    void screenshots()
    {
        // Without LU_SCREENSHOT_DIR, both rows are skipped.
        const QString dir = qEnvironmentVariable("LU_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("LU_SCREENSHOT_DIR is not set");
        QFETCH(QString, language);
        test::TestProgramFolder folder(true, true);
        app::startup::createHolders({language});
        // The language code and language file follow the row's language, so each window is built
        // with that language's texts.
        app::state().languageCode = language == "-CN" ? "2052" : "1033";
        app::language::setLanguageFileName("UtilityForLabelLanguage.ini");
        app::language::loadCommonTexts();
        app::language::loadGeneralTexts();
        const QString path = folder.path() + "pkg.bin";
        folder.writeFile("pkg.bin", test::packageSection(1500, 1, "MAIN", "2.3.4") + test::packageSection(0, 2, "CONF", "1.0"));
        // Shows the window, waits until it is exposed and then 200 ms more, and saves it under its
        // name plus the language, for example TfrmGDL-EN.png.
        const auto save = [&](QWidget &w, const char *name) {
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QTest::qWait(200);
            w.grab().save(QStringLiteral("%1/%2%3.png").arg(dir, QLatin1String(name), language));
        };
        download::TfrmGDL gdl;
        gdl.loadFile(path);
        save(gdl, "TfrmGDL");
        download::TfrmDFU_Sequoia bin;
        save(bin, "TfrmDFU_Sequoia");
        download::TfrmDownFirmwareSelType choice;
        // The method dialog is pictured with the BIN 01 preset.
        choice.Preset("BIN 01", true);
        save(choice, "TfrmDownFirmwareSelType");
    }
};

QTEST_MAIN(TestFirmwareWindows)
#include "test_firmware_windows.moc"
