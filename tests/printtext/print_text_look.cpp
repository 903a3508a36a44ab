// Manual look at the three test text windows (not a test): renders each window in the given language and saves
// it as PNG. Run under a display, e.g.
//   xvfb-run -a env QT_QPA_PLATFORM=xcb build/tests/print_text_look -CN /tmp/looks
#include "app/Startup.h"
#include "diag/FormPrintText.h"
#include "diag/FormPrintTextLabel.h"
#include "diag/FormPrintTextLabelCpclOakbt.h"
#include "printers/FormMain_Label.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QTextEdit>

using namespace lu;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString lang = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("-EN");
    const QString out = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(".");
    QDir().mkpath(out);
    test::TestProgramFolder folder(true, true);
    folder.writeFile("files/PrinterList.txt", "Spruce S300|USB|USB\r\n");
    app::startup::askDebugQuestions();
    app::startup::createHolders({lang});
    printers::T_frmMain_Label main({lang});
    main.show();

    auto shoot = [&out, &lang](QDialog &w, const QString &name, bool tick) {
        w.findChild<QTextEdit *>("txtPrintText")->setPlainText(QString::fromUtf8("Line 1\n测试 Тест"));
        w.show();
        if (tick)
            for (auto *box : w.findChildren<QCheckBox *>())
                box->click();
        QApplication::processEvents();
        w.grab().save(out + "/" + name + lang + ".png");
        w.close();
    };
    {
        diag::T_frmPrintTextLabel w;
        w.setMaxWidth("48");
        shoot(w, "T_frmPrintTextLabel", true);
    }
    {
        diag::T_frmPrintTextLabelCpclOakbt w;
        w.setMaxWidth("108");
        shoot(w, "T_frmPrintTextLabelCpclOakbt", false);
    }
    {
        diag::T_frmPrintText w;
        shoot(w, "T_frmPrintText", true);
    }
    return 0;
}
