// Opening a settings window against the printer simulator (TCP loopback), from the click on the settings button to
// the filled window, for windows of each transport: Beech and Maple (parameter block), Yew (named values), Sequoia
// and Oak (numbered keys). The protocol's own pauses are not slept here (the test folder answers them at once) but
// added up, so the figure printed is the time the tool itself takes; it should stay below 100 ms. Oak drops a
// pending answer before its keys; with nothing pending that costs only the drain's short grace, not a read wait.
//   bench_settings_open [runs]   (median of the runs, 7 by default)
#include "app/Startup.h"
#include "comm/mdlPrinterLib.h"
#include "printers/FormMain_Label.h"
#include "settings/Windows.h"
#include "sim/testing/SimulatorProcess.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <numeric>

using namespace lu;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    settings::registerWindows();
    for (const QString &model : {QStringLiteral("Beech B300"), QStringLiteral("Holly H100"), QStringLiteral("Yew Y400"),
                                QStringLiteral("Sequoia"), QStringLiteral("Oak O310BT")}) {
        sim::SimulatorProcess printer;
        if (!printer.start(model)) {
            std::fprintf(stderr, "simulator: %s\n", qPrintable(printer.errorString()));
            return 1;
        }
        QList<qint64> times;
        int pauses = 0;
        QString window;
        for (int run = 0; run < runs; ++run) {
            test::TestProgramFolder folder(true, true);
            folder.writeFile("files/PrinterList.txt",
                             QStringLiteral("%1|NET|%2\r\n").arg(model, printer.descriptor()).toUtf8());
            app::startup::askDebugQuestions();
            app::startup::createHolders({QStringLiteral("-EN")});
            comm::PrinterLib::instance().reset();
            comm::PrinterLib::instance().loadLibraries();
            printers::T_frmMain_Label main({QStringLiteral("-EN")});
            main.show();
            QElapsedTimer clock;
            qint64 filled = -1;
            // Polls until the window has read the printer (its buttons have their texts after the read).
            std::function<void()> poll = [&] {
                QWidget *w = QApplication::activeModalWidget();
                auto *set = w ? w->findChild<QPushButton *>("btnSet") : nullptr;
                if (set && !set->text().isEmpty()) {
                    filled = clock.elapsed();
                    window = w->objectName();
                    w->close();
                    return;
                }
                QTimer::singleShot(0, poll);
            };
            QTimer::singleShot(0, poll);
            clock.start();
            main.findChild<QPushButton *>("btnParameterSetting")->click();
            times << filled;
            pauses = std::accumulate(folder.sleeps().begin(), folder.sleeps().end(), 0);
        }
        std::sort(times.begin(), times.end());
        std::printf("%-28s %-12s median %4lld ms (min %lld, max %lld) without %d ms of protocol pauses\n",
                    qPrintable(window), qPrintable(model), times[times.size() / 2], times.first(), times.last(), pauses);
    }
    return 0;
}
