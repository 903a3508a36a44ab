#pragma once
// Printer information: production date, printed length and firmware version of the selected printer, read when
// the window is shown.
#include "diag/PrinterInformation.h"
#include "diag/WorkerRun.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace lu::diag {

class T_frmPrinterInformation : public QDialog {
    Q_OBJECT
public:
    explicit T_frmPrinterInformation(QWidget *parent = nullptr);
    ~T_frmPrinterInformation() override;

    void FormShow();
    void InitLanguage();
    void btnCloseClick();
    // True while the values are being read.
    bool isReading() const { return m_reader.isRunning(); }

protected:
    void showEvent(QShowEvent *event) override;
    // Every way of closing (button, window frame, Escape) ends here.
    void done(int result) override;

private:
    void showInformation(const PrinterInformation &info);

    QLabel *m_lblProduceDate, *m_lblPrintLength, *m_lblFirmwareVer;
    QLabel *m_lblProduceDateV, *m_lblPrintLengthV, *m_lblFirmwareVerV;
    QPushButton *m_btnClose;
    WorkerRun m_reader;
};

} // namespace lu::diag
