// Manual helper (not a test): renders the diagnostic windows in one language against the simulator and saves
// each as a PNG, to look at the layout under a real X server:
//     xvfb-run -a build/tests/diag_window_shots 2052 /tmp/shots
#include "app/mdlConstLangVar.h"
#include "app/mdlGlobal.h"
#include "diag/FormCommandTest.h"
#include "diag/FormPrinterInformation.h"
#include "diag/FormPrinterStatus.h"
#include "diag/FormScanTest.h"
#include "tests/diag/DiagSimFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

using namespace lu::diag;

namespace {
// Waits, then grabs the widget and saves it as dir/name.png.
void save(QWidget &w, const QString &dir, const QString &name)
{
    // qWait keeps the event loop running for 1.5 s, so the window's reads and repaints can finish
    // before the grab.
    QTest::qWait(1500);
    w.grab().save(dir + u'/' + name + QStringLiteral(".png"));
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // argv[1] is the language code and defaults to 1033. argv[2] is the output folder and defaults
    // to /tmp/diag_shots.
    const QString code = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("1033");
    const QString dir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/tmp/diag_shots");
    QDir().mkpath(dir);
    // The fixture's constructor sets 1033 and loads those texts, so the chosen code is set
    // afterwards and the texts are loaded again.
    lu::test::DiagSimFixture fx;
    lu::app::state().languageCode = code;
    lu::app::language::loadCommonTexts();
    lu::sim::SimulatorProcess sim;
    // The two status bytes give the status window flags to show. The helper exits with 1 if the
    // simulator or the printer object cannot be made.
    if (!fx.select(sim, QStringLiteral("Juniper J300"),
                   {QStringLiteral("--status-byte"), QStringLiteral("18=0x13"), QStringLiteral("--status-byte"),
                    QStringLiteral("17=0x30")}))
        return 1;
    {
        // Each window lives in its own block, so it is destroyed before the next one is built.
        T_frmPrinterInformation w;
        w.show();
        save(w, dir, code + QStringLiteral("_information"));
    }
    {
        T_frmPrinterStatus w;
        w.show();
        save(w, dir, code + QStringLiteral("_status"));
    }
    {
        T_frmCommandTest w;
        w.show();
        // These child names must match the form's object names. The fields are filled by hand so
        // the shot shows a command, send-and-read ticked and read data.
        w.findChild<QPlainTextEdit *>(QStringLiteral("RE1"))->setPlainText(QStringLiteral("0x1B,0x40\n1D 56 00"));
        w.findChild<QCheckBox *>(QStringLiteral("chkSendAndRead"))->setChecked(true);
        w.findChild<QTextEdit *>(QStringLiteral("txtReadData"))->setPlainText(QStringLiteral("01 02 03 "));
        save(w, dir, code + QStringLiteral("_commandtest"));
    }
    {
        T_frmScanTest w;
        w.show();
        save(w, dir, code + QStringLiteral("_scantest"));
    }
    return 0;
}
