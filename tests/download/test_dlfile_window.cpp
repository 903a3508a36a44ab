// The file download windows offscreen against the printer simulator on TCP loopback: the download whose stored
// file equals the GRF picture, the failures with their boxes, cancel, the width limit and the space check, and the
// picture list, print and delete with the frames the printer received.
#include "app/CommonTexts.h"
#include "app/Startup.h"
#include "app/mdlConstLangVar.h"
#include "comm/mdlPrinterLib.h"
#include "download/FormDLFile.h"
#include "download/PictureConversion.h"
#include "download/TransferState.h"
#include "download/Windows.h"
#include "printers/WindowRegistry.h"
#include "platform/Sleep.h"
#include "printers/FormMain_Label.h"
#include "sim/testing/SimulatorProcess.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace lu;
using download::TfrmDLFile;
using download::TfrmDLFile_Juniper;
using download::TransferState;

namespace {

QString text(const char *key) { return app::language::text(QString::fromLatin1(key)); }
QString common(const char *key) { return app::CommonTexts::get(QString::fromLatin1(key)); }

// The tool started on a program folder whose printer list holds the simulated printer, with its row selected.
struct Tool {
    Tool(const QString &model, const QStringList &simArgs = {})
    {
        platform::setSleepFunction({}); // real pauses: the printer needs them
        ok = sim.start(model, simArgs);
        folder.writeFile("files/PrinterList.txt", (model + "|NET|" + sim.descriptor() + "\r\n").toUtf8());
        app::startup::askDebugQuestions();
        app::startup::createHolders({"-EN"});
        comm::PrinterLib::instance().reset();
        comm::PrinterLib::instance().loadLibraries();
        main = std::make_unique<printers::T_frmMain_Label>(QStringList{"-EN"});
        printers::T_frmMain_Label::setWindowOpener([this](const QString &cls, QWidget *) { opened << cls; });
        main->show();
        auto *list = main->findChild<QTreeWidget *>("lvPrinterList");
        list->setCurrentItem(list->topLevelItem(0));
        main->lvPrinterListClick();
    }
    ~Tool()
    {
        window.reset();
        QTRY_VERIFY(!TransferState::instance().busy());
        printers::T_frmMain_Label::setWindowOpener({});
        TfrmDLFile::setFileChooser({});
        main.reset();
    }
    // Presses the main window's file button as a user does and opens the window it asks for.
    void openWindow()
    {
        main->findChild<QPushButton *>("Button2")->click();
        QCOMPARE(opened.size(), 1);
        if (opened.first() == "TfrmDLFile_Juniper")
            window = std::make_unique<TfrmDLFile_Juniper>();
        else
            window = std::make_unique<TfrmDLFile>();
        folder.messages().clear();
        window->show();
    }
    QString picture(const QString &name, int width, int height)
    {
        QImage img(width, height, QImage::Format_RGB32);
        img.fill(Qt::white);
        for (int x = 0; x < width; x += 3)
            img.setPixel(x, x % height, qRgb(0, 0, 0));
        const QString path = folder.path() + name;
        img.save(path, "PNG");
        return path;
    }
    void choose(const QString &path)
    {
        TfrmDLFile::setFileChooser([path](QWidget *, const QString &) { return path; });
        window->findChild<QPushButton *>("Button7")->click();
    }
    QPushButton *button(const char *name) { return window->findChild<QPushButton *>(name); }
    QString caption() { return button("btnDLFile")->text(); }
    QStringList boxes() { return folder.messages().texts(); }
    // Waits until the tool's transfer has ended (completed, failed or cancelled).
    // The connection closed after the last packet (or announcement) reached the printer.
    bool closedAfterLastPacket()
    {
        int last = 0;
        for (const QJsonObject &r : sim.records("in", QString()))
            if (r["kind"] == "packet" || r["kind"] == "announce")
                last = r["seq"].toInt();
        return sim.waitForRecord(
            [last](const QJsonObject &r) { return r["kind"] == "disconnect" && r["seq"].toInt() > last; });
    }
    bool waitIdle() { return QTest::qWaitFor([] { return !TransferState::instance().busy(); }, 60000); }

    test::TestProgramFolder folder;
    sim::SimulatorProcess sim;
    bool ok = false;
    std::unique_ptr<printers::T_frmMain_Label> main;
    std::unique_ptr<TfrmDLFile> window;
    QStringList opened;
};

} // namespace

class TestDLFileWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void downloadStoresTheGrf()
    {
        Tool tool("Yew Y400");
        QVERIFY2(tool.ok, qPrintable(tool.sim.errorString()));
        tool.openWindow();
        QCOMPARE(tool.opened, QStringList{"TfrmDLFile"});
        download::registerWindows(); // what start-up does: both classes open through the registry
        QVERIFY(printers::isWindowRegistered("TfrmDLFile"));
        QVERIFY(printers::isWindowRegistered("TfrmDLFile_Juniper"));
        auto *space = tool.window->findChild<QLabel *>("lblSpace_File");
        QVERIFY(space->isVisible());
        QCOMPARE(space->text(), QString("Free: 4,194,304 bytes, used: 0 bytes"));
        QCOMPARE(tool.window->findChild<QComboBox *>("ComboBox1")->currentIndex(), 1);

        // 90 x 95 at 2.5 -> 225 x 238 (237.5 to even): 29 x 8 x 30 + 4 = 6964 bytes, 7 packets.
        const QString path = tool.picture("logo.png", 90, 95);
        tool.window->findChild<QComboBox *>("cmbImageTimes")->setCurrentIndex(3);
        tool.choose(path);
        QCOMPARE(tool.window->findChild<QLineEdit *>("txtFilePath")->text(), path);
        QVERIFY(!tool.window->findChild<QLabel *>("lblPreview")->pixmap().isNull());
        QCOMPARE(tool.window->findChild<QLabel *>("lblPreviewSize")->text(),
                 QString("225 x 238 dots (28.2 x 29.8 mm at 203 dpi)").replace(" x ", QString::fromUtf8(" × ")));

        tool.button("btnDLFile")->click();
        QCOMPARE(tool.caption(), text("msgCC"));
        auto *bar = tool.window->findChild<QProgressBar *>("ProgressBar2");
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->maximum(), 7);
        QCOMPARE(tool.window->findChild<QLabel *>("Label2")->text(), QString("of 7 KB"));
        QVERIFY(!tool.button("btnGetAllImage")->isEnabled()); // the port belongs to the transfer
        QVERIFY(tool.waitIdle());
        QTRY_COMPARE(tool.caption(), text("msgDL"));
        QCOMPARE(tool.boxes(), QStringList{common("_DownloadSuccess")});
        QCOMPARE(bar->value(), 7);
        QVERIFY(tool.button("btnGetAllImage")->isEnabled());

        QFile stored(tool.sim.filesDir() + "/E_logo.GRF");
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), download::convertPicture(path, 2.5, false).grf);
        auto *list = tool.window->findChild<QTreeWidget *>("lvFonts");
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(1), QString("logo.GRF"));
        QCOMPARE(space->text(), QString("Free: 4,187,340 bytes, used: 6,964 bytes"));
        QVERIFY(!comm::PrinterLib::instance().heldOpen());
    }

    void transferFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("busyAfter"); // the button keeps the Cancel caption
        QTest::newRow("announcement refused") << "announce=refuse" << "FormGDL_ErrIO" << false;
        QTest::newRow("status 01 00") << "packet@2=status:1" << "FormGDL_ErrIO" << true;
        QTest::newRow("wrong checksum") << "packet@2=checksum" << "_Err_CheckSum" << true;
        QTest::newRow("short acknowledgement") << "packet@1=short:11" << "FormGDL_ErrIO" << true;
        QTest::newRow("missing acknowledgement") << "packet@2=none" << "FormGDL_ErrIO" << true;
        QTest::newRow("disconnect mid-transfer") << "packet=disconnect:2" << "FormGDL_ErrIO" << true;
    }
    void transferFailures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, box);
        QFETCH(bool, busyAfter);
        Tool tool("Yew Y400", {"--fault", fault});
        QVERIFY(tool.ok);
        tool.openWindow();
        tool.choose(tool.picture("fail.png", 200, 200)); // 5004 bytes, 5 packets
        tool.button("btnDLFile")->click();
        QVERIFY(tool.waitIdle());
        const QString expected = box.startsWith('_') ? common(box.toLatin1()) : text(box.toLatin1());
        QTRY_COMPARE(tool.boxes(), QStringList{expected});
        QCOMPARE(tool.caption(), busyAfter ? text("msgCC") : text("msgDL"));
        QVERIFY(!comm::PrinterLib::instance().heldOpen());
        QVERIFY(tool.closedAfterLastPacket());
        if (busyAfter) { // the next click takes the cancel path
            tool.button("btnDLFile")->click();
            QCOMPARE(tool.caption(), text("msgDL"));
            QVERIFY(!tool.window->findChild<QProgressBar *>("ProgressBar2")->isVisible());
        }
    }

    void cancelBetweenPackets()
    {
        Tool tool("Yew Y400");
        QVERIFY(tool.ok);
        tool.openWindow();
        tool.choose(tool.picture("big.png", 800, 300)); // 30004 bytes, 30 packets
        tool.button("btnDLFile")->click();
        QTRY_VERIFY(TransferState::instance().blocksSent.load() >= 2);
        tool.button("btnDLFile")->click();
        QCOMPARE(tool.caption(), text("msgDL"));
        QVERIFY(tool.waitIdle());
        QVERIFY(TransferState::instance().blocksSent.load() < 30);
        QVERIFY(tool.boxes().isEmpty());
        // The port was closed after the last packet; the printer keeps an unfinished transfer.
        QVERIFY(tool.closedAfterLastPacket());
        QVERIFY(tool.sim.records("in", "packet").size() < 30);
        QVERIFY(!QFile::exists(tool.sim.filesDir() + "/E_big.GRF"));
        // The window goes on working with the printer after a cancel.
        tool.button("btnGetAllImage")->click();
        QVERIFY(tool.boxes().isEmpty());
        QVERIFY(tool.sim.waitForRecord(
            [](const QJsonObject &r) { return r["kind"] == "getval" && r["key"] == "bitmaps"; }));
    }

    void emptyListingReleasedOnClose()
    {
        Tool tool("Yew Y400");
        QVERIFY(tool.ok);
        tool.openWindow();
        tool.button("btnGetAllImage")->click();
        QVERIFY(comm::PrinterLib::instance().heldOpen()); // an empty answer keeps the port
        tool.window->close();
        QVERIFY(!comm::PrinterLib::instance().heldOpen());
        QVERIFY(tool.closedAfterLastPacket());
    }

    void closingAsksToCancel()
    {
        Tool tool("Yew Y400");
        QVERIFY(tool.ok);
        tool.openWindow();
        tool.choose(tool.picture("big.png", 800, 300));
        tool.button("btnDLFile")->click();
        tool.folder.messages().queueAnswer(false);
        tool.window->close();
        QVERIFY(tool.window->isVisible());
        QVERIFY(tool.window->transferRunning());
        tool.folder.messages().queueAnswer(true);
        tool.window->close();
        QVERIFY(!tool.window->isVisible());
        QVERIFY(!TransferState::instance().busy()); // the window waited for the workers
        tool.window.reset();
        QVERIFY(tool.closedAfterLastPacket());
        QVERIFY(tool.sim.records("in", "packet").size() < 30);
        const QString ask = text("FormDLFile_CloseAsk");
        QCOMPARE(tool.boxes(), (QStringList{ask, ask}));
    }

    void startRefusals_data()
    {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("box"); // empty: the download goes through
        QTest::newRow("864 at 203 dpi") << QStringList{} << 864 << "";
        QTest::newRow("865 at 203 dpi") << QStringList{} << 865 << "_E_ITW";
        QTest::newRow("1248 at 300 dpi") << QStringList{"--dpi", "300"} << 1248 << "";
        QTest::newRow("1249 at 300 dpi") << QStringList{"--dpi", "300"} << 1249 << "_E_ITW";
        QTest::newRow("no space") << QStringList{"--flash-capacity", "100"} << 100 << "mNoSP";
    }
    void startRefusals()
    {
        QFETCH(QStringList, simArgs);
        QFETCH(int, width);
        QFETCH(QString, box);
        Tool tool("Yew Y400", simArgs);
        QVERIFY(tool.ok);
        tool.openWindow();
        tool.choose(tool.picture("w.png", width, 1));
        tool.button("btnDLFile")->click();
        QVERIFY(tool.waitIdle());
        if (box.isEmpty()) {
            QTRY_COMPARE(tool.boxes(), QStringList{common("_DownloadSuccess")});
            return;
        }
        const QString expected = box.startsWith('_') ? common(box.toLatin1()) : text(box.toLatin1());
        QCOMPARE(tool.boxes(), QStringList{expected});
        QCOMPARE(tool.folder.messages().entries().first().title,
                 box == "mNoSP" ? app::CommonTexts::titleWarn() : app::CommonTexts::titleError());
        QCOMPARE(tool.caption(), text("msgDL"));
        QVERIFY(!comm::PrinterLib::instance().heldOpen());
        QVERIFY(tool.sim.records("in", "announce").isEmpty());
    }

    void fileNameRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("box");
        QTest::newRow("32 characters") << QString(28, 'a') + ".png" << "";
        QTest::newRow("33 characters") << QString(29, 'a') + ".png" << "_Err_FileNameLength";
        QTest::newRow("blank") << "my logo.png" << "msgASCIIFileName";
        QTest::newRow("double quote") << "a\"b.png" << "msgASCIIFileName";
        QTest::newRow("beyond Latin-1") << QString::fromUtf8("标志.png") << "msgASCIIFileName";
        QTest::newRow("camera JPEG") << "IMG_0001.JPG" << "";
    }
    void fileNameRules()
    {
        QFETCH(QString, name);
        QFETCH(QString, box);
        Tool tool("Yew Y400");
        QVERIFY(tool.ok);
        tool.openWindow();
        const QString first = tool.picture("first.png", 8, 8);
        tool.choose(first);
        tool.choose(tool.folder.path() + name);
        auto *path = tool.window->findChild<QLineEdit *>("txtFilePath");
        if (box.isEmpty()) {
            QVERIFY(tool.boxes().isEmpty());
            QCOMPARE(path->text(), tool.folder.path() + name);
        } else {
            QCOMPARE(tool.boxes().size(), 1);
            if (box == "_Err_FileNameLength")
                QCOMPARE(tool.boxes().first(), app::replaceFirstPlaceholder(common("_Err_FileNameLength"), "33"));
            else
                QCOMPARE(tool.boxes().first(), text(box.toLatin1()));
            QCOMPARE(path->text(), first); // the previous choice stays
        }
    }

    void listPrintDelete()
    {
        Tool tool("Juniper J300", {"--file", "bitmaps:E_a.GRF:100", "--file", "bitmaps:R_b.GRF:50"});
        QVERIFY(tool.ok);
        tool.openWindow();
        QCOMPARE(tool.opened, QStringList{"TfrmDLFile_Juniper"});
        auto *list = tool.window->findChild<QTreeWidget *>("lvFonts");
        tool.button("btnPrintImage")->click(); // nothing selected
        QCOMPARE(tool.boxes(), QStringList{text("msgsi")});
        QCOMPARE(tool.folder.messages().entries().first().title, app::CommonTexts::titleWarn());

        tool.button("btnGetAllImage")->click();
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(0), text("FormDLFile_cmbLakeBoart1"));
        QCOMPARE(list->topLevelItem(0)->text(1), QString("b.GRF"));
        QCOMPARE(list->topLevelItem(1)->text(0), text("FormDLFile_cmbLakeBoart2"));
        QCOMPARE(list->topLevelItem(1)->text(1), QString("a.GRF"));

        list->setCurrentItem(list->topLevelItem(1));
        tool.window->findChild<QLineEdit *>("edtPrintImagePosition")->setText("12");
        tool.button("btnPrintImage")->click();
        QVERIFY(tool.sim.waitForRecord([](const QJsonObject &r) {
            return r["dir"] == "in" && r["kind"] == "do" && r["key"] == "print";
        }));
        const QList<QJsonObject> sets = tool.sim.records("in", "setval");
        QVERIFY(!sets.isEmpty());
        QCOMPARE(sets.last()["key"].toString(), QString("pic_start_pos"));
        QCOMPARE(sets.last()["value"].toString(), QString("12"));
        QVERIFY(tool.sim.waitForState([](const QJsonObject &s) { return s["jobs_count"].toInt() == 1; }));

        tool.button("btnDelCurImage")->click();
        QCOMPARE(list->topLevelItemCount(), 1);
        QVERIFY(tool.sim.waitForRecord([](const QJsonObject &r) {
            return r["dir"] == "in" && r["kind"] == "do" && r["key"] == "delete" && r["removed"] == true;
        }));
        tool.button("btnDelAllImage")->click();
        QCOMPARE(list->topLevelItemCount(), 0);
        QVERIFY(tool.sim.waitForState([](const QJsonObject &s) {
            for (const QJsonValue &st : s["storages"].toObject())
                if (!st.toObject()["files"].toArray().isEmpty())
                    return false;
            return true;
        }));
        QVERIFY(!comm::PrinterLib::instance().heldOpen());
    }
};

QTEST_MAIN(TestDLFileWindow)
#include "test_dlfile_window.moc"
