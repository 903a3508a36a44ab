// Manual look at the file download window (not run by ctest): starts the simulator with two stored pictures,
// opens the window on it in the language given, chooses a picture, reads the list and saves the window as PNG.
//   xvfb-run -a shot_dlfile -CN /tmp/dlfile_cn.png [picture]
#include "app/Startup.h"
#include "comm/mdlPrinterLib.h"
#include "download/FormDLFile.h"
#include "download/TransferState.h"
#include "platform/Sleep.h"
#include "printers/FormMain_Label.h"
#include "sim/testing/SimulatorProcess.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The language option defaults to -EN and the output path to /tmp/dlfile.png; an optional
    // third argument names the picture.
    const QString lang = argc > 1 ? argv[1] : "-EN";
    const QString out = argc > 2 ? argv[2] : "/tmp/dlfile.png";
    lu::test::TestProgramFolder folder;
    lu::platform::setSleepFunction({});
    lu::sim::SimulatorProcess sim;
    // Starts the simulator with two stored pictures; if it cannot start, its error is printed and
    // the program ends with status 1.
    if (!sim.start("Juniper J300", {"--file", "bitmaps:E_logo.GRF:2604", "--file", "bitmaps:R_label.GRF:1200"})) {
        std::fprintf(stderr, "%s\n", qPrintable(sim.errorString()));
        return 1;
    }
    // Writes a printer list whose only line names the simulator as a NET printer, before the
    // holders and port libraries are set up.
    folder.writeFile("files/PrinterList.txt", ("Juniper J300|NET|" + sim.descriptor() + "\r\n").toUtf8());
    lu::app::startup::askDebugQuestions();
    lu::app::startup::createHolders({lang});
    lu::comm::PrinterLib::instance().reset();
    lu::comm::PrinterLib::instance().loadLibraries();
    lu::printers::T_frmMain_Label main(QStringList{lang});
    main.show();
    // Selects the first printer and calls the click handler, as a click on the list would.
    auto *list = main.findChild<QTreeWidget *>("lvPrinterList");
    list->setCurrentItem(list->topLevelItem(0));
    main.lvPrinterListClick();

    QString picture = argc > 3 ? argv[3] : QString();
    // Without a picture argument, a 240 × 120 logo PNG is drawn into the test folder.
    if (picture.isEmpty()) {
        QImage img(240, 120, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setPen(QPen(Qt::black, 6));
        p.drawRoundedRect(10, 10, 220, 100, 20, 20);
        p.setBrush(QColor(90, 90, 90));
        p.drawEllipse(QPoint(70, 60), 30, 30);
        p.setFont(QFont("DejaVu Sans", 26, QFont::Bold));
        p.drawText(QRect(105, 30, 120, 60), Qt::AlignCenter, "LOGO");
        p.end();
        picture = folder.path() + "logo.png";
        img.save(picture);
    }
    lu::download::TfrmDLFile_Juniper window;
    window.show();
    // The file chooser returns this path, so clicking Button7 picks the picture without asking.
    lu::download::TfrmDLFile::setFileChooser([picture](QWidget *, const QString &) { return picture; });
    window.findChild<QPushButton *>("Button7")->click();
    window.findChild<QPushButton *>("btnGetAllImage")->click();
    app.processEvents();
    // With SHOT_DURING_DOWNLOAD set, the transfer starts and events run for 700 ms in 20 ms
    // slices, so that the grab shows the progress of a running transfer.
    if (qEnvironmentVariableIsSet("SHOT_DURING_DOWNLOAD")) { // the progress display of a running transfer
        window.findChild<QPushButton *>("btnDLFile")->click();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 700)
            app.processEvents(QEventLoop::AllEvents, 20);
    }
    window.grab().save(out);
    // After the grab, a running transfer is stopped and events run until TransferState is no
    // longer busy, so the program does not end in the middle of a transfer.
    if (window.transferRunning())
        window.findChild<QPushButton *>("btnDLFile")->click();
    while (lu::download::TransferState::instance().busy())
        app.processEvents(QEventLoop::AllEvents, 20);
    std::printf("%s\n", qPrintable(out));
    return 0;
}
