// Manual look at the settings windows (not a test): opens each window against the simulator and saves it as a PNG.
//   xvfb-run -a build/tests/settings_screenshot -CN /tmp/shots [MODEL[@FIRMWARE] ...]
// Without models it opens a model of every family (the Gannet variants through an older firmware).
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
#include <functional>

using namespace lu;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Arguments are positional: the language (default -EN), then the output folder (default the
    // current one), then the models. A model's firmware follows an @.
    const QString language = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("-EN");
    const QString out = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath();
    settings::registerWindows();
    QStringList models;
    for (int i = 3; i < argc; ++i)
        models << QString::fromLocal8Bit(argv[i]);
    if (models.isEmpty())
        models = QStringList{"Pine P210BT", "Juniper J300", "Cedar C200", "Fir F200", "Beech B300", "Aspen A300",
                             "Willow W200", "Birch B200", "Acacia A200", "Hazel", "Holly H100", "Myrtle M300",
                             "Spruce S300", "Spruce S300@0.9.0", "Larch L300@1.03.0", "Larch L300@1.02.0", "Larch L200",
                             "Cypress C300", "Tamarack T100@0.9.0", "Yew Y400", "Sequoia", "Oak O310BT"};
    for (const QString &entry : models) {
        const QString model = entry.section(u'@', 0, 0);
        const QString firmware = entry.section(u'@', 1);
        sim::SimulatorProcess printer;
        // One simulator is started for each entry. If any of them fails to start, the program ends
        // with 1 and the later models are not shot.
        if (!printer.start(model, firmware.isEmpty() ? QStringList{} : QStringList{"--version", firmware}))
            return 1;
        test::TestProgramFolder folder(true, true);
        // The list names only this simulator. It is written before the holders and libraries are
        // set up, so the main window finds it.
        folder.writeFile("files/PrinterList.txt", QStringLiteral("%1|NET|%2\r\n").arg(model, printer.descriptor()).toUtf8());
        app::startup::askDebugQuestions();
        app::startup::createHolders({language});
        comm::PrinterLib::instance().reset();
        comm::PrinterLib::instance().loadLibraries();
        printers::T_frmMain_Label main({language});
        main.show();
        // Waits until the window has read the printer (its buttons have their texts by then).
        std::function<void()> shoot = [&] {
            QWidget *w = QApplication::activeModalWidget();
            auto *set = w ? w->findChild<QPushButton *>("btnSet") : nullptr;
            // Polls every 50 ms until a modal window exists and its btnSet has a text. shoot
            // captures itself by reference so it can queue itself again.
            if (!set || set->text().isEmpty()) {
                QTimer::singleShot(50, shoot);
                return;
            }
            QApplication::processEvents();
            auto *pages = w->findChild<QTabWidget *>("PageControl1");
            // Hidden tabs are skipped, but i keeps the tab's own index, so file numbers can have
            // gaps: for -EN, a name ending _0 may be followed by one ending _2.
            for (int i = 0; i < pages->count(); ++i) {
                if (!pages->isTabVisible(i))
                    continue;
                pages->setCurrentIndex(i);
                QApplication::processEvents();
                w->grab().save(QStringLiteral("%1/%2%3_%4.png").arg(out, w->objectName(), language).arg(i));
            }
            w->close();
        };
        // Queued before the click, because shoot must find the settings window open. Closing that
        // window at its end is what lets the loop go on to the next model.
        QTimer::singleShot(50, shoot);
        main.findChild<QPushButton *>("btnParameterSetting")->click();
    }
    return 0;
}
