#pragma once
// Printer information: production date, printed length and firmware version of the selected printer, read when
// the window is shown.
#include "diag/PrinterInformation.h"
#include "diag/PrinterReadWindow.h"

class QLabel;
class QPushButton;

namespace lu::diag {

class T_frmPrinterInformation : public PrinterReadWindow {
    Q_OBJECT
public:
    explicit T_frmPrinterInformation(QWidget *parent = nullptr);
    ~T_frmPrinterInformation() override;

    void FormShow() override;
    void InitLanguage();

private:
    void showInformation(const PrinterInformation &info);

    QLabel *m_lblProduceDate, *m_lblPrintLength, *m_lblFirmwareVer;
    QLabel *m_lblProduceDateV, *m_lblPrintLengthV, *m_lblFirmwareVerV;
    QPushButton *m_btnClose;
};

} // namespace lu::diag
