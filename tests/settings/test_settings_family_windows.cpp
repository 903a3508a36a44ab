// The family windows beyond Pine and Juniper, offscreen, opened by the main window's settings button against the
// printer simulator on TCP loopback: the class the type choice opens for a model of every type, one window of each
// transport read, changed and written with the bytes the simulator recorded, each behaviour after a failed read,
// the advanced settings window, and the CLI's show and set for a model of every family.
#include "app/Startup.h"
#include "app/mdlGlobal.h"
#include "comm/mdlPrinterLib.h"
#include "printers/FormMain_Label.h"
#include "settings/T_frmParaSet_Blocks.h"
#include "settings/T_frmParaSet_Oak.h"
#include "settings/TfrmAdvancedSettings.h"
#include "settings/Windows.h"
#include "sim/testing/SimulatorProcess.h"
#include "tests/TestSupport.h"
#include "tests/cli/CliProcess.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace lu;
using platform::MessageService;

namespace {
// Drives the settings windows of many printer families end to end. Each test starts a printer
// simulator process, and Tool writes a one-line printer list pointing at it, runs the startup
// steps and shows the main label window, whose settings button then opens the window under test.
// Checks run inside the modal window through openSettings; afterwards the simulator's stored
// values, received records and counted actions are compared with what the window was told to
// change. choose and type act like a user, so the windows' own handlers, validators and clamps
// run. The CLI test drives a separate CLI process instead, and the advanced settings test builds
// its window directly.
struct Tool {
    Tool(const QString &model, const QString &descriptor) : folder(true, true)
    {
        // The list holds a single NET line, model|NET|descriptor, so the only printer the program
        // can pick is the simulator just started; it is written before the startup and library
        // steps below run.
        folder.writeFile("files/PrinterList.txt", QStringLiteral("%1|NET|%2\r\n").arg(model, descriptor).toUtf8());
        app::startup::askDebugQuestions();
        app::startup::createHolders({QStringLiteral("-EN")});
        // PrinterLib is a process-wide instance shared by every test, so it is reset and its
        // libraries loaded again for each Tool.
        comm::PrinterLib::instance().reset();
        comm::PrinterLib::instance().loadLibraries();
        // Shown so its settings button can be clicked; the unique_ptr destroys the window when the
        // Tool goes out of scope at the end of the test.
        window = std::make_unique<printers::T_frmMain_Label>(QStringList{QStringLiteral("-EN")});
        window->show();
    }
    // Presses the settings button; f runs on the settings window once it has its texts and has read the printer.
    void openSettings(const std::function<void(QDialog *)> &f)
    {
        bool ran = false;
        // click() on the settings button does not return until the modal dialog closes, so the
        // checks are queued on a zero timer and run inside the dialog's own event loop.
        QTimer::singleShot(0, [f, &ran] {
            QDialog *w = nullptr;
            // QTRY_VERIFY polls until the dialog is the active modal widget; on timeout it returns
            // from the lambda and ran stays false, which the QVERIFY after the click reports as a
            // failure.
            QTRY_VERIFY((w = qobject_cast<QDialog *>(QApplication::activeModalWidget())));
            QTRY_VERIFY(!w->findChild<QPushButton *>("btnSet")->text().isEmpty());
            // One more event pass after the Set text appears lets events posted during the read be
            // handled before f looks at the controls.
            QTest::qWait(0);
            f(w);
            ran = true;
            // Closing ends the modal loop so click() returns; a window that f or the window itself
            // already closed is not closed a second time.
            if (w->isVisible())
                w->close();
        });
        window->findChild<QPushButton *>("btnParameterSetting")->click();
        QVERIFY(ran);
    }
    test::TestProgramFolder folder;
    std::unique_ptr<printers::T_frmMain_Label> window;
};

// Selects the row whose text equals text; a missing combo or item fails the test and returns
// before anything changes.
void choose(QDialog *w, const char *combo, const QString &text)
{
    auto *c = w->findChild<QComboBox *>(combo);
    QVERIFY2(c, combo);
    const int row = c->findText(text);
    QVERIFY2(row >= 0, qPrintable(text));
    c->setCurrentIndex(row);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // it is emitted by hand to run the window's handlers as a real pick would.
    Q_EMIT c->activated(row);
}

// Clears the box and types text key by key, so every character passes the box's validator and key
// filter and characters the box refuses never arrive.
void type(QDialog *w, const char *box, const QString &text)
{
    auto *e = w->findChild<QLineEdit *>(box);
    QVERIFY2(e, box);
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
    // Focus never leaves the box during a test, so editingFinished is emitted by hand to run what
    // the window does when a user leaves the box.
    Q_EMIT e->editingFinished();
}

QByteArray blockOf(const sim::SimulatorProcess &sim)
{
    // The simulator reports its block as a hex string; QByteArray::fromHex skips characters that
    // are not hex digits, so separators in that string do not shift the byte offsets.
    return QByteArray::fromHex(sim.state()["block_hex"].toString().toLatin1());
}

// Texts of every message the program has shown so far, in order; tests compare the last one or the
// whole list.
QStringList texts(test::TestProgramFolder &folder) { return folder.messages().texts(); }
} // namespace

class TestSettingsFamilyWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Registers the settings window classes once, before any test presses a settings button.
    void initTestCase() { settings::registerWindows(); }

    // The settings type choice: a model of each type opens its window (the version query picks the Gannets).
    void typeChoice_data()
    {
        // Each row gives a model, an optional firmware version and the objectName expected;
        // Cypress C300 at 1.0.0 and at 0.9.0 shows that the version alone switches the window, and
        // Sugar Maple M200 and Holly H100 both expect the Maple window.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QString>("window");
        const QList<std::array<const char *, 3>> rows = {
            {"Larch L200", "", "T_frmParaSet_Alder_Rowan"},     {"Oak O600", "", "T_frmParaSet_Oak"},
            {"Willow W200", "", "T_frmParaSet_Willow"},         {"Hazel", "", "T_frmParaSet_Hazel"},
            {"Acacia A200", "", "T_frmParaSet_Acacia"},         {"Birch B200", "", "T_frmParaSet_Birch"},
            {"Cedar C200", "", "T_frmParaSet_Cedar"},           {"Aspen A310", "", "T_frmParaSet_Aspen"},
            {"Yew Y400", "", "T_frmParaSet_Yew"},               {"Fir F200", "", "T_frmParaSet_Fir"},
            {"Cypress C300", "1.0.0", "T_frmParaSet_Cypress"},  {"Cypress C300", "0.9.0", "T_frmParaSet_Cypress_Gannet"},
            {"Sugar Maple M200", "", "T_frmParaSet_Maple"},     {"Holly H100", "", "T_frmParaSet_Maple"},
            {"Myrtle M300", "", "T_frmParaSet_Myrtle"},         {"Beech B300", "", "T_frmParaSet_Beech"},
            {"Larch L300", "1.03.0", "T_frmParaSet_Alder"},     {"Alder A200", "1.02.9", "T_frmParaSet_Alder_Gannet"},
            {"Sequoia", "", "T_frmParaSet_Sequoia"},            {"Spruce S400", "0.9.0", "T_frmParaSet_Spruce_Gannet"},
        };
        // Row names join model and version; trimmed() drops the trailing space when the version is
        // empty, so "Hazel " becomes "Hazel".
        for (const auto &r : rows)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(r[0], r[1]).trimmed()))
                << QString(r[0]) << QString(r[1]) << QString(r[2]);
    }
    void typeChoice()
    {
        QFETCH(QString, model);
        QFETCH(QString, firmware);
        QFETCH(QString, window);
        sim::SimulatorProcess printer;
        // An empty firmware starts the simulator without any --version argument.
        QVERIFY2(printer.start(model, firmware.isEmpty() ? QStringList{} : QStringList{"--version", firmware}),
                 qPrintable(printer.errorString()));
        Tool tool(model, printer.descriptor());
        QString opened;
        // Only the window's objectName is taken; nothing is changed or written.
        tool.openSettings([&opened](QDialog *w) { opened = w->objectName(); });
        QCOMPARE(opened, window);
    }

    // Parameter block: Beech reads lengths in dots, writes 100 mm as 800 and keeps what it does not show.
    void blockWindow()
    {
        sim::SimulatorProcess printer;
        // Bytes 70 and 71 hold the maximum label length low byte first: 64 + 6 × 256 = 1600 dots,
        // shown as 200 with density 8 (1600 / 8). Byte 200 is set to 77 only to prove that a byte
        // the window does not show survives the write.
        QVERIFY(printer.start("Beech B300", {"--block-byte", "70=64", "--block-byte", "71=6", "--block-byte", "200=77"}));
        Tool tool("Beech B300", printer.descriptor());
        tool.openSettings([](QDialog *w) {
            QCOMPARE(w->objectName(), QStringLiteral("T_frmParaSet_Beech"));
            QVERIFY(dynamic_cast<settings::T_frmParaSet_Beech *>(w));
            QCOMPARE(w->findChild<QLineEdit *>("txtMaxLabelLen")->text(), QStringLiteral("200"));
            QCOMPARE(w->findChild<QComboBox *>("cmbDensity")->currentText(), QStringLiteral("8"));
            type(w, "txtMaxLabelLen", "100");
            // 900 lies above the range the window allows and is clamped to 500, the value checked
            // on the next line.
            type(w, "txtMinLabelLen", "900");
            QCOMPARE(w->findChild<QLineEdit *>("txtMinLabelLen")->text(), QStringLiteral("500"));
            w->findChild<QRadioButton *>("gpbSmallLabel_1")->click();
            w->findChild<QPushButton *>("btnSet")->click();
        });
        QCOMPARE(texts(tool.folder).last(), QStringLiteral("The parameters were set successfully."));
        QVERIFY(printer.waitForRecord([](const QJsonObject &r) { return r["kind"] == "block-write"; }));
        // QTRY_COMPARE waits until the written block is in the state: 100 × 8 = 800 = 0x0320,
        // stored low byte first as 20 03.
        QTRY_COMPARE(blockOf(printer).mid(70, 2).toHex(), QByteArray("2003"));
        const QByteArray b = blockOf(printer);
        // The clamped minimum 500 × 8 = 4000 = 0x0FA0, low byte first a0 0f, at offsets 134 and
        // 135; byte 101 holds the small-label radio choice 1.
        QCOMPARE(b.mid(134, 2).toHex(), QByteArray("a00f"));
        QCOMPARE(int(b[101]), 1);
        QCOMPARE(int(b[200]), 77);
        // The simulator checks the block's checksum; the write must keep it consistent after
        // changing bytes.
        QVERIFY(printer.state()["block_checksum_ok"].toBool());
    }

    // Named values: Yew writes ppl after speed, no print type, its Bluetooth fields always, then reset_printer.
    void namedValueWindow()
    {
        sim::SimulatorProcess printer;
        // tear_off starts at 10 so the value the window reads can be checked against a known
        // number.
        QVERIFY(printer.start("Yew Y400", {"--set", "tear_off=10"}));
        Tool tool("Yew Y400", printer.descriptor());
        tool.openSettings([](QDialog *w) {
            QCOMPARE(w->objectName(), QStringLiteral("T_frmParaSet_Yew"));
            QVERIFY(!w->findChild<QWidget *>("gpbPrintType"));
            QCOMPARE(w->findChild<QLineEdit *>("txtTearOff")->text(), QStringLiteral("10"));
            QCOMPARE(w->findChild<QLineEdit *>("txtTearOffRange")->text(), QStringLiteral("-90~+90"));
            type(w, "txtTearOff", "-100");
            // -100 lies outside the range -90~+90 shown above and is clamped to the lower bound,
            // which is also the value the printer stores.
            QCOMPARE(w->findChild<QLineEdit *>("txtTearOff")->text(), QStringLiteral("-90"));
            type(w, "txtBTPWD", "4321");
            w->findChild<QPushButton *>("btnSet")->click();
        });
        // reset_printer counting one marks the end of the write, so only after it are the received
        // setval records complete.
        QVERIFY(printer.waitForState([](const QJsonObject &s) { return s["actions"].toObject()["reset_printer"].toInt() == 1; }));
        QStringList keys;
        // Keys of the setval frames in the order received, so their positions can be compared.
        for (const QJsonObject &r : printer.records("in", "setval"))
            keys << r["key"].toString();
        QVERIFY2(!keys.contains("sw_ribbon"), qPrintable(keys.join(',')));
        // ppl must come directly after speed, one position later in the received order.
        QVERIFY(keys.indexOf("ppl") == keys.indexOf("speed") + 1);
        QCOMPARE(printer.state()["values"].toObject()["tear_off"].toString(), QStringLiteral("-90"));
        QCOMPARE(printer.state()["values"].toObject()["bt_pwd"].toString(), QStringLiteral("4321"));
    }

    // Numbered keys: Oak stores -3 mm as -24 dots, then saves and resets.
    void numberedKeyWindow()
    {
        sim::SimulatorProcess printer;
        // Key 206 is preset to 01 so the test can see it read and written back unchanged among the
        // other keys.
        QVERIFY(printer.start("Oak O310BT", {"--key", "206=01"}));
        Tool tool("Oak O310BT", printer.descriptor());
        tool.openSettings([](QDialog *w) {
            QVERIFY(dynamic_cast<settings::T_frmParaSet_Oak *>(w));
            QCOMPARE(w->findChild<QLineEdit *>("txtBTName")->text(), QStringLiteral("SIMBT"));
            QVERIFY(w->findChild<QWidget *>("gpbBT")->isVisible());
            QCOMPARE(w->findChild<QComboBox *>("cmbDetectMode")->currentIndex(), 2);
            // -3 mm at 8 dots per mm is -24 dots, two's complement 0xFFE8, stored under key 208
            // low byte first as E8 FF.
            type(w, "txtPrintToStop", "-3");
            choose(w, "cmbPrintSpeed", "5");
            w->findChild<QPushButton *>("btnSet")->click();
        });
        QVERIFY(printer.waitForState([](const QJsonObject &s) { return s["actions"].toObject()["reset_printer"].toInt() == 1; }));
        const QJsonObject keys = printer.state()["keys"].toObject();
        QCOMPARE(keys["208"].toString(), QStringLiteral("E8 FF"));
        QCOMPARE(keys["202"].toString(), QStringLiteral("05"));
        QCOMPARE(keys["206"].toString(), QStringLiteral("01"));
        QCOMPARE(texts(tool.folder).last(), QStringLiteral("The parameters were set successfully."));
        QStringList order;
        // setkey records in received order; the expected list fixes the exact sequence of keys,
        // with 208 written last.
        for (const QJsonObject &r : printer.records("in", "setkey"))
            order << QString::number(r["key_number"].toInt());
        QCOMPARE(order, (QStringList{"104", "105", "106", "206", "203", "202", "208"}));
        // The parameter save action ran exactly once.
        QVERIFY(printer.state()["actions"].toObject()["save_param_zone"].toInt() == 1);
    }

    // After a failed read: most block windows and Oak close 100 ms after the box; Maple, Sequoia and Yew stay.
    void failedRead_data()
    {
        // Each row names the model, the fault the simulator injects on the block read or on one
        // key, the error text expected and whether the window must stay open afterwards.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("stays");
        QTest::newRow("Cedar closes") << "Cedar C200" << "block-read=checksum" << "Checksum error." << false;
        QTest::newRow("Maple stays, Set enabled") << "Holly H100" << "block-read=checksum" << "Checksum error." << true;
        QTest::newRow("Sequoia stays") << "Sequoia" << "getkey:108=disconnect" << "Failed to read data" << true;
        QTest::newRow("Oak closes") << "Oak O600" << "getkey:203=disconnect" << "Failed to read data" << false;
    }
    void failedRead()
    {
        QFETCH(QString, model);
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QFETCH(bool, stays);
        sim::SimulatorProcess printer;
        QVERIFY(printer.start(model, {"--fault", fault}));
        Tool tool(model, printer.descriptor());
        tool.openSettings([&](QDialog *w) {
            QTRY_VERIFY(!tool.folder.messages().entries().isEmpty());
            QCOMPARE(tool.folder.messages().entries().last().kind, MessageService::Kind::Error);
            QCOMPARE(tool.folder.messages().entries().last().text, message);
            if (stays) {
                // Waiting 200 ms, past the 100 ms close delay of the other windows, shows this
                // window really stays open.
                QTest::qWait(200);
                QVERIFY(w->isVisible());
                QVERIFY(w->findChild<QPushButton *>("btnSet")->isEnabled());
            } else {
                // These windows close themselves, so openSettings finds them hidden and does not
                // close them again.
                QTRY_VERIFY(!w->isVisible());
            }
        });
        // Neither a block nor any key was written after the failed read.
        QVERIFY(printer.records("in", "block-write").isEmpty());
        QVERIFY(printer.records("in", "setkey").isEmpty());
    }

    // Sequoia: a guarded key that does not answer is named in its own box; the keys after it are still read.
    void sequoiaGuardedKey()
    {
        sim::SimulatorProcess printer;
        // Key 236 gives no answer at all, while key 206 is preset so the paper mode shown proves
        // that reading went on past the silent key.
        QVERIFY(printer.start("Sequoia", {"--fault", "getkey:236=none", "--key", "206=02"}));
        Tool tool("Sequoia", printer.descriptor());
        tool.openSettings([&](QDialog *w) {
            // The single message names the setting and is informational, not an error.
            QCOMPARE(texts(tool.folder), QStringList{"Failed to read the setting Reprint after an error."});
            QCOMPARE(tool.folder.messages().entries().last().kind, MessageService::Kind::Information);
            QCOMPARE(w->findChild<QComboBox *>("cmbPaperMode")->currentText(), QStringLiteral("Continuous paper"));
            QVERIFY(w->findChild<QPushButton *>("btnSet")->isEnabled());
        });
    }

    // After "Set": the block, the key action some families add, and the message each shows.
    void afterWrite_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("resets");
        QTest::addColumn<QString>("message");
        QTest::newRow("Willow: the block alone") << "Willow W200" << 0 << "The parameters were set successfully.";
        QTest::newRow("Aspen: reset_printer") << "Aspen A310" << 1 << "The parameters were set successfully.";
        QTest::newRow("Sequoia: reset_printer, the restart text")
            << "Sequoia" << 1 << "The parameters were set. The printer restarts.";
    }
    void afterWrite()
    {
        QFETCH(QString, model);
        QFETCH(int, resets);
        QFETCH(QString, message);
        sim::SimulatorProcess printer;
        QVERIFY(printer.start(model));
        Tool tool(model, printer.descriptor());
        // Set is pressed without any change, so rows differ only in what each family does when
        // writing.
        tool.openSettings([](QDialog *w) { w->findChild<QPushButton *>("btnSet")->click(); });
        QCOMPARE(texts(tool.folder).last(), message);
        // The reset_printer count must equal the row's value; a count of 0 matches before anything
        // arrives.
        QVERIFY(printer.waitForState([resets](const QJsonObject &s) {
            return s["actions"].toObject()["reset_printer"].toInt() == resets;
        }));
        // With no reset expected the state check above passes at once, so the block write is
        // waited for explicitly.
        if (resets == 0)
            QVERIFY(printer.waitForRecord([](const QJsonObject &r) { return r["kind"] == "block-write"; }));
    }

    // The CLI shows and sets a model of every family through the same sessions.
    void cliEveryFamily_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("firmware");
        // Each change is CONTROL=VALUE for one control of the family; the Gannet rows reach their
        // windows through the firmware version.
        QTest::addColumn<QString>("change"); // CONTROL=VALUE, shown afterwards
        QTest::newRow("Cedar") << "Cedar C200" << "" << "cmbDensity=3";
        QTest::newRow("Fir") << "Fir F200" << "" << "gpbSmallLabel=1";
        QTest::newRow("Beech") << "Beech B300" << "" << "txtMaxLabelLen=120";
        QTest::newRow("Aspen") << "Aspen A310" << "" << "cmbHeatAdj=10";
        QTest::newRow("Willow") << "Willow W200" << "" << "txtStopPrint=30";
        QTest::newRow("Birch") << "Birch B200" << "" << "txtBTPWD=1234";
        QTest::newRow("Acacia") << "Acacia A200" << "" << "txtMinLabelLen=20";
        QTest::newRow("Hazel") << "Hazel" << "" << "cmbCharacterSet=#2";
        QTest::newRow("Maple") << "Holly H100" << "" << "txtVoltage=1.65";
        QTest::newRow("Myrtle") << "Myrtle M300" << "" << "cmbComParity=ODD";
        QTest::newRow("Spruce") << "Spruce S300" << "" << "gpbPrintType=1";
        QTest::newRow("Spruce Gannet") << "Spruce S300" << "0.9.0" << "cmbComStopBits=2";
        QTest::newRow("Alder") << "Larch L300" << "" << "cmbDetectMode=#2";
        QTest::newRow("Alder Gannet") << "Larch L300" << "1.0.0" << "cmbHeatAdj=-5";
        QTest::newRow("Alder Rowan") << "Larch L200" << "" << "txtMaxLabelLen=50";
        QTest::newRow("Cypress") << "Cypress C300" << "" << "cmbBuzzer=2";
        QTest::newRow("Cypress Gannet") << "Tamarack T100" << "0.9.0" << "RadioGroup1=1";
        QTest::newRow("Yew") << "Yew Y400" << "" << "txtBTPWD=5678";
        QTest::newRow("Sequoia") << "Sequoia" << "" << "txtPrintToStop=-12";
        QTest::newRow("Oak") << "Oak O600" << "" << "txtPrintToStop=-3";
    }
    void cliEveryFamily()
    {
        QFETCH(QString, model);
        QFETCH(QString, firmware);
        QFETCH(QString, change);
        sim::SimulatorProcess printer;
        QVERIFY(printer.start(model, firmware.isEmpty() ? QStringList{} : QStringList{"--version", firmware}));
        test::CliProcess cli;
        // The CLI process gets the same one-line printer list the window tests write.
        cli.setPrinterList(QStringLiteral("%1|NET|%2\r\n").arg(model, printer.descriptor()).toUtf8());
        // set runs first and show second against the same simulator, so show reads back what set
        // just wrote.
        const test::CliResult set = cli.run({"--lang", "EN", "settings", "set", change});
        QVERIFY2(set.exitCode == 0, qPrintable(set.err + set.out));
        const test::CliResult shown = cli.run({"--lang", "EN", "settings", "show"});
        QVERIFY2(shown.exitCode == 0, qPrintable(shown.err));
        // change is split at its first '='; section(u'=', 1) keeps any later '=' in the value.
        const QString control = change.section(u'=', 0, 0), value = change.section(u'=', 1);
        // A plain value must come back as control, tab, value, newline; for a value starting with
        // '#' only a line beginning with the control and a tab is required, and the shown text is
        // not compared.
        if (!value.startsWith(u'#'))
            QVERIFY2(shown.out.contains(control + u'\t' + value + u'\n'), qPrintable(shown.out));
        else
            QVERIFY2(shown.out.contains(control + u'\t'), qPrintable(shown.out));
    }

    // In debug mode the production-line button sits in the first cell and the client area fits one row.
    void advancedSettings()
    {
        test::TestProgramFolder folder(true, false);
        settings::TfrmAdvancedSettings plain;
        // Without debug mode the production-line button is hidden and the client area is only 6
        // high.
        QVERIFY(!plain.findChild<QPushButton *>("btnFactoryParaSet")->isVisibleTo(&plain));
        QCOMPARE(plain.size(), QSize(600, 6));

        // Debug mode is on only while this window is built and turned off again at once, so later
        // windows and tests run without it.
        app::setDebugMode(true);
        settings::TfrmAdvancedSettings debug;
        app::setDebugMode(false);
        auto *factory = debug.findChild<QPushButton *>("btnFactoryParaSet");
        QVERIFY(factory->isVisibleTo(&debug));
        // The button sits at the 6-pixel margin, and the height 53 is 6 + 41 + 6: one row of
        // 41-high buttons with a margin above and below.
        QCOMPARE(factory->pos(), QPoint(6, 6));
        QCOMPARE(debug.size(), QSize(600, 53));
        // A fourth button would open a second row.
        for (int i = 0; i < 3; ++i) {
            auto *b = new QPushButton(&debug);
            b->setFixedSize(192, 41);
            debug.PlaceInGrid(b);
            if (i == 2)
                QCOMPARE(b->pos(), QPoint(6, 53));
        }
        QCOMPARE(debug.rows(), 2);
        bool opened = false;
        // The factory button opens a modal window; the timer records its objectName and closes it
        // so click() returns.
        QTimer::singleShot(0, [&opened] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            opened = QApplication::activeModalWidget()->objectName() == u"TfrmSetingIDSN";
            QApplication::activeModalWidget()->close();
        });
        factory->click();
        QVERIFY(opened);
    }
};

QTEST_MAIN(TestSettingsFamilyWindows)
#include "test_settings_family_windows.moc"
