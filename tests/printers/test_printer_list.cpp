// The printer list file: reading, default record, append, replace, save after delete, never losing the list.
#include "printers/PrinterListFile.h"
#include "tests/TestSupport.h"

#include <QFile>
#include <QTest>

using namespace lu::printers;

class TestPrinterList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The file mixes a leading blank line, a whitespace-only line, a record with a fourth field
    // and a line with no bars. Three records come back, so both kinds of blank line are skipped
    // and anything after the third field is dropped.
    void readsRecordsSplitOnlyAtBars()
    {
        lu::test::TestProgramFolder folder(false, false);
        folder.writeFile("files/PrinterList.txt",
                         "\r\nPine P200|COM|COM1,BAUDRATE_9600\r\n   \r\nOak|NET|NET,192.168.0.33|extra\r\nShort\r\n");
        const auto records = PrinterListFile::readRecords();
        QCOMPARE(records.size(), 3);
        QCOMPARE(records[0], (PrinterRecord{"Pine P200", "COM", "COM1,BAUDRATE_9600"}));
        QCOMPARE(records[1], (PrinterRecord{"Oak", "NET", "NET,192.168.0.33"}));
        QCOMPARE(records[2], (PrinterRecord{"Short", "", ""})); // kept, shown with empty fields
    }

    void replaceDropsBlankLinesAndKeepsShortLines()
    {
        lu::test::TestProgramFolder folder(false, false);
        folder.writeFile("files/PrinterList.txt", "A|USB|USB\r\n\r\nB\r\n\r\nC|LPT|LPT1\r\n");
        // Index 2 counts only the non-blank lines (A, B, C). C is replaced, and the rewrite leaves
        // out the blank lines but keeps the bar-less line B as it was.
        QVERIFY(PrinterListFile::replace(2, {"D", "NET", "NET,10.0.0.1"}));
        QCOMPARE(folder.readFile("files/PrinterList.txt"), QByteArray("A|USB|USB\r\nB\r\nD|NET|NET,10.0.0.1\r\n"));
    }

    void replaceAtMissingIndexKeepsFile()
    {
        lu::test::TestProgramFolder folder(false, false);
        folder.writeFile("files/PrinterList.txt", "A|USB|USB\r\n");
        QString error;
        // There is only one record, so index 3 does not exist. The call must return false, fill
        // the error text and leave the file's bytes unchanged.
        QVERIFY(!PrinterListFile::replace(3, {"D", "USB", "USB"}, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(folder.readFile("files/PrinterList.txt"), QByteArray("A|USB|USB\r\n"));
    }

    void deleteWritesLeadingEmptyLineAndReadsBack()
    {
        lu::test::TestProgramFolder folder(false, false);
        const QList<PrinterRecord> rows = {{"A", "USB", "USB"}, {"B", "COM", "COM3,BAUDRATE_115200"}};
        QVERIFY(PrinterListFile::saveAfterDelete(rows));
        // The saved file starts with an empty CR LF line. Reading it back skips that line and
        // returns the same two records.
        QVERIFY(folder.readFile("files/PrinterList.txt").startsWith("\r\nA|USB|USB\r\n"));
        QCOMPARE(PrinterListFile::readRecords(), rows);
    }

    void appendAndDefault()
    {
        lu::test::TestProgramFolder folder(false, false);
        folder.writeFile("files/PrinterList.txt", "A|USB|USB"); // no line end at the end
        // The last line has no line end, so appending first ends it with CR LF and then writes the
        // new record with its own CR LF.
        QVERIFY(PrinterListFile::append({"B", "LPT", "LPT2"}));
        QCOMPARE(folder.readFile("files/PrinterList.txt"), QByteArray("A|USB|USB\r\nB|LPT|LPT2\r\n"));
        // Writing the default replaces the whole file with one record whose kind and descriptor
        // are both USB.
        QVERIFY(PrinterListFile::writeDefault("Spruce S300"));
        QCOMPARE(folder.readFile("files/PrinterList.txt"), QByteArray("Spruce S300|USB|USB\r\n"));
    }

    void descriptors_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("expected");
        // The trailing colon of a COM port is dropped and the baud rate follows a comma. With an
        // empty port the descriptor starts with that comma.
        QTest::newRow("COM") << "COM" << "COM3:" << "COM3,BAUDRATE_9600";
        QTest::newRow("COM without ports") << "COM" << "" << ",BAUDRATE_9600";
        QTest::newRow("LPT") << "LPT" << "LPT2:" << "LPT2";
        // The NET address is used exactly as typed, spaces included.
        QTest::newRow("NET as typed") << "NET" << "" << "NET, 10.0.0.7 ";
        QTest::newRow("USB") << "USB" << "" << "USB";
    }
    void descriptors()
    {
        QFETCH(QString, kind);
        QFETCH(QString, port);
        QFETCH(QString, expected);
        QCOMPARE(buildDescriptor(kind, port, "9600", " 10.0.0.7 "), expected);
        // Kind codes follow the order USB 1, COM 2, LPT 3, NET 4.
        QCOMPARE(portKindCode(kind), kind == "USB" ? 1 : kind == "COM" ? 2 : kind == "LPT" ? 3 : 4);
        // Kind names match case-sensitively, so lowercase "usb" gives 0.
        QCOMPARE(portKindCode("usb"), 0);
    }
};

QTEST_GUILESS_MAIN(TestPrinterList)
#include "test_printer_list.moc"
