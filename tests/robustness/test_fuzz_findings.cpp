// The inputs fuzzing found (scripts/fuzz.sh), one row each, fed to the reader through the check its fuzz target
// runs: a broken promise aborts, so a row that comes back proves the mend holds. Add a row for every finding:
// the target's name and the bytes of its crash file (build-fuzz/artifacts/<run>/<target>/crash-...).
#include "fuzz/FuzzChecks.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {
using Check = void (*)(const uint8_t *, size_t);

struct Finding {
    const char *what;   // the target, and what went wrong before the mend
    Check check;
    QByteArray input;
};

const QList<Finding> &findings()
{
    using namespace lu::fuzz;
    static const QList<Finding> list = {
        // fuzz_ini: a section named with "ſ" (U+017F), which upper-cases to "S"; the check assumed case-insensitive
        // lookups work in upper case too (they work in the lower case the reader uses).
        {"fuzz_ini: section with U+017F", checkIni,
         QByteArray("[Opti,Sprpa,Sprpa=LabLabeuce \rO\xc5\xbf" "e\nlm\x90=\r\n")},
        // fuzz_printer_list: a line ending CR CR LF keeps one CR (only one is dropped, as specified).
        {"fuzz_printer_list: CR CR LF", checkPrinterList,
         QByteArray("Spruc S300|USB|USB\r\nPine P\xca" "00|NSpru@e S300|USB|USB\r\nPine P(00|NET|NET,10.1.ET|NET,10.1\x0e"
                    "2.2.33\r\r")},
        // fuzz_port_descriptor: a "bare IPv6" host holding brackets was accepted, and its own spelling then read as
        // another port. Brackets inside a host are refused now.
        {"fuzz_port_descriptor: brackets inside a bare host", checkPortDescriptor,
         QByteArray("NET,\xb3[fe80::1%eth0]:9100")},
    };
    return list;
}
} // namespace

class TestFuzzFindings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replay_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < findings().size(); ++i)
            QTest::newRow(findings()[i].what) << i;
    }
    void replay()
    {
        QFETCH(int, index);
        const Finding &f = findings()[index];
        f.check(reinterpret_cast<const uint8_t *>(f.input.constData()), size_t(f.input.size()));
    }

    // The seeds of the fuzz targets go through the checks as well (each form of input the readers know).
    void seeds()
    {
        const QString root = QStringLiteral(LU_SOURCE_DIR "/fuzz/seeds/");
        const QList<QPair<QString, Check>> targets = {{"fuzz_printer_list", lu::fuzz::checkPrinterList},
                                                      {"fuzz_port_descriptor", lu::fuzz::checkPortDescriptor},
                                                      {"fuzz_sim_frames", lu::fuzz::checkSimFrames},
                                                      {"fuzz_answers", lu::fuzz::checkAnswers}};
        int fed = 0;
        for (const auto &[target, check] : targets) {
            QDir dir(root + target);
            for (const QString &name : dir.entryList(QDir::Files)) {
                QFile file(dir.filePath(name));
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QByteArray bytes = file.readAll();
                check(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
                ++fed;
            }
        }
        QVERIFY(fed >= 10);
    }
};

QTEST_GUILESS_MAIN(TestFuzzFindings)
#include "test_fuzz_findings.moc"
