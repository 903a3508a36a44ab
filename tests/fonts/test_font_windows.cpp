// The TrueType font window and the font library window offscreen, opened by the main window's buttons and driven
// against the simulator on TCP loopback: downloads reassembled byte for byte, the list, delete polls, the test
// print job, cancel, closing mid-transfer, acknowledgement faults, and the font library window's painting while
// a packet waits.
#include "app/Startup.h"
#include "comm/mdlPrinterLib.h"
#include "download/TfrmDLF.h"
#include "download/TfrmDLUF.h"
#include "download/TransferState.h"
#include "download/Windows.h"
#include "platform/Sleep.h"
#include "printers/FormMain_Label.h"
#include "printers/WindowRegistry.h"
#include "sim/testing/SimulatorProcess.h"
#include "tests/TestSupport.h"
#include "tests/download/TestPayload.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

using namespace lu;
using download::TfrmDLF;
using download::TfrmDLUF;
using platform::MessageService;
using printers::T_frmMain_Label;
using test::payloadOf;

namespace {

// Same walk as in the CLI test: files of the given kind from every storage, with their storage
// prefix kept.
QStringList storedNames(const sim::SimulatorProcess &sim, const QString &kind)
{
    QStringList names;
    for (const QJsonValue &s : sim.state().value("storages").toObject())
        for (const QJsonValue &f : s.toObject().value("files").toArray())
            if (f.toObject().value("kind").toString() == kind)
                names << f.toObject().value("name").toString();
    return names;
}

// Lines of the newest job, or an empty list while no job has arrived yet.
QStringList lastJobLines(const sim::SimulatorProcess &sim)
{
    const QJsonArray jobs = sim.state().value("jobs").toArray();
    QStringList lines;
    if (!jobs.isEmpty())
        for (const QJsonValue &l : jobs.last().toObject().value("lines").toArray())
            lines << l.toString();
    return lines;
}

// The port was closed after the last packet: the printer saw the connection end.
bool disconnectedAfterLastPacket(const sim::SimulatorProcess &sim)
{
    // The full record log, in the order the simulator wrote it.
    const QList<QJsonObject> all = sim.records();
    bool packetSeen = false;
    bool closedAfter = false;
    // Each incoming packet resets closedAfter, so only a disconnect after the final packet counts.
    // With packet, disconnect, packet the result is false; with packet, packet, disconnect it is
    // true.
    for (const QJsonObject &r : all) {
        if (r.value("dir").toString() == "in" && r.value("kind").toString() == "packet") {
            packetSeen = true;
            closedAfter = false;
        } else if (packetSeen && r.value("kind").toString() == "disconnect") {
            closedAfter = true;
        }
    }
    return closedAfter;
}

// The tool with one printer on the simulator; the main window's buttons open the font windows non-modally.
struct Tool {
    // Writes a printer list holding the one network printer on the simulator. It then runs the
    // startup steps and resets and reloads the PrinterLib singleton, so no earlier test's state
    // remains. The opener is installed before the main window exists, so the buttons already go
    // through it.
    Tool(const QString &model, const sim::SimulatorProcess &sim, const QString &language = QStringLiteral("-EN"))
        : folder(true, true)
    {
        folder.writeFile("files/PrinterList.txt", (model + "|NET|" + sim.descriptor() + "\r\n").toUtf8());
        app::startup::askDebugQuestions();
        app::startup::createHolders({language});
        comm::PrinterLib::instance().reset();
        comm::PrinterLib::instance().loadLibraries();
        // Records every requested class name but only creates the two font windows.
        // WA_DeleteOnClose makes a closed window delete itself, and the dlf and dluf QPointers
        // then read null.
        T_frmMain_Label::setWindowOpener([this](const QString &windowClass, QWidget *parent) {
            opened << windowClass;
            QWidget *w = nullptr;
            if (windowClass == u"TfrmDLF")
                w = dlf = new TfrmDLF(parent);
            else if (windowClass == u"TfrmDLUF")
                w = dluf = new TfrmDLUF(parent);
            if (w) {
                w->setAttribute(Qt::WA_DeleteOnClose);
                w->show();
            }
        });
        main = std::make_unique<T_frmMain_Label>(QStringList{language});
        main->show();
        dir = std::make_unique<QTemporaryDir>();
    }
    // Deletes any font window still open (deleting a null QPointer does nothing), then the main
    // window. It clears the opener, whose lambda captures this, and waits until the shared
    // transfer state is idle, so no worker outlives the test.
    ~Tool()
    {
        delete dlf;
        delete dluf;
        main.reset();
        T_frmMain_Label::setWindowOpener({});
        QTRY_VERIFY(!download::TransferState::instance().busy());
    }
    // Buttons are found by object name on the main window. Button3 opens the TrueType window and
    // Button1 the font library window, as the tests show.
    void click(const char *button) { main->findChild<QPushButton *>(button)->click(); }
    QString file(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir->filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    template <typename T> T *in(QWidget *w, const char *name) { return w->findChild<T *>(name); }
    // Texts of the Error entries in the folder's message service, in the order they were shown.
    QStringList errors()
    {
        QStringList out;
        for (const auto &e : folder.messages().entries())
            if (e.kind == MessageService::Kind::Error)
                out << e.text;
        return out;
    }
    // The bool comparison adds 0 or 1, so this counts the Information boxes.
    int informations()
    {
        int n = 0;
        for (const auto &e : folder.messages().entries())
            n += e.kind == MessageService::Kind::Information;
        return n;
    }
    // Each top-level row of lvFonts as "column0|column1", as in "RAM storage|B.TTF". This needs
    // the TrueType window to be open.
    QStringList rows()
    {
        QStringList out;
        auto *lv = in<QTreeWidget>(dlf, "lvFonts");
        for (int i = 0; i < lv->topLevelItemCount(); ++i)
            out << lv->topLevelItem(i)->text(0) + u'|' + lv->topLevelItem(i)->text(1);
        return out;
    }

    test::TestProgramFolder folder;
    std::unique_ptr<T_frmMain_Label> main;
    std::unique_ptr<QTemporaryDir> dir;
    QStringList opened;
    QPointer<TfrmDLF> dlf;
    QPointer<TfrmDLUF> dluf;
};

// Real pauses for the tests that need the pacing on the wire (cancel, closing, painting).
struct RealSleep {
    // Installs an empty sleep function, which gives the real pauses described above, and keeps the
    // previous one. The destructor puts the previous one back, so the pacing lasts only for the
    // object's scope.
    RealSleep() : previous(platform::setSleepFunction({})) {}
    ~RealSleep() { platform::setSleepFunction(previous); }
    platform::SleepFunction previous;
};

} // namespace

class TestFontWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowsAreRegistered()
    {
        // Registration must cover both class names that the opener in Tool creates.
        download::registerWindows();
        QVERIFY(printers::isWindowRegistered("TfrmDLF"));
        QVERIFY(printers::isWindowRegistered("TfrmDLUF"));
    }

    void trueTypeShowDownloadDeleteAndTest()
    {
        sim::SimulatorProcess sim;
        // The fonts are preloaded with the R_ and E_ prefixes, which the window lists as RAM and
        // Flash storage rows.
        QVERIFY2(sim.start("Spruce S300", {"--file", "fonts:R_B.TTF:300", "--file", "fonts:E_A.TTF:500"}),
                 qPrintable(sim.errorString()));
        Tool tool("Spruce S300", sim);
        tool.click("Button3");
        QCOMPARE(tool.opened, QStringList{"TfrmDLF"});
        QVERIFY(tool.dlf);
        TfrmDLF *w = tool.dlf;
        QCOMPARE(tool.rows(), (QStringList{"RAM storage|B.TTF", "Flash storage|A.TTF"}));
        // Before any download the space label shows and the progress bar is hidden.
        QVERIFY(tool.in<QLabel>(w, "lblSpace_Font")->isVisible());
        QVERIFY(!tool.in<QProgressBar>(w, "proDLFont")->isVisible());

        // A refused name keeps the earlier choice.
        const QString font = tool.file("F.TTF", payloadOf(2048));
        QVERIFY(w->chooseFile(font));
        QVERIFY(!w->chooseFile(tool.file("with space.ttf", "x")));
        QCOMPARE(tool.errors().size(), 1);
        // Cleared so that the later error checks count from zero.
        tool.folder.messages().clear();
        QCOMPARE(tool.in<QLineEdit>(w, "txtFilePath_F")->text(), font);

        auto *button = tool.in<QPushButton>(w, "btnDLFont");
        const QString download = button->text();
        // The click starts the transfer. The button text changes while it is busy and returns
        // afterwards, and a single Information box reports success.
        button->click();
        QTRY_COMPARE(tool.informations(), 1);
        QCOMPARE(button->text(), download);
        QVERIFY2(tool.errors().isEmpty(), qPrintable(tool.errors().join('|')));
        QFile stored(sim.filesDir() + "/E_F.TTF");
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), payloadOf(2048));
        QCOMPARE(sim.records("in", "packet").size(), 3);
        // The list is refreshed after the download, possibly after the box, hence the retrying
        // compare.
        QTRY_COMPARE(tool.rows(), (QStringList{"RAM storage|B.TTF", "Flash storage|A.TTF", "Flash storage|F.TTF"}));
        // The progress value equals the packet count: 2048 bytes give three packets, the last one
        // empty.
        QCOMPARE(tool.in<QProgressBar>(w, "proDLFont")->value(), 3);

        // Delete one: the selected row, then the polls and the space.
        auto *lv = tool.in<QTreeWidget>(w, "lvFonts");
        lv->setCurrentItem(lv->topLevelItem(0));
        // false deletes only the current row. Row 0 is B.TTF in RAM, so flash keeps A.TTF and
        // F.TTF.
        w->btnDeleteCurFontClick(false);
        QCOMPARE(tool.rows().size(), 2);
        QCOMPARE(storedNames(sim, "fonts"), (QStringList{"E_A.TTF", "E_F.TTF"}));

        // The test print: TSPL with the size fields as their exit check leaves them.
        lv->setCurrentItem(lv->topLevelItem(1));
        // After the delete, row 1 is Flash F.TTF. The click makes it current for the test and
        // enables the button.
        w->lvFontsClick();
        QVERIFY(tool.in<QPushButton>(w, "btnTestFont")->isEnabled());
        auto *width = tool.in<QLineEdit>(w, "txtPrintableWidth");
        width->setText("500");
        // CheckValue must pull 500 down to 108 or less. The field is then set back to 40 for the
        // job.
        w->CheckValue(width);
        QVERIFY(width->text().toInt() <= 108);
        width->setText("40");
        tool.in<QLineEdit>(w, "rtTestText")->setText("Say \"hi\"");
        w->btnTestFontClick();
        QVERIFY(sim.waitForState([&](const QJsonObject &) { return !lastJobLines(sim).isEmpty(); }));
        // The height field was not touched, so the job carries 30 mm. Both quotes in the text go
        // out as \[\"].
        QCOMPARE(lastJobLines(sim), (QStringList{"SIZE 40 mm,30 mm", "CLS",
                                                 "TEXT 10,10,\"F.TTF\",0,48,48,\"Say \\[\"]hi\\[\"]\"",
                                                 "PRINT 1,1"}));
        // After the test print the port must not stay held open.
        QVERIFY(!comm::PrinterLib::instance().heldOpen());

        // true deletes every font in every storage.
        w->btnDeleteCurFontClick(true);
        QVERIFY(tool.rows().isEmpty());
        QVERIFY(storedNames(sim, "fonts").isEmpty());
        QVERIFY(tool.errors().isEmpty());
    }

    void trueTypeAcknowledgementFault_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("text");
        QTest::newRow("status 01 00") << "packet@2=status:1" << "Data transfer failed.";
        QTest::newRow("checksum") << "packet@2=checksum" << "";
    }
    // 5000 bytes give five packets, so the fault on packet 2 stops the transfer partway. After the
    // error box the state reports cancelled and nothing is stored.
    void trueTypeAcknowledgementFault()
    {
        QFETCH(QString, fault);
        QFETCH(QString, text);
        sim::SimulatorProcess sim;
        QVERIFY2(sim.start("Spruce S300", {"--fault", fault}), qPrintable(sim.errorString()));
        Tool tool("Spruce S300", sim);
        tool.click("Button3");
        TfrmDLF *w = tool.dlf;
        QVERIFY(w->chooseFile(tool.file("F.TTF", payloadOf(5000))));
        auto *button = tool.in<QPushButton>(w, "btnDLFont");
        const QString download = button->text();
        button->click();
        QTRY_COMPARE(tool.errors().size(), 1);
        if (!text.isEmpty())
            QCOMPARE(tool.errors().first(), text);
        QTRY_VERIFY(!w->transferRunning());
        QVERIFY(download::TransferState::instance().cancelled());
        QVERIFY(storedNames(sim, "fonts").isEmpty());
        // The button stays busy until the user's click takes the cancel path.
        QVERIFY(button->text() != download);
        // Only this click returns the button to its idle text, and no success box follows.
        button->click();
        QCOMPARE(button->text(), download);
        QCOMPARE(tool.informations(), 0);
    }

    void trueTypeCancelAndCloseMidTransfer_data()
    {
        QTest::addColumn<bool>("byClosing");
        QTest::newRow("cancel") << false;
        QTest::newRow("close, answered yes") << true;
    }
    // 30000 bytes would give 30 packets (29 × 1024 + 304), so fewer than 30 shows the stop.
    // RealSleep paces the transfer so that the cancel or close arrives while packets are still
    // due.
    void trueTypeCancelAndCloseMidTransfer()
    {
        QFETCH(bool, byClosing);
        sim::SimulatorProcess sim;
        QVERIFY2(sim.start("Spruce S300"), qPrintable(sim.errorString()));
        Tool tool("Spruce S300", sim);
        tool.click("Button3");
        TfrmDLF *w = tool.dlf;
        QVERIFY(w->chooseFile(tool.file("F.TTF", payloadOf(30000))));
        RealSleep pacing;
        auto *button = tool.in<QPushButton>(w, "btnDLFont");
        const QString download = button->text();
        button->click();
        QTRY_VERIFY(sim.records("in", "packet").size() >= 2);
        if (byClosing) {
            // The queued yes answers the close confirmation. The window then deletes itself even
            // though its workers keep running until they wind down.
            tool.folder.messages().queueAnswer(true);
            w->close();
            QTRY_VERIFY(tool.dlf.isNull()); // gone while its workers still run
        } else {
            button->click();
            QCOMPARE(button->text(), download);
        }
        // Cancel and close must both end in the same way: port closed after the last packet, state
        // idle, no boxes, and no font stored.
        QTRY_VERIFY(disconnectedAfterLastPacket(sim));
        QTRY_VERIFY(!download::TransferState::instance().busy());
        QVERIFY(sim.records("in", "packet").size() < 30);
        QVERIFY(tool.errors().isEmpty());
        QCOMPARE(tool.informations(), 0);
        QVERIFY(storedNames(sim, "fonts").isEmpty());
    }

    void closeAnsweredNoKeepsTheWindow()
    {
        sim::SimulatorProcess sim;
        QVERIFY2(sim.start("Spruce S300"), qPrintable(sim.errorString()));
        Tool tool("Spruce S300", sim);
        tool.click("Button3");
        TfrmDLF *w = tool.dlf;
        QVERIFY(w->chooseFile(tool.file("F.TTF", payloadOf(8000))));
        tool.in<QPushButton>(w, "btnDLFont")->click();
        // The transfer holds the port: a delete in between is refused and sends nothing.
        w->btnDeleteCurFontClick(true);
        QCOMPARE(tool.errors().size(), 1);
        // The queued no declines the close confirmation, so the window stays and the transfer runs
        // to its success box.
        tool.folder.messages().queueAnswer(false);
        w->close();
        QVERIFY(w->isVisible());
        QTRY_COMPARE(tool.informations(), 1); // the transfer went on to its end
        QVERIFY(sim.records("in", "do").isEmpty());
    }

    void fontLibraryDownload()
    {
        sim::SimulatorProcess sim;
        QVERIFY2(sim.start("Spruce S400"), qPrintable(sim.errorString()));
        Tool tool("Spruce S400", sim);
        tool.click("Button1");
        QCOMPARE(tool.opened, QStringList{"TfrmDLUF"});
        TfrmDLUF *w = tool.dluf;
        auto *encoding = tool.in<QComboBox>(w, "cmbFontID");
        // GBK is the encoding preselected in the combo box. BIG5 is chosen instead, and its stored
        // name and announcement are checked below.
        QCOMPARE(encoding->currentText(), QStringLiteral("GBK"));
        encoding->setCurrentText("BIG5");
        QVERIFY(w->chooseFile(tool.file("lib.bin", payloadOf(2148))));
        auto *button = tool.in<QPushButton>(w, "btnDownload");
        const QString download = button->text();
        button->click();
        QTRY_COMPARE(tool.informations(), 1);
        QCOMPARE(button->text(), download);
        QVERIFY(tool.errors().isEmpty());
        // 2148 bytes give three packets, which the progress bar and the progress label both show.
        QCOMPARE(tool.in<QProgressBar>(w, "proDLFont")->value(), 3);
        QVERIFY(tool.in<QLabel>(w, "lblProgressInfo")->text().contains("3"));
        QVERIFY(sim.waitForRecord([](const QJsonObject &o) { return o.value("kind").toString() == "file-stored"; }));
        QFile stored(sim.filesDir() + "/BIG5");
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), payloadOf(2148));
        QCOMPARE(sim.records("in", "announce").first().value("name").toString(), QStringLiteral("big5"));
    }

    void fontLibraryRefusals()
    {
        sim::SimulatorProcess sim;
        QVERIFY2(sim.start("Spruce S400", {"--fault", "packet@2=status:1"}), qPrintable(sim.errorString()));
        Tool tool("Spruce S400", sim);
        tool.click("Button1");
        TfrmDLUF *w = tool.dluf;
        // A typed path to a file too big: refused at start, nothing sent.
        const QString big = tool.dir->filePath("big.bin");
        QFile f(big);
        // The file is only resized, not written, which is enough for the size check. 3133441 is
        // the same size past the bound as in the CLI test.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(3133441));
        f.close();
        QVERIFY(!w->chooseFile(big));
        // Typing the path bypasses chooseFile, so the start of the download must refuse the file
        // again. That is the second error box, and no announcement goes out.
        tool.in<QLineEdit>(w, "txtFileName")->setText(big);
        auto *button = tool.in<QPushButton>(w, "btnDownload");
        const QString download = button->text();
        button->click();
        QCOMPARE(tool.errors().size(), 2);
        QVERIFY(sim.records("in", "announce").isEmpty());

        // An acknowledgement with a bad status: the box, the port closed, the button idle again.
        QVERIFY(w->chooseFile(tool.file("lib.bin", payloadOf(5000))));
        button->click();
        // The status fault on packet 2 gives the window's own message, which differs from the
        // CLI's text.
        QTRY_COMPARE(tool.errors().size(), 3);
        QCOMPARE(tool.errors().last(), QStringLiteral("Transfer failed!"));
        QTRY_COMPARE(button->text(), download);
        QTRY_VERIFY(!download::TransferState::instance().busy());
        // Exactly two packets arrive, so the faulted packet is the last one sent.
        QCOMPARE(sim.records("in", "packet").size(), 2);
    }

    void fontLibraryKeepsPaintingAndCancels()
    {
        sim::SimulatorProcess sim;
        QVERIFY2(sim.start("Spruce S400"), qPrintable(sim.errorString()));
        Tool tool("Spruce S400", sim);
        tool.click("Button1");
        TfrmDLUF *w = tool.dluf;
        // 40000 bytes would give 40 packets (39 × 1024 + 64), so fewer than 40 after the cancel
        // shows the transfer stopped.
        QVERIFY(w->chooseFile(tool.file("lib.bin", payloadOf(40000))));
        RealSleep pacing;
        auto *button = tool.in<QPushButton>(w, "btnDownload");
        const QString download = button->text();
        button->click();
        QVERIFY(w->transferRunning());
        // The first packet waits 1000 ms for its acknowledgement: the window's thread keeps running meanwhile.
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, &timer, [&ticks] { ++ticks; });
        // A 10 ms timer over a 400 ms wait could fire up to about 40 times. At least 10 ticks
        // shows the event loop kept running.
        timer.start(10);
        QTest::qWait(400);
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks))); // a blocked thread would give none
        QTRY_VERIFY(sim.records("in", "packet").size() >= 2);
        button->click();
        QCOMPARE(button->text(), download);
        QVERIFY(!w->transferRunning());
        QTRY_VERIFY(!download::TransferState::instance().busy());
        const int sent = int(sim.records("in", "packet").size());
        QVERIFY(sent < 40);
        // A further wait with an unchanged count shows that no packet follows the cancel.
        QTest::qWait(100);
        QCOMPARE(int(sim.records("in", "packet").size()), sent);
        QVERIFY(tool.errors().isEmpty());
        QCOMPARE(tool.informations(), 0);
    }

    // A look at both windows: LU_SCREENSHOT_DIR=dir, run under xvfb-run with QT_QPA_PLATFORM=xcb.
    void screenshots_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "-EN";
        QTest::newRow("Chinese") << "-CN";
    }
    void screenshots()
    {
        QFETCH(QString, language);
        const QString dir = qEnvironmentVariable("LU_SCREENSHOT_DIR");
        // The slot is skipped unless the directory variable is set, so normal runs never save
        // images.
        if (dir.isEmpty())
            QSKIP("LU_SCREENSHOT_DIR is not set");
        sim::SimulatorProcess sim;
        QVERIFY2(sim.start("Spruce S400", {"--file", "fonts:R_Mono.TTF:3000", "--file", "fonts:E_Sans.TTF:90000"}),
                 qPrintable(sim.errorString()));
        Tool tool("Spruce S400", sim, language);
        // The first printer row is selected before the button is clicked.
        tool.main->findChild<QTreeWidget *>("lvPrinterList")->setCurrentItem(
            tool.main->findChild<QTreeWidget *>("lvPrinterList")->topLevelItem(0));
        tool.click("Button1");
        QVERIFY(tool.dluf);
        RealSleep pacing;
        QVERIFY(tool.dluf->chooseFile(tool.file("gbk.bin", payloadOf(30000))));
        tool.in<QPushButton>(tool.dluf, "btnDownload")->click();
        // The library download is paced, so after 1300 ms the grab shows the window in the middle
        // of a transfer.
        QTest::qWait(1300);
        tool.dluf->grab().save(dir + "/frmDLUF" + language + ".png");
        tool.dluf->close();
        // The closed window's transfer must wind down before the TrueType window starts its own.
        QTRY_VERIFY(!download::TransferState::instance().busy());
        // This window is created directly rather than through Button3, so it needs the main window
        // as parent. The tool's destructor deletes it if it is still open.
        tool.dlf = new TfrmDLF(tool.main.get());
        tool.dlf->show();
        QVERIFY(tool.dlf->chooseFile(tool.file("Serif.TTF", payloadOf(30000))));
        tool.in<QPushButton>(tool.dlf, "btnDLFont")->click();
        QTest::qWait(1000);
        tool.dlf->grab().save(dir + "/frmDLF" + language + ".png");
        // The yes answer lets the close go through mid-transfer, and the destructor of Tool then
        // waits for the state to go idle.
        tool.folder.messages().queueAnswer(true);
        tool.dlf->close();
    }
};

// A full QApplication is needed here because the windows are real widgets.
QTEST_MAIN(TestFontWindows)
#include "test_font_windows.moc"
