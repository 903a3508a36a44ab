// The printer functions against the scripted port libraries: what goes out and what is read back.
#include "app/CommonTexts.h"
#include "comm/mdlPrinterLib.h"
#include "printers/PrinterFunctions.h"
#include "tests/TestSupport.h"
#include "tests/fakes/FakePortLibrary.h"

#include <QTest>

using lu::comm::PortSet;
using lu::test::FakePortLibrary;

class TestPrinterFunctions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void frontLearnReadsAndDropsTheAnswer_data()
    {
        QTest::addColumn<int32_t>("readResult");
        QTest::newRow("answered") << int32_t(0);
        QTest::newRow("the read times out") << int32_t(-7);
    }
    void frontLearnReadsAndDropsTheAnswer()
    {
        QFETCH(int32_t, readResult);
        lu::test::TestProgramFolder folder(false, false);
        FakePortLibrary fake;
        fake.createPrinter(PortSet::TSPL);
        fake.queueAnswer(QByteArray("128\0", 4), 0, readResult);
        QVERIFY(lu::printers::functions::frontLearn());
        // The getval answer is read (as GetVal reads it) before the port closes: no later read can take it.
        QCOMPARE(fake.callsOf(PortSet::TSPL),
                 (QStringList{"WriteData \x1B\x1C& V1 getval \"front_ad\"\r\n", "ReadDataEOF 512 0", "PortClose"}));
        QCOMPARE(fake.sleeps, QList<int>{50});
        QCOMPARE(fake.unreadAnswers(), 0);
        // The function's result stays the write's, whatever the read gave.
        QCOMPARE(lu::comm::PrinterLib::instance().LastPortResult, 0);
        QCOMPARE(folder.messages().entries().size(), 1); // SendOkTip
    }

    void frontLearnWriteFailureReadsNothing()
    {
        lu::test::TestProgramFolder folder(false, false);
        FakePortLibrary fake;
        fake.createPrinter(PortSet::TSPL);
        fake.writeResult = -8;
        fake.queueAnswer("stale");
        QVERIFY(lu::printers::functions::frontLearn());
        QCOMPARE(fake.count("TSPL:ReadDataEOF"), 0);
        QCOMPARE(lu::comm::PrinterLib::instance().LastPortResult, -8);
    }
};

QTEST_GUILESS_MAIN(TestPrinterFunctions)
#include "test_printer_functions.moc"
