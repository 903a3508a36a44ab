#pragma once
// Printer status: the texts of the printer's status flags, read when the window is shown and on Refresh.
#include "diag/PrinterStatus.h"
#include "diag/WorkerRun.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;

namespace lu::diag {

class T_frmPrinterStatus : public QDialog {
    Q_OBJECT
public:
    explicit T_frmPrinterStatus(QWidget *parent = nullptr);
    ~T_frmPrinterStatus() override;

    void FormShow();
    void InitLanguage();
    void btnRefreshClick();
    void btnCloseClick();
    bool isReading() const { return m_reader.isRunning(); }

protected:
    void showEvent(QShowEvent *event) override;
    // Every way of closing (button, window frame, Escape) ends here.
    void done(int result) override;

private:
    void showStatus(const PrinterStatus &status);

    QLabel *m_lblPrinterStatus;
    QTextEdit *m_RichEdit1;
    QPushButton *m_btnRefresh, *m_btnClose;
    WorkerRun m_reader;
};

} // namespace lu::diag
