// The job builders of the test text windows and the code-page converter they send through.
#include "diag/PrintTextJobs.h"
#include "platform/SystemLanguage.h"

#include <QTest>

using namespace lu::diag;
using lu::platform::fromCodePage;
using lu::platform::toCodePage;

namespace {
// The builders return a job as a list of separate writes, and the tests compare their
// concatenation.
QByteArray joined(const QList<QByteArray> &writes)
{
    QByteArray all;
    for (const QByteArray &w : writes)
        all += w;
    return all;
}
} // namespace

class TestPrintTextJobs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // Empty text still gives one empty line. A trailing LF adds a final empty line, and CR LF,
        // LF and a lone CR all end a line.
        QTest::newRow("empty text is one empty line") << "" << QStringList{""};
        QTest::newRow("CR LF") << "ab\r\ncd" << QStringList{"ab", "cd"};
        QTest::newRow("LF and trailing LF") << "ab\ncd\n" << QStringList{"ab", "cd", ""};
        QTest::newRow("lone CR breaks too") << "ab\rcd" << QStringList{"ab", "cd"};
    }
    void lines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(printTextLines(text), lines);
    }

    void tsplLabelJobs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("font");
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        // Line y positions start at 10 and step by 54, so the second line sits at 64.
        QTest::newRow("two lines at y 10 and 64")
            << "abc\ndef" << int(TsplFont::Plain) << 1252
            << QByteArray("CLS\r\nSIZE 40 mm,30 mm\r\nTEXT 10,10,\"0\",0,1,1,\"abc\"\r\n"
                          "TEXT 10,64,\"0\",0,1,1,\"def\"\r\nPRINT 1\r\n");
        QTest::newRow("vector font, GBK")
            << QString::fromUtf8("中文") << int(TsplFont::Vector) << 936
            << QByteArray("CLS\r\nSIZE 40 mm,30 mm\r\nTEXT 10,10,\"9\",0,50,50,\"\xD6\xD0\xCE\xC4\"\r\nPRINT 1\r\n");
        QTest::newRow("UTF-8 template")
            << QString::fromUtf8("Việt") << int(TsplFont::Utf8) << 65001
            << QByteArray("CLS\r\nSIZE 40 mm,30 mm\r\nTEXT 10,10,\"Z\",0,1,1,\"Vi\xE1\xBB\x87t\"\r\nPRINT 1\r\n");
        // A double quote inside a TSPL string is written as \["] so it does not end the string.
        QTest::newRow("double quote stays inside the string")
            << "a\"b" << int(TsplFont::Plain) << 1252
            << QByteArray("CLS\r\nSIZE 40 mm,30 mm\r\nTEXT 10,10,\"0\",0,1,1,\"a\\[\"]b\"\r\nPRINT 1\r\n");
        // Braces in the user's text pass through unchanged, so the builder must not treat them as
        // template fields.
        QTest::newRow("braces of the text are not template fields")
            << "{0}{2}" << int(TsplFont::Plain) << 1252
            << QByteArray("CLS\r\nSIZE 40 mm,30 mm\r\nTEXT 10,10,\"0\",0,1,1,\"{0}{2}\"\r\nPRINT 1\r\n");
    }
    void tsplLabelJobs()
    {
        QFETCH(QString, text);
        QFETCH(int, font);
        QFETCH(int, codePage);
        QFETCH(QByteArray, bytes);
        // The width is passed as " 40 " and the expected SIZE reads "40 mm", so the builder trims
        // the field.
        QCOMPARE(joined(tsplLabelJob(printTextLines(text), " 40 ", "30", TsplFont(font), codePage)), bytes);
    }

    void cpclJobs_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<bool>("formFeed");
        QTest::addColumn<QByteArray>("bytes");
        // Both fields are scaled by 8: width 48 gives PW 384 and height 30 gives the header's 240.
        QTest::newRow("fields times 8")
            << "48" << "30" << false
            << QByteArray("! 0 200 200 240 1\r\n PW 384\r\nTEXT 5 0 10 10 ab\r\nTEXT 5 0 10 64 cd\r\nPRINT\r\n");
        // When a field is empty or not a number the job falls back to 1680 and 576. With formFeed
        // set, FORM comes before PRINT.
        QTest::newRow("no numbers: 1680 and 576, form feed")
            << "" << "x" << true
            << QByteArray("! 0 200 200 1680 1\r\n PW 576\r\nTEXT 5 0 10 10 ab\r\nTEXT 5 0 10 64 cd\r\nFORM\r\n"
                          "PRINT\r\n");
    }
    void cpclJobs()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(bool, formFeed);
        QFETCH(QByteArray, bytes);
        QCOMPARE(joined(cpclPaperJob({"ab", "cd"}, width, height, formFeed, 1252)), bytes);
    }

    void cpclLineJobsOnePerLine()
    {
        // Each line becomes its own complete job with its own header. That is why the second line
        // is also at y 40 instead of following the first.
        const auto writes = cpclLineJobs({"ab", "cd"}, 1252);
        QCOMPARE(writes.size(), 2);
        QCOMPARE(writes.at(1), QByteArray("! 0 200 200 80 1\r\nTEXT 5 0 30 40 cd\r\nPRINT\r\n"));
    }

    void plainWindowJobs_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bramble");
        QTest::addColumn<QString>("job");
        // The label length grows with the line count by the same 54 as the y step: 154 for one
        // line, 208 for two, 262 for three.
        QTest::newRow("ZPL, three lines: ^LL262")
            << 3 << "a\nb\nc" << false
            << "^XA\r\n^LL262\r\n^LH0,0\r\n^FO0,10^CI14^A@N,24,24,E:SIMSUN.TTF^FDa^FS\r\n"
               "^FO0,64^CI14^A@N,24,24,E:SIMSUN.TTF^FDb^FS\r\n^FO0,118^CI14^A@N,24,24,E:SIMSUN.TTF^FDc^FS\r\n^XZ\r\n";
        // With the bramble flag the job adds ^CI32 after ^XA and uses ^AZN with no per-field
        // ^CI14.
        QTest::newRow("ZPL, Bramble with UTF-8")
            << 3 << "a" << true << "^XA\r\n^CI32\r\n^LL154\r\n^LH0,0\r\n^FO0,10^AZN,24,12^FDa^FS\r\n^XZ\r\n";
        // Caret, tilde and underscore are written as _ plus their ASCII hex code (5E, 7E, 5F), and
        // ^FH goes before ^FD. Text like ^XZ therefore cannot end the label early.
        QTest::newRow("ZPL caret and tilde become a field under ^FH")
            << 3 << "x^XZ~JR_" << false
            << "^XA\r\n^LL154\r\n^LH0,0\r\n^FO0,10^CI14^A@N,24,24,E:SIMSUN.TTF^FH^FDx_5EXZ_7EJR_5F^FS\r\n^XZ\r\n";
        QTest::newRow("ZPL TrueType (Nettle)")
            << 1 << "a\nb" << false
            << "^XA\r\n^LL208^FO0,10^A@N,50,50,E:SIMSUN.TTF^FDa^FS\r\n^FO0,64^A@N,50,50,E:SIMSUN.TTF^FDb^FS\r\n"
               "^XZ\r\n";
        // In EPL strings both the double quote and the backslash get a backslash in front.
        QTest::newRow("EPL rows and escaping")
            << 4 << "a\"b\nc\\d" << false << "N\r\nA10,10,0,1,2,2,N,\"a\\\"b\"\r\nA10,64,0,1,2,2,N,\"c\\\\d\"\r\nP1\r\n";
        // Types 2 and 5 send the text with its inner LF kept. They differ only in the line end
        // added at the close: CR LF or LF.
        QTest::newRow("plain with CR LF") << 2 << "a\nb" << false << "a\nb\r\n";
        QTest::newRow("plain with LF") << 5 << "a\nb" << false << "a\nb\n";
        // The y positions here are 40 and 94, unlike the 10-based rows of the other label types.
        QTest::newRow("CPCL label mode, a TEXT per line")
            << 6 << "a\nb" << false << "! 0 200 200 80 1\r\nTEXT 5 0 30 40 a\r\nTEXT 5 0 30 94 b\r\nPRINT\r\n";
    }
    void plainWindowJobs()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(bool, bramble);
        QFETCH(QString, job);
        QCOMPARE(plainWindowJob(PrintTextType(type), text, bramble), job);
    }

    void controlCharacters()
    {
        // Tab, CR and LF do not count as control characters, while ESC and NUL do.
        QVERIFY(!hasControlCharacters("a\tb\r\nc"));
        QVERIFY(hasControlCharacters(QString("a") + QChar(0x1B) + "@"));
        QVERIFY(hasControlCharacters(QString("a") + QChar(0)));
    }

    void vietMode()
    {
        QCOMPARE(vietModeFrame(), QByteArray("\x1B\x1C& V1 setval \"viet_mode\" \"2\"\r\n"));
    }

    void codePages_data()
    {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("back"); // what decoding the bytes gives
        const QString zh = QString::fromUtf8("中文");
        // Each row checks both directions: encoding the text gives the bytes, and decoding those
        // bytes gives the back column.
        QTest::newRow("936") << 936 << zh << QByteArray("\xD6\xD0\xCE\xC4") << zh;
        QTest::newRow("950") << 950 << QString::fromUtf8("中文") << QByteArray("\xA4\xA4\xA4\xE5") << zh;
        QTest::newRow("932") << 932 << QString::fromUtf8("テスト") << QByteArray("\x83\x65\x83\x58\x83\x67")
                             << QString::fromUtf8("テスト");
        QTest::newRow("1251") << 1251 << QString::fromUtf8("Тест") << QByteArray("\xD2\xE5\xF1\xF2")
                              << QString::fromUtf8("Тест");
        QTest::newRow("1252") << 1252 << QString::fromUtf8("Ação") << QByteArray("A\xE7\xE3o")
                              << QString::fromUtf8("Ação");
        QTest::newRow("65001") << 65001 << QString::fromUtf8("a中😀") << QByteArray("a\xE4\xB8\xAD\xF0\x9F\x98\x80")
                               << QString::fromUtf8("a中😀");
        QTest::newRow("1250") << 1250 << QString::fromUtf8("Łódź") << QByteArray("\xA3\xF3\x64\x9F")
                              << QString::fromUtf8("Łódź");
        QTest::newRow("874") << 874 << QString::fromUtf8("ไทย") << QByteArray("\xE4\xB7\xC2")
                             << QString::fromUtf8("ไทย");
        QTest::newRow("949") << 949 << QString::fromUtf8("한") << QByteArray("\xC7\xD1") << QString::fromUtf8("한");
        QTest::newRow("not in the code page: one ? per character")
            << 1252 << QString::fromUtf8("a中😀b") << QByteArray("a??b") << "a??b";
        // Inside code page 932 the Cyrillic letter has a mapping and is kept. The Thai letter has
        // none and becomes '?'.
        QTest::newRow("Cyrillic in GBK's neighbour 932 is kept, Thai is not")
            << 932 << QString::fromUtf8("Жไ") << QByteArray("\x84\x47?") << QString::fromUtf8("Ж?");
        // An unpaired high surrogate cannot be encoded and becomes one '?', and the character
        // after it is still converted.
        QTest::newRow("a lone surrogate") << 936 << QString(QChar(0xD800)) + "x" << QByteArray("?x") << "?x";
    }
    void codePages()
    {
        QFETCH(int, codePage);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, back);
        QCOMPARE(toCodePage(text, codePage), bytes);
        QCOMPARE(fromCodePage(bytes, codePage), back);
    }

    void longTextIsNotCut()
    {
        // Many characters outside the code page: every one becomes '?', none is lost.
        const QString text = QString(3000, QChar(0x4E2D));
        // The output length equals the input length, so the converter does not truncate a long run
        // of unmappable characters.
        QCOMPARE(toCodePage(text, 1252), QByteArray(3000, '?'));
    }
};

QTEST_GUILESS_MAIN(TestPrintTextJobs)
#include "test_print_text_jobs.moc"
