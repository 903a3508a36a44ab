// The one port descriptor parser (platform/PortDescriptor.h) that the port libraries, the printer dialog and the
// CLI share: the forms it accepts, what it refuses, and the inputs fuzzing found (kept as regression cases).
#include "libs/portsdk/SerialSettings.h"
#include "platform/PortDescriptor.h"
#include "printers/RecordCheck.h"

#include <QTest>

using lu::platform::PortDescriptor;

// Each accepted descriptor is checked by the key it reduces to, each refused one by an error
// reason and an untouched result.
class TestPortDescriptor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void accepted_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("USB") << QByteArray("USB") << QByteArray("USB");
        QTest::newRow("usb, blanks") << QByteArray("  usb\t") << QByteArray("USB");
        // The rows show the key form: the kind upper-cased, blanks trimmed, a NET host without a
        // port given 9100 with the port after a '#', the brackets around an IPv6 host dropped, and
        // COM reduced to the number of its BAUDRATE_ value.
        QTest::newRow("NET default port") << QByteArray("NET,192.168.0.33") << QByteArray("NET,192.168.0.33#9100");
        QTest::newRow("NET port") << QByteArray("net,printer.local:6101") << QByteArray("NET,printer.local#6101");
        QTest::newRow("NET v6 bracketed") << QByteArray("NET,[fe80::1%eth0]:9100") << QByteArray("NET,fe80::1%eth0#9100");
        QTest::newRow("NET bare v6") << QByteArray("NET,::1") << QByteArray("NET,::1#9100");
        QTest::newRow("NET port 65535") << QByteArray("NET,h:65535") << QByteArray("NET,h#65535");
        QTest::newRow("COM") << QByteArray("COM1,BAUDRATE_9600") << QByteArray("COM1,9600");
        // A colon after the COM number and a blank before the rate are still accepted, and 256 is
        // the highest COM number.
        QTest::newRow("com256") << QByteArray("com256:, baudrate_921600") << QByteArray("COM256,921600");
        QTest::newRow("LPT") << QByteArray("LPT2") << QByteArray("LPT2");
    }
    void accepted()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, key);
        PortDescriptor d;
        std::string why;
        // The reason text matters only when the parse fails, as the failure message.
        QVERIFY2(lu::platform::parsePortDescriptor(text.toStdString(), &d, &why), why.c_str());
        QCOMPARE(QByteArray::fromStdString(d.key()), key);
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("text");
        // Covers empty input, missing parts, NET ports outside 1 to 65535 or with a long zero
        // padding, COM numbers outside 1 to 256, LPT0 and LPT999, unsupported rates, a COM rate
        // written without the BAUDRATE_ prefix, and a rate on LPT.
        for (const char *t : {"", "   ", "USB1", "BT", "NET,", "NET, ", "NET,:", "NET,:9100", "NET,h:", "NET,h:0",
                              "NET,h:65536", "NET,1.2.3.4:99999", "NET,a b", "NET,a/b", "NET,a,b", "NET,a|b",
                              "NET,[::1", "NET,[::1]x", "NET,[::1]:", "NET,[]", "NET,h:9x", "NET,h:-1",
                              "NET,h:0000000009100", "COM1", "COM1,", "COM1,9600", "COM1,BAUDRATE_",
                              "COM1,BAUDRATE_1234", "COM1,BAUDRATE_-9600", "COM0,BAUDRATE_9600",
                              "COM257,BAUDRATE_9600", "COM99999999,BAUDRATE_9600", ",BAUDRATE_9600", "COMX,BAUDRATE_9600",
                              "LPT0", "LPT999", "LPT", "LPT1,BAUDRATE_9600"})
            QTest::newRow(t) << QByteArray(t);
        // Control characters and bytes that are no text at all.
        QTest::newRow("NET with a tab inside") << QByteArray("NET,a\tb");
        QTest::newRow("NET with DEL") << QByteArray("NET,a\x7F");
        // The explicit length 7 keeps the NUL and the b after it; built from the literal alone,
        // the array would end at the NUL.
        QTest::newRow("NET with NUL") << QByteArray("NET,a\0b", 7);
        QTest::newRow("NET with ESC") << QByteArray("NET,\x1B");
        // Found by fuzzing: brackets inside a host that is no bracketed IPv6 address.
        QTest::newRow("NET bracket inside a bare v6 host") << QByteArray("NET,\xb3[fe80::1%eth0]:9100");
        QTest::newRow("NET bracket inside a name") << QByteArray("NET,a[b");
        QTest::newRow("NET closing bracket inside a name") << QByteArray("NET,a]b:9100");
        // Brackets are accepted only as one pair around the whole host, as in the bracketed v6 row
        // above.
        QTest::newRow("NET bracket inside brackets") << QByteArray("NET,[[::1]:9100");
    }
    void refused()
    {
        QFETCH(QByteArray, text);
        PortDescriptor d;
        // The marker host shows whether a refusal writes into the result.
        d.host = "untouched";
        std::string why;
        QVERIFY(!lu::platform::parsePortDescriptor(text.toStdString(), &d, &why));
        QVERIFY(!why.empty());
        QCOMPARE(d.host, std::string("untouched")); // a refused text leaves the result as it was
    }

    void everyBaudRateHasASpeed()
    {
        // Walks every rate from 1 to 1000000 so that the parser's accepted rates and the serial
        // library's speed table agree for each one; a rate that one side knows and the other lacks
        // fails here.
        for (int baud = 1; baud <= 1000000; ++baud)
            QCOMPARE(lu::platform::isSupportedBaud(baud), lu::portsdk::speedForBaud(baud, nullptr));
    }

    // The record check of the dialog and the CLI: the parser first, then the dialog's own spelling.
    void recordCheck_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("descriptor");
        QTest::addColumn<bool>("ok");
        QTest::newRow("USB") << "USB" << "USB" << true;
        // The record check is stricter than the parser: lower case, which the parser alone
        // accepts, is refused here, and so is a trailing blank in the NET row below.
        QTest::newRow("usb lower case") << "USB" << "usb" << false;
        QTest::newRow("NET") << "NET" << "NET,10.0.0.1:9100" << true;
        QTest::newRow("NET trailing blank") << "NET" << "NET,10.0.0.1 " << false;
        QTest::newRow("NET refused by the parser") << "NET" << "NET,1.2.3.4:99999" << false;
        QTest::newRow("COM offered rate") << "COM" << "COM3,BAUDRATE_115200" << true;
        QTest::newRow("COM rate the dialog does not offer") << "COM" << "COM3,BAUDRATE_300" << false;
        QTest::newRow("COM number too big") << "COM" << "COM99999999,BAUDRATE_9600" << false;
        QTest::newRow("COM empty port") << "COM" << ",BAUDRATE_" << false;
        QTest::newRow("LPT") << "LPT" << "LPT1" << true;
        // The kind must match the descriptor's own kind, and an unknown kind is refused even with
        // a descriptor of that spelling.
        QTest::newRow("kind and descriptor differ") << "LPT" << "USB" << false;
        QTest::newRow("unknown kind") << "BT" << "BT1" << false;
    }
    void recordCheck()
    {
        QFETCH(QString, kind);
        QFETCH(QString, descriptor);
        QFETCH(bool, ok);
        const QString problem = lu::printers::descriptorProblem(kind, descriptor);
        // An empty problem text means the record passes; otherwise that text becomes the failure
        // message.
        QVERIFY2(problem.isEmpty() == ok, qPrintable(problem));
    }
};

// Runs without a GUI application, since only text parsing and rate lookups are tested.
QTEST_GUILESS_MAIN(TestPortDescriptor)
#include "test_port_descriptor.moc"
