// The platform layer: profile-string reading, text files, language identifiers and code pages.
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/SystemLanguage.h"
#include "platform/TextFile.h"
#include "tests/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace lu::platform;

// Qt Test runs each private slot as its own test case, and a slot ending in _data supplies rows to
// the slot of the same name without that suffix.
class TestPlatform : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void iniProfileSemantics()
    {
        IniFile ini;
        // The buffer opens with a UTF-8 byte order mark before a comment line. It mixes CRLF and
        // LF endings, pads keys and values with spaces, repeats a key in another case and reopens
        // the section under a lower-case name, so one parse exercises every rule checked below.
        ini.parse(QByteArray("\xEF\xBB\xBF; comment\n[Option]\r\n  ToolType =  \"Label\"  \r\nTOOLTYPE=Mobile\n"
                             "OemCo='x'\nQuoted=\"a\"b\"\nEmpty=\n[option]\nCompanyType=late\n[Other]\nk=v\n"));
        QCOMPARE(ini.value("option", "tooltype"), QString("Label")); // case-insensitive, first wins, unquoted
        QCOMPARE(ini.value("Option", "OemCo"), QString("x"));
        QCOMPARE(ini.value("Option", "Quoted"), QString("a\"b")); // only one surrounding pair removed
        // A key that is present but blank returns an empty string, not the default "d", so it
        // stays distinguishable from a missing key.
        QCOMPARE(ini.value("Option", "Empty", "d"), QString());
        // A missing key with no default given also yields an empty string.
        QCOMPARE(ini.value("Option", "Missing"), QString());
        QCOMPARE(ini.value("Option", "CompanyType"), QString("late")); // a repeated section adds keys
        // The default comes back here because no section matches "Nope" in any case.
        QCOMPARE(ini.value("Nope", "k", "def"), QString("def"));
        // Section names match regardless of case, and keys() yields only the names inside the
        // matching section, here the single k.
        QCOMPARE(ini.keys("OTHER"), QStringList{"k"});
    }

    void iniInvalidUtf8DoesNotStopReading()
    {
        IniFile ini;
        // The bytes after a= are not valid UTF-8. Parsing must still reach the next line, and the
        // readable tail of the bad value must survive.
        ini.parse(QByteArray("[S]\na=\xff\xfe ok\nb=2\n"));
        QCOMPARE(ini.value("S", "b"), QString("2"));
        QVERIFY(ini.value("S", "a").endsWith("ok"));
    }

    void iniCacheFollowsTheFile()
    {
        lu::test::TestProgramFolder folder(false, false);
        folder.writeFile("files/a.ini", "[S]\nk=1\n");
        // read is a static lookup by path. After the file is rewritten, the second call must
        // return 22 rather than a remembered 1.
        QCOMPARE(IniFile::read(folder.filesPath() + "a.ini", "S", "k"), QString("1"));
        QTest::qSleep(1100); // modification times have one-second resolution on some file systems
        folder.writeFile("files/a.ini", "[S]\nk=22\n");
        QCOMPARE(IniFile::read(folder.filesPath() + "a.ini", "S", "k"), QString("22"));
        // A nonexistent file yields an empty string rather than an error.
        QCOMPARE(IniFile::read(folder.filesPath() + "missing.ini", "S", "k"), QString());
    }

    void nonBlankLines()
    {
        lu::test::TestProgramFolder folder(false, false);
        // The input holds a blank CRLF line, a whitespace-only line, an empty line between entries
        // and a final LF. The expected list shows that blank and whitespace-only lines are
        // dropped, while leading and inner spaces on kept lines stay.
        folder.writeFile("files/l.txt", "\r\n  \r\n a |b\r\n\r\nc\n");
        QCOMPARE(readNonBlankLines(folder.filesPath() + "l.txt"), (QStringList{" a |b", "c"}));
        // A missing file reads as an empty list.
        QCOMPARE(readNonBlankLines(folder.filesPath() + "none.txt"), QStringList());
    }

    void atomicWriteKeepsOldFileOnFailure()
    {
        lu::test::TestProgramFolder folder(false, false);
        const QString p = folder.filesPath() + "x.txt";
        QVERIFY(writeFileAtomically(p, "one"));
        // Write permission is taken from the containing folder so that the second write fails. It
        // is restored before any check, so the temporary folder can still be removed.
        QFile::setPermissions(folder.filesPath(), QFile::ReadOwner | QFile::ExeOwner);
        QString err;
        const bool wrote = writeFileAtomically(p, "two", &err);
        QFile::setPermissions(folder.filesPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Root ignores permission bits, so a successful write means the failure path could not be
        // exercised.
        if (wrote)
            QSKIP("running as root: a read-only folder is still writable");
        QVERIFY(!err.isEmpty());
        // After the failed write, the original contents must still be intact.
        QCOMPARE(folder.readFile("files/x.txt"), QByteArray("one"));
    }

    // The list and work files stay in a writable program folder; otherwise they go to the user's XDG folders, the
    // list starting from the program folder's own and never overwritten once the user has one.
    void userFilesFollowTheProgramFolder()
    {
        QTemporaryDir home;
        const QString config = home.path() + "/cfg/labelutility/";
        const QString cache = home.path() + "/cache/labelutility/";
        // Both XDG variables point into a temporary home so the real user folders are never
        // touched. The guard unsets them on every exit path, including a skip.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/cfg"));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path() + "/cache"));
        const auto restore = qScopeGuard([] {
            qunsetenv("XDG_CONFIG_HOME");
            qunsetenv("XDG_CACHE_HOME");
        });

        lu::test::TestProgramFolder folder(false, false);
        QCOMPARE(printerListPath(), folder.filesPath() + "PrinterList.txt");
        QCOMPARE(workFilePath("CBT.bmp"), folder.path() + "CBT.bmp");
        // While the program folder is writable, neither XDG folder may be created.
        QVERIFY(!QFileInfo::exists(home.path() + "/cfg") && !QFileInfo::exists(home.path() + "/cache"));

        // A program folder that is not there cannot be written either; there is no list to start from.
        setProgramFolder(folder.path() + "missing");
        QCOMPARE(printerListPath(), config + "PrinterList.txt");
        QVERIFY(!QFileInfo::exists(config + "PrinterList.txt"));
        QCOMPARE(workFilePath("CBT.bmp"), cache + "CBT.bmp");
        // workFilePath leaves the cache folder in place, while printerListPath creates no list
        // file when there is nothing to copy.
        QVERIFY(QFileInfo(cache).isDir()); // ready to be written

        setProgramFolder(folder.path());
        folder.writeFile("files/PrinterList.txt", "A|USB|USB\r\n");
        const auto writable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        QFile::setPermissions(folder.filesPath(), QFile::ReadOwner | QFile::ExeOwner);
        // Both folders become read-only. The guard restores write access on every exit so cleanup
        // can delete them, even after a skip.
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
        const auto unlock = qScopeGuard([&] {
            QFile::setPermissions(folder.path(), writable);
            QFile::setPermissions(folder.filesPath(), writable);
        });
        if (QFileInfo(folder.filesPath()).isWritable())
            QSKIP("running as root: a read-only folder is still writable (tests/install covers it as another user)");
        QCOMPARE(printerListPath(), config + "PrinterList.txt");
        // The user's list starts as a copy of the program folder's list.
        QCOMPARE(readNonBlankLines(config + "PrinterList.txt"), QStringList{"A|USB|USB"});
        QVERIFY(writeFileAtomically(config + "PrinterList.txt", "B|LPT|LPT1\r\n"));
        // After the user's list changes, the path still points to the config folder, and the next
        // lookup does not overwrite it from the program folder.
        QCOMPARE(printerListPath(), config + "PrinterList.txt");
        QCOMPARE(readNonBlankLines(config + "PrinterList.txt"), QStringList{"B|LPT|LPT1"});
        QCOMPARE(workFilePath("CBT.bmp"), cache + "CBT.bmp");
    }

    void languageIdentifiers_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("codePage");
        // Each row pairs a locale name with an expected language identifier and code page. The
        // .UTF-8 and @euro suffixes, the bare "ja" and the C locale check that suffixes are
        // ignored and that C gives the same values as en_US.
        QTest::newRow("zh_CN") << "zh_CN.UTF-8" << 2052 << 936;
        QTest::newRow("zh_TW") << "zh_TW.UTF-8" << 1028 << 950;
        QTest::newRow("zh_HK") << "zh_HK" << 3076 << 950;
        QTest::newRow("zh_MO") << "zh_MO" << 5124 << 950;
        QTest::newRow("en_US") << "en_US.UTF-8" << 1033 << 1252;
        QTest::newRow("ja") << "ja_JP.UTF-8" << 1041 << 932;
        QTest::newRow("ru") << "ru_RU.UTF-8" << 1049 << 1251;
        QTest::newRow("pt_BR") << "pt_BR.UTF-8" << 1046 << 1252;
        QTest::newRow("pt_PT") << "pt_PT.UTF-8" << 2070 << 1252;
        QTest::newRow("es_MX") << "es_MX.UTF-8@euro" << 2058 << 1252;
        QTest::newRow("C") << "C.UTF-8" << 1033 << 1252;
        QTest::newRow("bare ja") << "ja" << 1041 << 932;
    }
    void languageIdentifiers()
    {
        QFETCH(QString, locale);
        QFETCH(int, id);
        QFETCH(int, codePage);
        QCOMPARE(languageIdFromLocaleName(locale), id);
        // The code page is looked up from the identifier alone, not from the locale string.
        QCOMPARE(ansiCodePage(id), codePage);
    }

    void codePages()
    {
        QCOMPARE(toCodePage(QString::fromUtf8("中文"), 936), QByteArray("\xD6\xD0\xCE\xC4"));
        QCOMPARE(toCodePage(QString::fromUtf8("Привет"), 1251), QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2"));
        QCOMPARE(toCodePage(QString::fromUtf8("a中b"), 1252), QByteArray("a?b")); // not in the code page
        // Decoding the 936 bytes must give back the original text, mirroring the first encoding
        // check.
        QCOMPARE(fromCodePage(QByteArray("\xD6\xD0\xCE\xC4"), 936), QString::fromUtf8("中文"));
    }
};

// QTEST_GUILESS_MAIN builds main around a QCoreApplication, so no display is needed. The moc
// include supplies the meta-object code for the Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(TestPlatform)
#include "test_platform.moc"
