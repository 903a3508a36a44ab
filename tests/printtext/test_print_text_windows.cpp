// The three test text windows end to end: the main window's print text button chooses the window, the window is
// filled and printed, and the simulated printer on TCP loopback records the job it received.
#include "app/Startup.h"
#include "app/mdlGlobal.h"
#include "comm/mdlPrinterLib.h"
#include "diag/FormPrintTextLabel.h"
#include "diag/PrintTextOptions.h"
#include "diag/PrintTextSender.h"
#include "comm/KeyValueFrames.h"
#include "diag/Windows.h"
#include "printers/FormMain_Label.h"
#include "sim/testing/SimulatorProcess.h"
#include "tests/TestSupport.h"
#include "tests/cli/CliProcess.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

using namespace lu;
using platform::MessageService;

namespace {
// The texts of the jobs the printer recorded, as "x,y:text" (decoded by the printer in its code page).
QStringList printedTexts(const sim::SimulatorProcess &sim)
{
    QStringList out;
    // The simulator records each received job under "in"/"job", with its texts as an array of x, y
    // and decoded text. Texts from every recorded job are collected in order.
    for (const QJsonObject &job : sim.records("in", "job"))
        for (const QJsonValue &t : job["texts"].toArray())
            out << QStringLiteral("%1,%2:%3")
                       .arg(t["x"].toInt())
                       .arg(t["y"].toInt())
                       .arg(t["text"].toString());
    return out;
}

struct Tool {
    // Writes a printer list with exactly one NET record pointing at the given descriptor. It then
    // sets up holders and the printer library and shows the main window, so its print text button
    // uses that printer.
    explicit Tool(const QString &model, const QString &descriptor) : folder(true, true)
    {
        folder.writeFile("files/PrinterList.txt", (model + "|NET|" + descriptor + "\r\n").toUtf8());
        app::startup::askDebugQuestions();
        app::startup::createHolders({QStringLiteral("-EN")});
        // Resetting before loading keeps library state left by an earlier row from carrying into
        // this one.
        comm::PrinterLib::instance().reset();
        comm::PrinterLib::instance().loadLibraries();
        window = std::make_unique<printers::T_frmMain_Label>(QStringList{QStringLiteral("-EN")});
        window->show();
        // Messages from startup are cleared so that errors() reports only what the print itself
        // produced.
        folder.messages().clear();
    }
    // Only messages of kind Error are returned, in the order they were recorded.
    QStringList errors()
    {
        QStringList out;
        for (const auto &e : folder.messages().entries())
            if (e.kind == MessageService::Kind::Error)
                out << e.text;
        return out;
    }
    test::TestProgramFolder folder;
    std::unique_ptr<printers::T_frmMain_Label> window;
};

// What the user does in the window: text, language row (-1: box left unticked), width.
struct Entry {
    QString text;
    int codePage = 0; // 0: language box not ticked
    QString width;
};

// Clicks the print text button; once the chosen window is up, fills it, prints and closes it. The window's class
// and what it showed come back through *seen.
struct Seen {
    QString windowClass;
    QString widthAfterLeaving;
    bool languageEnabled = true;
    bool sizeVisible = true;
};

// The lambda is queued before the click so that it runs once the click has opened the chosen
// window. QTRY_VERIFY polls until that window is the active modal widget. Callers read *seen
// afterwards, so the pointer must stay valid until the lambda has run.
void printThroughMainWindow(Tool &tool, const Entry &entry, Seen *seen)
{
    QTimer::singleShot(0, [entry, seen] {
        QWidget *w = nullptr;
        QTRY_VERIFY((w = QApplication::activeModalWidget()) != nullptr);
        // The window's objectName is taken as its class, and the tests compare it with names such
        // as T_frmPrintText.
        seen->windowClass = w->objectName();
        w->findChild<QTextEdit *>("txtPrintText")->setPlainText(entry.text);
        auto *group = w->findChild<QGroupBox *>("gpbLanguage");
        // The language group counts as usable only when it is both enabled and visible. A disabled
        // group and a hidden group both report false.
        seen->languageEnabled = group->isEnabled() && group->isVisible();
        if (entry.codePage != 0) {
            // T_frmPrintText names its language checkbox CheckBox1, while the label windows name
            // theirs cbxLanguage.
            auto *box = w->findChild<QCheckBox *>(seen->windowClass == "T_frmPrintText" ? "CheckBox1" : "cbxLanguage");
            box->click();
            auto *list = w->findChild<QComboBox *>("cmbInternationalCharacter");
            QVERIFY(list->isEnabled());
            // Ticking the box must enable the list with the first row selected. If no row matches
            // the wanted code page, that first row stays selected.
            QCOMPARE(list->currentIndex(), 0);
            const auto languages = diag::printTextLanguages();
            for (int i = 0; i < languages.size(); ++i)
                if (languages.at(i).codePage == entry.codePage)
                    list->setCurrentIndex(i);
        }
        // T_frmPrintText has no width field, so the size steps run only in the label windows.
        if (auto *width = w->findChild<QLineEdit *>("txtPrintableWidth")) {
            seen->sizeVisible = width->isVisible();
            if (!entry.width.isEmpty()) {
                // The window must be active before focus can move into the field. Moving focus
                // away afterwards triggers the limit, and widthAfterLeaving holds the limited
                // text.
                w->activateWindow();
                QTRY_VERIFY(w->isActiveWindow());
                width->setFocus();
                QTRY_VERIFY(width->hasFocus());
                width->setText(entry.width);
                w->findChild<QTextEdit *>("txtPrintText")->setFocus(); // leaving the field
                QTRY_VERIFY(!width->hasFocus());
                seen->widthAfterLeaving = width->text();
            }
        }
        // Print runs before Close so that the job is sent while the window's entries are still
        // there.
        w->findChild<QPushButton *>("btnPrint")->click();
        w->findChild<QPushButton *>("btnClose")->click();
    });
    tool.window->findChild<QPushButton *>("btnPrintText")->click();
}
} // namespace

class TestPrintTextWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The windows are registered once for all tests so that the print text button can open them.
    void initTestCase() { diag::registerWindows(); }

    void jobs_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("lang");      // the job's command language as the printer saw it
        QTest::addColumn<QStringList>("texts"); // "x,y:text" as the printer decoded them
        QTest::addColumn<QByteArray>("tail");   // the last bytes the printer received

        // The expected texts are what the simulator decoded in its code page, and tail holds the
        // last raw bytes it received. A row with an empty texts list checks only the tail.
        QTest::newRow("TSPL, vector font, two lines in GBK")
            << "Spruce S300" << QStringList{"--codepage", "936"} << QString::fromUtf8("a\"b\n中文") << 936
            << "T_frmPrintTextLabel" << "TSPL" << QStringList{"10,10:a\"b", QString::fromUtf8("10,64:中文")}
            << QByteArray("TEXT 10,64,\"9\",0,50,50,\"\xD6\xD0\xCE\xC4\"\r\nPRINT 1\r\n");
        QTest::newRow("TSPL, Bramble with UTF-8: viet_mode before CLS, font Z")
            << "Yew Y400" << QStringList{"--lang", "TSPL"} << QString::fromUtf8("Tiếng Việt") << 65001
            << "T_frmPrintTextLabel" << "TSPL" << QStringList{QString::fromUtf8("10,10:Tiếng Việt")}
            << QByteArray("\x1B\x1C& V1 setval \"viet_mode\" \"2\"\r\nCLS\r\nSIZE 30 mm,30 mm\r\n"
                          "TEXT 10,10,\"Z\",0,1,1,\"Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t\"\r\nPRINT 1\r\n");
        QTest::newRow("CPCL paper job after the paper mode: form feed")
            << "Oak O310BT" << QStringList{"--key", "206=01"} << "ab\ncd" << 0 << "T_frmPrintTextLabelCpclOakbt"
            << "CPCL" << QStringList{"10,10:ab", "10,64:cd"}
            << QByteArray("! 0 200 200 240 1\r\n PW 240\r\nTEXT 5 0 10 10 ab\r\nTEXT 5 0 10 64 cd\r\nFORM\r\nPRINT\r\n");
        QTest::newRow("CPCL paper job, no paper mode query")
            << "Oak O600" << QStringList{} << "ab" << 0 << "T_frmPrintTextLabelCpclOakbt" << "CPCL"
            << QStringList{"10,10:ab"} << QByteArray("! 0 200 200 240 1\r\n PW 240\r\nTEXT 5 0 10 10 ab\r\nPRINT\r\n");
        QTest::newRow("ZPL TrueType (Nettle), caret as field hex")
            << "Poplar P600" << QStringList{} << "a^b\nc" << 0 << "T_frmPrintText" << "ZPL"
            << QStringList{"0,10:a^b", "0,64:c"}
            << QByteArray("^XA\r\n^LL208^FO0,10^A@N,50,50,E:SIMSUN.TTF^FH^FDa_5Eb^FS\r\n"
                          "^FO0,64^A@N,50,50,E:SIMSUN.TTF^FDc^FS\r\n^XZ\r\n");
        QTest::newRow("ZPL, three lines: label length 262, Cyrillic in 1251")
            << "Yew Y400" << QStringList{"--lang", "ZPL", "--codepage", "1251"} << QString::fromUtf8("a\nб\nc") << 1251
            << "T_frmPrintText" << "ZPL" << QStringList{"0,10:a", QString::fromUtf8("0,64:б"), "0,118:c"}
            << QByteArray("^XA\r\n^LL262\r\n^LH0,0\r\n^FO0,10^CI14^A@N,24,24,E:SIMSUN.TTF^FDa^FS\r\n"
                          "^FO0,64^CI14^A@N,24,24,E:SIMSUN.TTF^FD\xE1^FS\r\n"
                          "^FO0,118^CI14^A@N,24,24,E:SIMSUN.TTF^FDc^FS\r\n^XZ\r\n");
        QTest::newRow("ZPL, Bramble with UTF-8")
            << "Yew Y400" << QStringList{"--lang", "ZPL"} << QString::fromUtf8("ạ") << 65001 << "T_frmPrintText"
            << "ZPL" << QStringList{QString::fromUtf8("0,10:ạ")}
            << QByteArray("\x1B\x1C& V1 setval \"viet_mode\" \"2\"\r\n^XA\r\n^CI32\r\n^LL154\r\n^LH0,0\r\n"
                          "^FO0,10^AZN,24,12^FD\xE1\xBA\xA1^FS\r\n^XZ\r\n");
        QTest::newRow("EPL, rows and a quote")
            << "Aspen A300" << QStringList{"--lang", "EPL", "--protocol-query", "on"} << "x\"y\nz" << 0
            << "T_frmPrintText" << "EPL" << QStringList{"10,10:x\"y", "10,64:z"}
            << QByteArray("N\r\nA10,10,0,1,2,2,N,\"x\\\"y\"\r\nA10,64,0,1,2,2,N,\"z\"\r\nP1\r\n");
        QTest::newRow("CPCL line printer: text and CR LF")
            << "Sugar Maple M200" << QStringList{"--lang", "CPCL"} << "ab\ncd" << 0 << "T_frmPrintText" << "CPCL"
            << QStringList{"0,0:ab", "0,1:cd"} << QByteArray("ab\ncd\r\n");
        QTest::newRow("ESC: text and LF") << "Pine P200" << QStringList{} << "ab" << 0 << "T_frmPrintText" << "ESC"
                                          << QStringList{"0,0:ab"} << QByteArray("ab\n");
        // The bytes are split into two literals because "\x53ab" would otherwise be read as one
        // hex escape. The explicit length 5 covers 1B, 53, a, b and LF.
        QTest::newRow("ESC, 1B 53 first") << "Elm E100" << QStringList{} << "ab" << 0 << "T_frmPrintText" << "ESC"
                                          << QStringList{} << QByteArray("\x1B\x53" "ab\n", 5);
    }
    void jobs()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, simArgs);
        QFETCH(QString, text);
        QFETCH(int, codePage);
        QFETCH(QString, window);
        QFETCH(QString, lang);
        QFETCH(QStringList, texts);
        QFETCH(QByteArray, tail);
        sim::SimulatorProcess sim;
        // The simulator's own arguments are extended with --job-idle-ms 100 for every row.
        QVERIFY2(sim.start(model, simArgs + QStringList{"--job-idle-ms", "100"}), qPrintable(sim.errorString()));
        Tool tool(model, sim.descriptor());
        Seen seen;
        printThroughMainWindow(tool, {text, codePage, QString()}, &seen);
        QCOMPARE(seen.windowClass, window);
        QVERIFY2(tool.errors().isEmpty(), qPrintable(tool.errors().join("|")));
        // The bytes arrive asynchronously, so the tail is polled. On failure the whole stream is
        // shown in hex.
        QTRY_VERIFY2(sim.receivedBytes().endsWith(tail), sim.receivedBytes().toHex(' ').constData());
        if (!texts.isEmpty()) {
            // Exactly one job must be recorded before its language and texts are compared.
            QTRY_COMPARE(sim.records("in", "job").size(), 1);
            QCOMPARE(sim.records("in", "job").first()["lang"].toString(), lang);
            QCOMPARE(printedTexts(sim), texts);
        }
    }

    void sizeLimitsAndFeatures_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("limited");
        QTest::addColumn<bool>("languageUsable");
        // The typed width is limited when the field is left: 500 falls to the paper width 48, 5
        // rises to the minimum 10, and 33 stays as it is.
        QTest::newRow("500 becomes the paper width 48") << "Spruce S300" << "500" << "48" << true;
        QTest::newRow("5 becomes 10") << "Spruce S300" << "5" << "10" << true;
        QTest::newRow("108 mm paper") << "Spruce S400" << "200" << "108" << true;
        QTest::newRow("Oak O600: language group disabled") << "Oak O600" << "5" << "10" << false;
        QTest::newRow("Oak O310BT: language group hidden") << "Oak O310BT" << "33" << "33" << false;
    }
    void sizeLimitsAndFeatures()
    {
        QFETCH(QString, model);
        QFETCH(QString, width);
        QFETCH(QString, limited);
        QFETCH(bool, languageUsable);
        sim::SimulatorProcess sim;
        QVERIFY2(sim.start(model), qPrintable(sim.errorString()));
        Tool tool(model, sim.descriptor());
        Seen seen;
        printThroughMainWindow(tool, {"x", 0, width}, &seen);
        QTRY_VERIFY(!seen.windowClass.isEmpty());
        QCOMPARE(seen.widthAfterLeaving, limited);
        QCOMPARE(seen.languageEnabled, languageUsable);
        // TSPL models show the width as SIZE in mm, while CPCL models show it as PW at 8 per unit.
        // For example, 33 appears as PW 264.
        QTRY_VERIFY(sim.receivedBytes().contains(QStringLiteral("SIZE %1 mm,30 mm").arg(limited).toLatin1()) ||
                    sim.receivedBytes().contains(QStringLiteral(" PW %1").arg(limited.toInt() * 8).toLatin1()));
    }

    void hiddenSizeFields()
    {
        sim::SimulatorProcess sim;
        QVERIFY2(sim.start("Larch L200"), qPrintable(sim.errorString()));
        Tool tool("Larch L200", sim.descriptor());
        Seen seen;
        printThroughMainWindow(tool, {"x", 0, QString()}, &seen);
        QTRY_COMPARE(seen.windowClass, QString("T_frmPrintTextLabel"));
        // This model opens the label window but keeps the width field hidden.
        QVERIFY(!seen.sizeVisible);
    }

    void emptyTextSendsNothing_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("label window") << "Spruce S300";
        QTest::newRow("plain window") << "Pine P200";
    }
    void emptyTextSendsNothing()
    {
        QFETCH(QString, model);
        sim::SimulatorProcess sim;
        QVERIFY2(sim.start(model), qPrintable(sim.errorString()));
        Tool tool(model, sim.descriptor());
        Seen seen;
        // Text of only spaces and a newline counts as empty. The window must report the
        // empty-content error and send nothing.
        printThroughMainWindow(tool, {"  \n ", 0, QString()}, &seen);
        QTRY_VERIFY(!seen.windowClass.isEmpty());
        QCOMPARE(tool.errors(), QStringList{"The content is empty. Please enter some content."});
        // After the wait, neither a TSPL CLS nor any line end may have reached the printer.
        QTest::qWait(200); // nothing may arrive late either
        QVERIFY(!sim.receivedBytes().contains("CLS"));
        QVERIFY(!sim.receivedBytes().contains("\n"));
    }

    void portThatDoesNotOpen()
    {
        // Listening on port 0 takes a free port. Closing the server straight away leaves a port on
        // loopback that nothing accepts.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        const QString descriptor = QStringLiteral("NET,127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        Tool tool("Spruce S300", descriptor);
        diag::PrintTextRequest request;
        request.text = "x";
        // printTextLabel is called directly without opening a window. It must return false and
        // record an error that names the port failure.
        QVERIFY(!diag::printTextLabel(request));
        QVERIFY(tool.errors().last().startsWith("Failed to open the port:"));
    }

    // print-text of the CLI sends what the window sends for the same input.
    void cliSendsTheWindowsBytes_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QString>("width");
        QTest::newRow("TSPL, width limited") << "Spruce S300" << QStringList{} << QString::fromUtf8("a\"b\n中文") << 936
                                             << "500";
        QTest::newRow("TSPL, Bramble UTF-8") << "Yew Y400" << QStringList{"--lang", "TSPL"} << QString::fromUtf8("Việt")
                                             << 65001 << "";
        QTest::newRow("CPCL paper job") << "Oak O310BT" << QStringList{"--key", "206=01"} << "ab\ncd" << 0 << "60";
        QTest::newRow("ZPL") << "Yew Y400" << QStringList{"--lang", "ZPL"} << "a^b\nc" << 1251 << "";
        QTest::newRow("EPL") << "Aspen A300" << QStringList{"--lang", "EPL", "--protocol-query", "on"} << "x\"y" << 0
                             << "";
        QTest::newRow("ESC, 1B 53 first") << "Elm E100" << QStringList{} << "ab" << 0 << "";
    }
    void cliSendsTheWindowsBytes()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, simArgs);
        QFETCH(QString, text);
        QFETCH(int, codePage);
        QFETCH(QString, width);
        test::CliProcess cli;
        // The two simulators are started with the same arguments, so the byte streams from the
        // window and the CLI can be compared whole.
        sim::SimulatorProcess simWindow, simCli;
        QVERIFY2(simWindow.start(model, simArgs), qPrintable(simWindow.errorString()));
        QVERIFY2(simCli.start(model, simArgs), qPrintable(simCli.errorString()));
        {
            // The block ends the main window and its program folder before the CLI runs.
            Tool tool(model, simWindow.descriptor());
            Seen seen;
            printThroughMainWindow(tool, {text, codePage, width}, &seen);
            QTRY_VERIFY(!seen.windowClass.isEmpty());
            QVERIFY2(tool.errors().isEmpty(), qPrintable(tool.errors().join("|")));
        }
        QStringList args{"--model", model, "--port", simCli.descriptor(), "--lang", "EN", "print-text", text};
        if (codePage)
            args << "--codepage" << QString::number(codePage);
        if (!width.isEmpty())
            args << "--width" << width;
        const test::CliResult r = cli.run(args);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // A successful print-text writes nothing to standard output.
        QCOMPARE(r.out, QString());
        QTRY_VERIFY(!simWindow.receivedBytes().isEmpty());
        // Both simulators get the same input, and the CLI's stream must equal the window's byte
        // for byte.
        QTRY_COMPARE(simCli.receivedBytes(), simWindow.receivedBytes());
    }

    void cliRefusals_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        // Exit code 2 marks refused arguments: the code page, size fields, language choice, width
        // format and control characters. Exit code 1 marks an empty text or an unreadable file.
        QTest::newRow("code page not in the list") << "Spruce S300" << QStringList{"x", "--codepage", "437"} << 2
                                                   << "--codepage 437 is not in the language list";
        QTest::newRow("no size fields in T_frmPrintText") << "Pine P200" << QStringList{"x", "--width", "40"} << 2
                                                          << "has no size fields";
        QTest::newRow("size fields hidden") << "Larch L200" << QStringList{"x", "--height", "40"} << 2
                                            << "has no size fields";
        QTest::newRow("language disabled") << "Oak O600" << QStringList{"x", "--codepage", "936"} << 2
                                           << "offers no language choice";
        QTest::newRow("width not digits") << "Spruce S300" << QStringList{"x", "--width", "4a"} << 2
                                          << "--width takes one to three digits";
        QTest::newRow("control characters") << "Spruce S300" << QStringList{QString("a") + QChar(0x1B) + "@"} << 2
                                            << "control characters";
        QTest::newRow("empty text") << "Spruce S300" << QStringList{" "} << 1
                                    << "The content is empty. Please enter some content.";
        QTest::newRow("missing file") << "Spruce S300" << QStringList{"--file", "/nonexistent/t.txt"} << 1
                                      << "Cannot read /nonexistent/t.txt";
    }
    void cliRefusals()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        test::CliProcess cli;
        sim::SimulatorProcess sim;
        QVERIFY2(sim.start(model), qPrintable(sim.errorString()));
        const test::CliResult r =
            cli.run(QStringList{"--model", model, "--port", sim.descriptor(), "--lang", "EN", "print-text"} + args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(error), qPrintable(r.err));
        // In every refusal the printer must record no job.
        QVERIFY(sim.records("in", "job").isEmpty());
    }

    void cliReadsUtf8File()
    {
        test::CliProcess cli;
        sim::SimulatorProcess sim;
        QVERIFY2(sim.start("Spruce S300", {"--codepage", "936"}), qPrintable(sim.errorString()));
        // The file uses CR LF, so the two lines land at y 10 and 64, and the simulator decodes
        // them in code page 936.
        cli.folder().writeFile("text.txt", QString::fromUtf8("第一\r\n第二").toUtf8());
        const test::CliResult r = cli.run({"--model", "Spruce S300", "--port", sim.descriptor(), "--lang", "CN",
                                           "print-text", "--file", cli.folder().path() + "text.txt"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QTRY_COMPARE(sim.records("in", "job").size(), 1);
        QCOMPARE(printedTexts(sim), (QStringList{QString::fromUtf8("10,10:第一"), QString::fromUtf8("10,64:第二")}));
    }

    // Debug mode: T_frmPrintText starts with its test text, asks the printer model and the print type, and an
    // empty text is printed too.
    void debugModeBoxes()
    {
        struct Answers : platform::RecordingMessageService {
            // Each prompt is recorded as title|prompt|default. The print type prompt is answered
            // with 4, and every other prompt keeps its default.
            QString input(const QString &title, const QString &prompt, const QString &value) override
            {
                asked << title + "|" + prompt + "|" + value;
                return title == "PrintTextType:" ? QStringLiteral("4") : value;
            }
            QStringList asked;
        };
        sim::SimulatorProcess sim;
        QVERIFY2(sim.start("Pine P200", {"--job-idle-ms", "100"}), qPrintable(sim.errorString()));
        Tool tool("Pine P200", sim.descriptor());
        Answers answers;
        platform::ScopedMessageService installed(&answers);
        // Debug mode is switched on only around the click and turned off again before the checks.
        app::setDebugMode(true);
        QString startText;
        QTimer::singleShot(0, [&startText] {
            QWidget *w = nullptr;
            QTRY_VERIFY((w = QApplication::activeModalWidget()) != nullptr);
            startText = w->findChild<QTextEdit *>("txtPrintText")->toPlainText();
            w->findChild<QPushButton *>("btnPrint")->click();
            w->findChild<QPushButton *>("btnClose")->click();
        });
        tool.window->findChild<QPushButton *>("btnPrintText")->click();
        app::setDebugMode(false);
        QCOMPARE(startText, QString::fromUtf8("[abc测试123def]"));
        // The model prompt must offer the current port printer name as its default, and the print
        // type prompt must offer 5.
        QVERIFY2(answers.asked.size() >= 2, qPrintable(answers.asked.join("\n")));
        QVERIFY(answers.asked.contains("set PrinterModel|PrinterModel|" + app::state().portPrinterName));
        QVERIFY(answers.asked.contains("PrintTextType:|Title:Test - PrintTextType|5"));
        // Type 4 on an ESC printer: the EPL job, the text in the ANSI code page of English (1252, "?" for 测试).
        QTRY_VERIFY(sim.receivedBytes().endsWith("N\r\nA10,10,0,1,2,2,N,\"[abc??123def]\"\r\nP1\r\n"));
    }

    // The paper-mode query of a CPCL printer in T_frmPrintText: the answer decides the job and the completion.
    void paperMode_data()
    {
        QTest::addColumn<int>("selector");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("feedCount");
        QTest::addColumn<QByteArray>("tail");
        // The selector and the printer's answer to key 206 pick the job. With selector 1, answer
        // 01 gives the CPCL label job and any other answer gives ZPL. With selector 2, answer 01
        // gives the text followed by one CR LF plus feedCount more.
        QTest::newRow("selector 1, label mode: one CPCL job")
            << 1 << "01" << 2 << QByteArray("! 0 200 200 80 1\r\nTEXT 5 0 30 40 ab\r\nPRINT\r\n");
        QTest::newRow("selector 1, other answer: ZPL") << 1 << "00" << 0 << QByteArray("^FDab^FS\r\n^XZ\r\n");
        QTest::newRow("selector 2, line-feed mode: text and two CR LF")
            << 2 << "01" << 2 << QByteArray("ab\r\n\r\n\r\n");
    }
    void paperMode()
    {
        QFETCH(int, selector);
        QFETCH(QString, answer);
        QFETCH(int, feedCount);
        QFETCH(QByteArray, tail);
        sim::SimulatorProcess sim;
        QVERIFY2(sim.start("Sugar Maple M200", {"--lang", "CPCL", "--key", "206=" + answer}),
                 qPrintable(sim.errorString()));
        Tool tool("Sugar Maple M200", sim.descriptor());
        // The connect test runs first so the library is connected to the simulator before
        // printTextPlain is called.
        tool.window->findChild<QPushButton *>("btnConnectTest")->click();
        comm::PrinterLib::instance().ProtocolType = 3;
        diag::PaperModeState state;
        state.queryEnabled = true;
        state.selector = selector;
        state.feedCount = feedCount;
        diag::PrintTextRequest request;
        request.text = "ab";
        // printTextPlain is called directly with the prepared paper-mode state instead of through
        // the window.
        QVERIFY(diag::printTextPlain(request, state));
        QTRY_VERIFY2(sim.receivedBytes().endsWith(tail), sim.receivedBytes().toHex(' ').constData());
        // The stream must contain the key query built by BuildGetKey(1, 206, 1), which shows the
        // paper mode was asked for.
        QVERIFY(sim.receivedBytes().contains(comm::BuildGetKey(1, 206, 1)));
    }
};

QTEST_MAIN(TestPrintTextWindows)
#include "test_print_text_windows.moc"
