#pragma once
// Printer status: the texts of the printer's status flags, read when the window is shown and on Refresh.
#include "diag/PrinterReadWindow.h"
#include "diag/PrinterStatus.h"

class QLabel;
class QPushButton;
class QTextEdit;

namespace lu::diag {

class T_frmPrinterStatus : public PrinterReadWindow {
    Q_OBJECT
public:
    explicit T_frmPrinterStatus(QWidget *parent = nullptr);
    ~T_frmPrinterStatus() override;

    void FormShow() override;
    void InitLanguage();
    void btnRefreshClick();

private:
    void showStatus(const PrinterStatus &status);

    QLabel *m_lblPrinterStatus;
    QTextEdit *m_RichEdit1;
    QPushButton *m_btnRefresh, *m_btnClose;
};

} // namespace lu::diag
