// The conversions and texts of the diagnostic windows, without a printer: the command test's byte conversions and
// field limits, the information values, the status flag texts and the scan test's label.
#include "app/CommonTexts.h"
#include "diag/CommandBytes.h"
#include "diag/PrinterInformation.h"
#include "diag/PrinterStatus.h"
#include "diag/ScanTest.h"

#include <QTest>

using namespace lu::diag;

namespace {
// Passed to statusText as its key-to-text function, so each expected string names the chosen keys
// in angle brackets and in order; mid(18) cuts exactly the 18 characters of the FormPrinterStatus_
// prefix.
QString keyText(const QString &key) { return u'<' + key.mid(18) + u'>'; } // FormPrinterStatus_X -> <X>
// Builds an answer of kStatusAnswerSize zero bytes with only bytes 17 and 18 set, the two bytes
// the status rows below read their flags from; indices 17 and 18 need at least 19 bytes.
QByteArray status(int byte17, int byte18)
{
    QByteArray b(kStatusAnswerSize, '\0');
    b[17] = char(byte17);
    b[18] = char(byte18);
    return b;
}
} // namespace

// Qt Test runs the private slots in declaration order; each name_data slot fills a table, and its
// partner slot runs once per row, fetching the columns by name.
class TestDiagUnits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before any test and registers the text that statusText returns for an answer of
    // the wrong size, which the 19- and 21-byte rows expect.
    void initTestCase() { lu::app::CommonTexts::set("_Err_ReadData", "ReadData"); }

    // An expected error reads as the message, the index of the faulty token among all tokens, a
    // bar, then that token: in "1B 40 ZZ 0A" the token ZZ has index 2. Tokens split on blanks,
    // commas and line ends but not on tabs, and only a lower-case 0x counts as a prefix.
    void createSendByteArray_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("0x and commas") << "0x1B,0x40" << QByteArray("\x1B\x40") << "";
        QTest::newRow("two lines") << "1b 40\n0d 0a" << QByteArray("\x1B\x40\r\n") << "";
        QTest::newRow("CR LF lines") << "1B 40\r\n0D 0A" << QByteArray("\x1B\x40\r\n") << "";
        QTest::newRow("blanks around and between") << "  1B   40  " << QByteArray("\x1B\x40") << "";
        // Each value keeps only its low 8 bits, so 1FF gives FF and 100 gives 00; the explicit
        // length 2 is needed because a char literal stops at its zero byte.
        QTest::newRow("low 8 bits") << "1FF 100" << QByteArray("\xFF\x00", 2) << "";
        QTest::newRow("upper-case X is no prefix") << "0X1B" << QByteArray() << "Command Error!0|0X1B";
        QTest::newRow("faulty token sends nothing") << "1B 40 ZZ 0A" << QByteArray() << "Command Error!2|ZZ";
        QTest::newRow("tab is part of a token") << "1B\t40" << QByteArray() << "Command Error!0|1B\t40";
        // Text made only of separators is an error with an empty token, not an empty send.
        QTest::newRow("only separators") << " , " << QByteArray() << "Command Error!0|";
    }
    void createSendByteArray()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const SendBytes out = CreateSendByteArray(text);
        // ok must be false exactly when an error is expected, and a failed conversion must carry
        // no bytes at all, so one faulty token anywhere sends nothing.
        QCOMPARE(out.ok, error.isEmpty());
        QCOMPARE(out.bytes, bytes);
        if (!out.ok)
            QCOMPARE(out.errorText(), error);
    }

    // Hex mode writes each byte as two upper-case digits followed by a blank, so even the last
    // byte ends in a blank, and a line break in text becomes 0D 0A.
    void modeChanges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hex");
        QTest::newRow("AB") << "AB" << "41 42 ";
        QTest::newRow("two lines") << "A\nB" << "41 0D 0A 42 ";
        // é becomes the single byte E9, so the conversion uses a one-byte code page rather than
        // UTF-8, which would give the two bytes C3 A9.
        QTest::newRow("code page character") << QString::fromUtf8("\u00e9A") << "E9 41 ";
    }
    void modeChanges()
    {
        QFETCH(QString, text);
        QFETCH(QString, hex);
        QCOMPARE(toHexMode(text), hex);
        // Switching back gives the text again (E9 41 is read as one pair of the code page: é and A in 1252).
        QCOMPARE(toTextMode(hex), text);
    }

    void textModeEdges()
    {
        // A last token above 126 stands alone instead of reading past the end.
        QCOMPARE(toTextMode("41 E9"), QString::fromUtf8("A\u00e9"));
        // Any character that is no hexadecimal digit counts as 0; lower case is read.
        QCOMPARE(looseHexValue(" 4g "), 0x40);
        // 4a reads as 0x4A, J, and 4G as 0x40, @; the double blank between them yields no empty
        // character.
        QCOMPARE(toTextMode("4a  4G"), QStringLiteral("J@"));
    }

    // Sleep times are raised to at least 100 with no cap up to 1000, and read lengths are clamped
    // to 1..256: 50 gives sleep 100 but length 50, and 999 gives length 256. Empty or non-number
    // text falls to the minimum, as 0 does.
    void fieldLimits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sleep");
        QTest::addColumn<QString>("readLen");
        QTest::newRow("999") << "999" << "999" << "256";
        QTest::newRow("0") << "0" << "100" << "1";
        QTest::newRow("empty") << "" << "100" << "1";
        QTest::newRow("50") << "50" << "100" << "50";
        QTest::newRow("pasted text") << "abc" << "100" << "1";
        QTest::newRow("1000") << "1000" << "1000" << "256";
    }
    void fieldLimits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sleep);
        QFETCH(QString, readLen);
        QCOMPARE(fixedSleepTime(typed), sleep);
        QCOMPARE(fixedReadLength(typed), readLen);
        // The integer forms give the same limits as the corrected field texts, so a value that was
        // never corrected in the field still ends up in range.
        QCOMPARE(repeatInterval(typed), sleep.toInt());
        QCOMPARE(readLength(typed), readLen.toInt());
    }

    void informationValues()
    {
        const QLocale en(QLocale::English, QLocale::UnitedStates);
        const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
        // The four bytes are read as a signed big-endian count: 0x2710 is 10000, giving 10 (m)
        // when divided by 1000 with the flag true, and 10000 × 3 / 1000 = 30 (m) with it false.
        const QByteArray journey = QByteArray::fromHex("00002710");
        QCOMPARE(journeyText(journey, true, en), QStringLiteral("10 (m)"));
        QCOMPARE(journeyText(journey, false, en), QStringLiteral("30 (m)"));
        // 0x3039 is 12345, and 12345 × 3 / 1000 gives 37.035; 0xFFFFFC18 is -1000 as a signed
        // value, giving -1.
        QCOMPARE(journeyText(QByteArray::fromHex("00003039"), false, en), QStringLiteral("37.035 (m)"));
        QCOMPARE(journeyText(QByteArray::fromHex("FFFFFC18"), true, en), QStringLiteral("-1 (m)"));
        QVERIFY(!journeyText(QByteArray::fromHex("002710"), true, en)); // 3 bytes are no answer
        QVERIFY(!journeyText(QByteArray(), true, en));

        // Mileage is multiplied by 0.0254: 1000 gives 25.4, and 123456789 gives 3135802.4406, cut
        // to two decimals. Trailing zeros are dropped, so 0 shows as 0m, and the decimal separator
        // follows the locale.
        QCOMPARE(mileageText("1000", en), QStringLiteral("25.4m"));
        QCOMPARE(mileageText("1000", pt), QStringLiteral("25,4m"));
        QCOMPARE(mileageText("123456789", en), QStringLiteral("3135802.44m"));
        QCOMPARE(mileageText("0", en), QStringLiteral("0m"));
        // A value that is not all digits, or is empty, gives no text.
        QVERIFY(!mileageText("12a", en));
        QVERIFY(!mileageText("", en));

        // The first three bytes become V a.b.c; a fourth byte of 0 adds nothing, a non-zero one
        // adds .BetaN, and fewer than three bytes give no text.
        QCOMPARE(versionText(QByteArray::fromHex("010203")), QStringLiteral("V 1.2.3"));
        QCOMPARE(versionText(QByteArray::fromHex("01020300")), QStringLiteral("V 1.2.3"));
        QCOMPARE(versionText(QByteArray::fromHex("01020305")), QStringLiteral("V 1.2.3.Beta5"));
        QVERIFY(!versionText(QByteArray::fromHex("0102")));

        // An eight-character date passes through unchanged, while seven characters give no text.
        QCOMPARE(produceDateText("20240115"), QStringLiteral("20240115"));
        QVERIFY(!produceDateText("2024011"));
    }

    // Byte 18's flags come before byte 17's, and each key text ends in CR LF. Byte 18 bit 0x01 is
    // HeadTooHot, since it appears both here and in the window test's 0x11. A byte 17 of 0x30 puts
    // IllegalCommand and CoverOpen on one line.
    void statusTexts_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << status(0, 0) << "";
        QTest::newRow("stand-by") << status(0, 0x02) << "<StandBy>\r\n";
        QTest::newRow("byte 18 before byte 17")
            << status(0x01, 0x81) << "<HeadTooHot>\r\n<LabelJumpping>\r\n<LabelCalibrating>\r\n";
        QTest::newRow("illegal command shares the cover line")
            << status(0x30, 0) << "<IllegalCommand><CoverOpen>\r\n";
        // An answer one byte too short or too long gives only the read-error text registered in
        // initTestCase, with no CR LF, even when every flag bit is set.
        QTest::newRow("19 bytes") << QByteArray(19, '\xFF') << "ReadData";
        QTest::newRow("21 bytes") << QByteArray(21, '\xFF') << "ReadData";
    }
    void statusTexts()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, text);
        QCOMPARE(statusText(answer, &keyText), text);
    }

    // An empty problem means the width is accepted. Blanks around the number are allowed and 108
    // is the largest width; a width above that gets one text, while a non-number or empty field
    // gets another.
    void scanWidths_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("problem");
        QTest::newRow("108") << "108" << "";
        QTest::newRow("blanks") << " 50 " << "";
        QTest::newRow("109") << "109" << QString::fromUtf8("打印宽度不能超过108mm");
        QTest::newRow("5a") << "5a" << QString::fromUtf8("打印宽度输入非法");
        QTest::newRow("empty") << "" << QString::fromUtf8("打印宽度输入非法");
    }
    void scanWidths()
    {
        QFETCH(QString, width);
        QFETCH(QString, problem);
        QCOMPARE(scanWidthProblem(width), problem);
    }

    void scanLabel()
    {
        QCOMPARE(scanTrigger(), QByteArray("\x1B\x1C& V1 do \"scan_trigger\"\r\n"));
        QCOMPARE(scanTrigger().size(), 26);
        // The explicit length 5 keeps the zero byte; scannedLines drops it and splits at the CR
        // LF.
        const QStringList lines = scannedLines(QByteArray("A\0\r\nB", 5));
        QCOMPARE(lines, QStringList({"A", "B"}));
        // The width text goes in untrimmed, so " 50" gives two blanks after SIZE. Each line
        // becomes one TEXT command, with y starting at 10 and rising by 40, and the job ends with
        // PRINT 1.
        QCOMPARE(scanLabelJob(" 50", "30", lines),
                 QByteArray("CLS\r\nSIZE  50 mm,30 mm\r\n"
                            "TEXT 10,10,\"9\",0,50,50,\"A\"\r\n"
                            "TEXT 10,50,\"9\",0,50,50,\"B\"\r\n"
                            "PRINT 1\r\n"));
        // A quote in the scan stays inside the string; a lone line break starts another TEXT line.
        const QStringList hostile = scannedLines(QByteArray("x\"\nPRINT 9"));
        // A lone LF splits lines as CR LF does, so the scanned PRINT 9 ends up as printed text
        // inside a TEXT string.
        QCOMPARE(hostile, QStringList({"x\"", "PRINT 9"}));
        // The double quote is written as \["] inside the TEXT string, so the string does not end
        // early.
        QCOMPARE(scanLabelJob("50", "30", hostile),
                 QByteArray("CLS\r\nSIZE 50 mm,30 mm\r\nTEXT 10,10,\"9\",0,50,50,\"x\\[\"]\"\r\n"
                            "TEXT 10,50,\"9\",0,50,50,\"PRINT 9\"\r\nPRINT 1\r\n"));
    }
};

// Builds main with a QCoreApplication, since none of these tests shows a widget.
QTEST_GUILESS_MAIN(TestDiagUnits)
#include "test_diag_units.moc"
