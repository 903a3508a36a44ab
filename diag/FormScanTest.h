#pragma once
// Scan test: triggers the printer's scanner, waits for the scanned text and prints it back on a label. Its
// captions are fixed texts.
#include "diag/ScanTest.h"
#include "diag/WorkerRun.h"

#include <QDialog>
#include <atomic>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace lu::diag {

class T_frmScanTest : public QDialog {
    Q_OBJECT
public:
    explicit T_frmScanTest(QWidget *parent = nullptr);
    ~T_frmScanTest() override;

    void FormShow();
    void InitLanguage() {}
    void btnScanTestClick();
    void tmrScanTestTimer();
    bool isTesting() const;
    int cycles() const { return m_cycles; }

protected:
    void showEvent(QShowEvent *event) override;
    // Every way of closing (button, window frame, Escape) ends here.
    void done(int result) override;

private:
    void cycleDone(const ScanCycleResult &result);
    void endTest();

    QGroupBox *m_gpbParams;
    QLineEdit *m_edtPrintWidth, *m_edtPrintHeight;
    QPushButton *m_btnScanTest;
    QTimer *m_tmrScanTest;
    int m_cycles = 0;
    bool m_testing = false;
    std::atomic<bool> m_cancel{false};
    WorkerRun m_cycle;
};

} // namespace lu::diag
