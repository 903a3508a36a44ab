// Port enumeration over a folder of fake device nodes: the walk order, its stops, the numbers and devices the
// map files pin, and the kinds that list nothing.
#include "platform/PortEnumeration.h"
#include "platform/WinePortNames.h"
#include "tests/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lu::platform;

class TestPortEnumeration : public QObject {
    Q_OBJECT
    QTemporaryDir m_root;

    void touch(const QStringList &nodes)
    {
        for (const QString &n : nodes) {
            QDir().mkpath(QFileInfo(m_root.filePath(n)).absolutePath());
            QFile f(m_root.filePath(n));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }
    QString node(const QString &n) const { return m_root.filePath(n); }

private Q_SLOTS:
    void init() { setPortDeviceRoot(m_root.path()); }
    void cleanup()
    {
        setPortDeviceRoot(QString());
        setPortSysfsRoot(QString());
        qunsetenv("LABELUTILITY_PORTMAP");
        QDir(m_root.path()).removeRecursively();
        QDir().mkpath(m_root.path());
    }

    void serialPortsAsWineNamesThem()
    {
        lu::test::TestProgramFolder folder(false, false);
        // ttyS2 is missing, so ttyS3 is never reached; a pinned device is not named twice.
        touch({"ttyS0", "ttyS1", "ttyS3", "ttyUSB0", "ttyACM0", "ttyACM1", "serial/by-id/usb-printer"});
        folder.writeFile("files/PortMap.ini", "[Ports]\nCOM2=" + node("serial/by-id/usb-printer").toUtf8() +
                                                  "\nCOM5=" + node("ttyUSB0").toUtf8() + "\nCOM9=/no/such/node\n");
        const QStringList expected{"COM1:", "COM2:", "COM3:", "COM4:", "COM5:", "COM6:"};
        QCOMPARE(enumeratePorts("COM"), expected);
        QCOMPARE(enumeratePorts("COM"), expected); // the same list every time
        const QList<QPair<QString, QString>> devices{
            {"COM1", node("ttyS0")},   {"COM2", node("serial/by-id/usb-printer")}, {"com3:", node("ttyS1")},
            {"COM4", node("ttyACM0")}, {"COM5", node("ttyUSB0")},                  {"COM6", node("ttyACM1")},
            {"COM9", "/no/such/node"}, {"COM7", QString()},                        {"COMX", QString()}};
        for (const auto &[name, device] : devices)
            QCOMPARE(portDevice(name), device);

        // A second map file named by the environment adds entries and overrides the program folder's.
        QTemporaryDir envDir;
        QFile env(envDir.filePath("map.ini"));
        QVERIFY(env.open(QIODevice::WriteOnly));
        env.write("[ports]\ncom5 = \"" + node("ttyS3").toUtf8() + "\"\n");
        env.close();
        qputenv("LABELUTILITY_PORTMAP", QFile::encodeName(env.fileName()));
        QCOMPARE(portDevice("COM5"), node("ttyS3"));
        QCOMPARE(portDevice("COM4"), node("ttyUSB0")); // no longer pinned: walked again
        QCOMPARE(portDevice("COM6"), node("ttyACM0"));
        QCOMPARE(enumeratePorts("COM"), expected + QStringList{"COM7:"});
    }

    void serialNodesWithoutUartAreNotOffered()
    {
        lu::test::TestProgramFolder folder(false, false);
        touch({"ttyS0", "ttyS1", "ttyS2", "ttyUSB0"});
        QTemporaryDir sys;
        auto uart = [&](const char *tty, const QByteArray &type) {
            QDir().mkpath(sys.filePath(QStringLiteral("class/tty/") + tty));
            QFile f(sys.filePath(QStringLiteral("class/tty/") + tty + "/type"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(type);
        };
        uart("ttyS0", "0\n"); // the usual phantom 8250 ports
        uart("ttyS1", "4\n"); // a 16550A
        uart("ttyS2", "0\n");
        setPortSysfsRoot(sys.path());
        // The numbers stay Wine's (ttyUSB0 is COM4 whatever is offered), the phantom ports are not offered.
        QCOMPARE(enumeratePorts("COM"), (QStringList{"COM2:", "COM4:"}));
        QCOMPARE(portDevice("COM1"), node("ttyS0"));
        QCOMPARE(portDevice("COM4"), node("ttyUSB0"));
        // A machine without any serial hardware offers nothing.
        QFile::remove(node("ttyUSB0"));
        uart("ttyS1", "0\n");
        QVERIFY(enumeratePorts("COM").isEmpty());
    }

    void parallelPorts()
    {
        lu::test::TestProgramFolder folder(false, false);
        touch({"lp0", "lp1", "usb/lp0", "usb/lp2"});
        QCOMPARE(enumeratePorts("LPT"), (QStringList{"LPT1:", "LPT2:", "LPT3:"}));
        QCOMPARE(portDevice("LPT3"), node("usb/lp0"));
        folder.writeFile("files/PortMap.ini", "[Ports]\nlpt2:=" + node("usb/lp2").toUtf8() + "\n");
        QCOMPARE(enumeratePorts("LPT"), (QStringList{"LPT1:", "LPT2:", "LPT3:", "LPT4:"}));
        QCOMPARE(portDevice("LPT2"), node("usb/lp2"));
        QCOMPARE(portDevice("LPT3"), node("lp1"));
        QCOMPARE(portDevice("LPT4"), node("usb/lp0"));
        QVERIFY(enumeratePorts("COM").isEmpty());
    }

    void emptyAndOtherKinds()
    {
        lu::test::TestProgramFolder folder(false, false);
        touch({"ttyS0"});
        for (const char *kind : {"TCPIP", "com", "USB", ""})
            QVERIFY2(enumeratePorts(kind).isEmpty(), kind);
        QDir(m_root.path()).removeRecursively();
        QVERIFY(enumeratePorts("COM").isEmpty());
        QVERIFY(folder.messages().entries().isEmpty()); // no ports at all is normal here: no box
    }

    void mapFileSyntax()
    {
        const portnames::PortMap map = portnames::parsePortMap(
            "; comment\r\n[Other]\r\nCOM1=/dev/a\r\n[ Ports ]\r\n# comment\r\nCOM3 = /dev/b \r\nCOM0=/dev/c\r\n"
            "COM257=/dev/d\r\nPRN=/dev/e\r\nCOMX=/dev/f\r\nCOM4=\r\nLPT02=\"/dev/g h\"\r\nnoequals\r\n");
        QCOMPARE(map, (portnames::PortMap{{"COM3", "/dev/b"}, {"LPT2", "/dev/g h"}}));
    }
};

QTEST_GUILESS_MAIN(TestPortEnumeration)
#include "test_port_enumeration.moc"
