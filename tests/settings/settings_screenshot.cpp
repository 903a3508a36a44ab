// Manual look at the settings windows (not a test): opens each window against the simulator and saves it as a PNG.
//   xvfb-run -a build/tests/settings_screenshot -CN /tmp/shots
#include "app/Startup.h"
#include "comm/mdlPrinterLib.h"
#include "printers/FormMain_Label.h"
#include "settings/Windows.h"
#include "sim/testing/SimulatorProcess.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QDir>

using namespace lu;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString language = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("-EN");
    const QString out = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath();
    settings::registerWindows();
    for (const QString model : {QStringLiteral("Pine P210BT"), QStringLiteral("Juniper J300")}) {
        sim::SimulatorProcess printer;
        if (!printer.start(model))
            return 1;
        test::TestProgramFolder folder(true, true);
        folder.writeFile("files/PrinterList.txt", QStringLiteral("%1|NET|%2\r\n").arg(model, printer.descriptor()).toUtf8());
        app::startup::askDebugQuestions();
        app::startup::createHolders({language});
        comm::PrinterLib::instance().reset();
        comm::PrinterLib::instance().loadLibraries();
        printers::T_frmMain_Label main({language});
        main.show();
        QTimer::singleShot(1500, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w)
                return;
            auto *pages = w->findChild<QTabWidget *>("PageControl1");
            for (int i = 0; i < pages->count(); ++i) {
                if (!pages->isTabVisible(i))
                    continue;
                pages->setCurrentIndex(i);
                QApplication::processEvents();
                w->grab().save(QStringLiteral("%1/%2%3_%4.png").arg(out, w->objectName(), language).arg(i));
            }
            w->close();
        });
        main.findChild<QPushButton *>("btnParameterSetting")->click();
    }
    return 0;
}
