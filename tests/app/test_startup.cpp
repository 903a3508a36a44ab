// Start-up: language choice, libraries present or missing, debug markers and the log, option file defaults.
#include "app/CommandLibrary.h"
#include "app/CommonTexts.h"
#include "app/LanguageLibrary.h"
#include "app/Logging.h"
#include "app/Startup.h"
#include "app/mdlConstLangVar.h"
#include "app/mdlGlobal.h"
#include "tests/TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace lu::app;

namespace {
// List names the codes that may be chosen, so the 1041 section exists but cannot be selected.
// Greeting holds two {0} placeholders to show that only the first is replaced. Lang_Word_Space
// holds the text that spaceText is given.
const QByteArray kLangFile = "[LanguageCollect]\nList=2052,1033,1028\nDefaultLanguageID=1033\n"
                             "DefaultLanguageName=English\n[Global]\n_Version=V9\n"
                             "[2052]\n_MSG_Title_Error=错误\nLang_All_00210217_12=工具\nGreeting=你好 {0} {0}\n"
                             "[1033]\n_MSG_Title_Error=Error\nLang_All_00210217_12=Tool\nLang_Word_Space=1 1\n"
                             "[1028]\n_MSG_Title_Error=錯誤\n[1041]\n_MSG_Title_Error=エラー\n";

// Runs the start-up steps in this fixed order. debugModeWritesTheLog expects the debug questions
// to be the first messages asked, before the holders and the form are set up.
void runStart(const QStringList &args)
{
    startup::askDebugQuestions();
    startup::createHolders(args);
    startup::formCreate(args);
    startup::formShowData();
}
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The libraries, debug mode and the run state are process-wide, so all three are reset after
    // every test to keep tests and rows independent.
    void cleanup()
    {
        startup::shutdown();
        setDebugMode(false);
        state() = RunState();
    }

    // Each row gives a command-line switch and a system language id. An upper-case switch wins
    // over the system id, and "-en" is not recognised, so 2052 from the system is kept. A system
    // id is mapped first (3076 gives 1028). A mapped or switched code missing from List falls back
    // to the default 1033.
    void languageChoice_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("systemId");
        QTest::addColumn<QString>("code");
        QTest::newRow("switch") << "-CN" << 1033 << "2052";
        QTest::newRow("lower-case switch is ignored") << "-en" << 2052 << "2052";
        QTest::newRow("system Hong Kong maps to 1028") << "" << 3076 << "1028";
        QTest::newRow("system Spanish variant not listed") << "" << 2058 << "1033";
        QTest::newRow("switch not in List falls back") << "-JP" << 2052 << "1033"; // 1041 section exists
        QTest::newRow("system Portugal maps to 1046, not listed") << "" << 2070 << "1033";
    }
    void languageChoice()
    {
        QFETCH(QString, argument);
        QFETCH(int, systemId);
        QFETCH(QString, code);
        // Only the language file is written; no libraries are copied, since select is given the
        // file path and the system id directly.
        lu::test::TestProgramFolder folder(false, false);
        folder.writeFile("files/UtilityForLabelLanguage.ini", kLangFile);
        const auto sel = language::select(language::codeForSwitch(argument),
                                          folder.filesPath() + "UtilityForLabelLanguage.ini", systemId);
        QCOMPARE(sel.code, code);
    }

    // With PrtDll copied the language library loads. replaceFirstPlaceholder changes only the
    // first {0}: "你好 {0} {0}" with "A" gives "你好 A {0}". spaceText turns "1 1" into a single
    // space.
    void textsAndPlaceholders()
    {
        lu::test::TestProgramFolder folder(false, true);
        folder.writeFile("files/UtilityForLabelLanguage.ini", kLangFile);
        runStart({"-CN"});
        QCOMPARE(state().languageCode, QString("2052"));
        QCOMPARE(CommonTexts::titleError(), QString("错误"));
        QCOMPARE(CommonTexts::get("Lang_All_00210217_12"), QString("工具")); // through the language library
        QCOMPARE(replaceFirstPlaceholder(language::text("Greeting"), "A"), QString("你好 A {0}"));
        QCOMPARE(language::spaceText("1 1"), QString(" "));
    }

    // Without PrtDll neither library loads, and start-up still completes. General texts then come
    // from the language file (1033 gives "Tool"). Command library calls return empty results:
    // permission 0 and an empty printer name.
    void generalTextsWithoutLanguageLibrary()
    {
        lu::test::TestProgramFolder folder(false, false); // no PrtDll at all
        folder.writeFile("files/UtilityForLabelLanguage.ini", kLangFile);
        runStart({"-EN"});
        QVERIFY(!LanguageLibrary::isLoaded());
        QVERIFY(!CommandLibrary::isLoaded());
        QCOMPARE(CommonTexts::get("Lang_All_00210217_12"), QString("Tool"));
        QCOMPARE(CommandLibrary::getPermissionByNo("0301000001"), 0);
        QCOMPARE(CommandLibrary::transformPrtName("X"), QString());
    }

    // Every listed command entry point must resolve by name, and QVERIFY2 reports the first one
    // missing. The language library must resolve exactly six. After passLibrarySettings the
    // library must report the application ready.
    void librariesResolveEveryEntryPoint()
    {
        lu::test::TestProgramFolder folder(true, true);
        runStart({"-EN"});
        QVERIFY(CommandLibrary::isLoaded());
        for (const char *name : {"CmdsInit", "CmdsUnInit", "Cmds_SetIsDebug", "Cmds_SetBaseDbgPath", "Cmds_SetLogFile",
                                 "Cmds_SetToolType", "Cmds_SetOemCo", "Cmds_TrySetAppToReady", "Cmds_GetAppIsReady",
                                 "Cmds_TransformPrtName", "Cmds_SetPrinterDefName", "Cmds_SetPrinterBasName",
                                 "Cmds_TransformPrtMapModel", "Cmds_GetPermissionByNo", "Cmds_ShowForm"})
            QVERIFY2(CommandLibrary::resolvedEntryPoints().contains(name), name);
        QCOMPARE(LanguageLibrary::resolvedEntryPoints().size(), 6);
        startup::passLibrarySettings();
        QVERIFY(CommandLibrary::getAppIsReady());
    }

    // Start-up with an empty program folder still finishes, with tool type "Label" and no models.
    // Missing files are gathered in problems() instead of stopping the run.
    void missingFilesAreReportedNotFatal()
    {
        lu::test::TestProgramFolder folder(false, false);
        runStart({});
        QCOMPARE(state().toolType, QString("Label"));
        QVERIFY(state().modelList.isEmpty());
        const QString problems = startup::problems().join("\n");
        QVERIFY(!problems.contains("Option.ini")); // its fallback is specified: no box
        QVERIFY(problems.contains("UtilityForLabelLanguage.ini"));
        QVERIFY(problems.contains("CompanyPrinterList_Label.txt"));
    }

    // Both markers exist: the .lbb file in its folder under drive C and the .dfs file in the
    // program folder. The first queued answer goes to the debug question and the second to the
    // factory-mode question. The log file name ends in today's date as yyyyMMdd.
    void debugModeWritesTheLog()
    {
        lu::test::TestProgramFolder folder(false, false);
        folder.writeFile("files/Option.ini", "[Option]\nToolType=\nOemCo=Label_Tarn\n");
        QDir().mkpath(folder.driveC() + "vu20240615183045");
        QFile(folder.driveC() + "vu20240615183045/avqzx99493142451598.lbb").open(QIODevice::WriteOnly);
        QFile(folder.path() + "t69973300120489.dfs").open(QIODevice::WriteOnly);
        folder.messages().queueAnswer(false); // Cancel on "Ener DMode?": both markers switch it on all the same
        folder.messages().queueAnswer(true);  // factory mode
        runStart({"-EN"});
        QVERIFY(isDebugMode());
        QCOMPARE(state().languageCode, QString()); // 1028 is forced; this language file has no sections at all
        QCOMPARE(state().commandFlagByte, uint8_t(0));
        const QStringList asked = folder.messages().texts();
        QCOMPARE(asked.mid(0, 2), (QStringList{"Ener DMode?", "Ener Factory Mode?"}));
        const QString log = folder.driveC() + "vu20240615183045/Base_Mobile_20191114_181001/Log/DebugLog/logfile" +
                            QDate::currentDate().toString("yyyyMMdd") + ".log";
        QFile f(log);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(log));
        // Lines end in CR LF, and the empty ones are dropped by SkipEmptyParts, which leaves six.
        const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        // TGlobalVar and FormCreate each write an empty message and the start line, then the option values.
        QCOMPARE(lines.size(), 6);
        QVERIFY(lines[1].contains(":运行时间:"));
        // The start line is a timestamp with milliseconds after a dot, then the marker, then the
        // run time with its milliseconds after a dash.
        QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}:运行时间:\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d-\\d{3}$")
                    .match(lines[1]).hasMatch());
        // Option.ini has an empty ToolType, yet the log shows "Label", so the default replaces an
        // empty value before it is logged.
        QVERIFY(lines[4].endsWith(":ToolType:Label"));
        QVERIFY(lines[5].endsWith(":OemCo:Label_Tarn"));
    }

    // Only the .dfs marker is present, which does not switch debug mode on. No question is asked
    // first, and the log folder is not created, not even by an explicit logging::write.
    void noMarkerNoLogNoQuestion()
    {
        lu::test::TestProgramFolder folder(false, false);
        QFile(folder.path() + "t69973300120489.dfs").open(QIODevice::WriteOnly); // only the second marker
        runStart({});
        QVERIFY(!isDebugMode());
        QVERIFY(folder.messages().entries().isEmpty() ||
                folder.messages().entries().first().kind != lu::platform::MessageService::Kind::Question);
        QVERIFY(!QDir(folder.driveC() + "vu20240615183045").exists());
        logging::write("nothing");
        QVERIFY(!QDir(folder.driveC() + "vu20240615183045").exists());
    }

    void logLinesOnTheDayOfTheWrite()
    {
        lu::test::TestProgramFolder folder(false, false);
        const QDateTime beforeMidnight(QDate(2026, 12, 12), QTime(23, 59, 59, 999));
        logging::writeIf(true, "a", beforeMidnight);
        logging::writeIf(true, "b", beforeMidnight.addMSecs(2));
        logging::writeIf(true, "c", beforeMidnight.addMSecs(3));
        const QString dir = folder.driveC() + "vu20240615183045/Base_Mobile_20191114_181001/Log/DebugLog/";
        QFile first(dir + "logfile20261212.log"), second(dir + "logfile20261213.log");
        QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), QByteArray("2026-12-12 23:59:59.999:a\r\n"));
        QCOMPARE(second.readAll(), QByteArray("2026-12-13 00:00:00.001:b\r\n2026-12-13 00:00:00.002:c\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
