// Manual look at the RFID window (not a test): renders it in one language with the log memo hidden and shown and
// saves both as PNG files. Run under a display, e.g.
//   xvfb-run -a build/tests/rfid_window_shot -CN /tmp/rfid
#include "app/Startup.h"
#include "app/mdlConstLangVar.h"
#include "app/mdlGlobal.h"
#include "diag/FormRfidSet.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString language = args.value(1, QStringLiteral("-EN"));
    const QString prefix = args.value(2, QStringLiteral("rfid"));
    const QString model = args.value(3, QStringLiteral("Juniper J310RF"));
    lu::test::TestProgramFolder folder;
    lu::app::startup::askDebugQuestions();
    lu::app::startup::createHolders({language});
    lu::app::state().baseModelName = model;
    // What the main window's FormShow does for the texts.
    lu::app::state().languageCode = lu::app::language::select(lu::app::language::codeForSwitch(language),
                                                              lu::app::language::languageFilePath(), 1033).code;
    lu::app::language::loadCommonTexts();
    lu::app::language::loadGeneralTexts();
    lu::diag::TfrmRfidSet w;
    w.findChild<QLineEdit *>("edtRfidW")->setText("a1b2c3d4");
    w.findChild<QLineEdit *>("edtRfidR")->setText("A1B2C3D4");
    w.findChild<QLineEdit *>("edtTranPower")->setText("100");
    w.findChild<QLineEdit *>("edtRssiStrength")->setText("120");
    w.addLogLine("A1B2C3D4");
    w.show();
    app.processEvents();
    w.grab().save(prefix + language + "-memo-hidden.png");
    w.pnlCDblClick();
    app.processEvents();
    w.grab().save(prefix + language + "-memo-shown.png");
    return 0;
}
