#pragma once
// The common part of the windows that show what they read from the printer (information, status): a fixed-size
// dialog whose reading runs beside it, started when the window is shown; every way of closing waits for the read.
#include "diag/WorkerRun.h"

#include <QDialog>

namespace lu::diag {

class PrinterReadWindow : public QDialog {
    Q_OBJECT
public:
    // name is the window's objectName.
    PrinterReadWindow(const char *name, const QSize &size, QWidget *parent);

    // Runs when the window is shown by the program (not by the window system).
    virtual void FormShow() = 0;
    void btnCloseClick();
    // True while the values are being read.
    bool isReading() const { return m_reader.isRunning(); }

protected:
    void showEvent(QShowEvent *event) override;
    // Every way of closing (button, window frame, Escape) ends here.
    void done(int result) override;
    // Shows a failed port opening of a read; true when there was one.
    static bool reportOpenError(const QString &openError);

    WorkerRun m_reader;
};

} // namespace lu::diag
