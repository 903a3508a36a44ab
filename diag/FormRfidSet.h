#pragma once
// The RFID settings window: reads and writes the tag in front of the selected printer's RFID head, sets and reads
// the transmit power and RSSI threshold, reads the RFID module version (CPCL RFID model) and starts the
// calibration. The exchanges are diag::rfid::RfidOperations, run on a worker thread so that the window keeps
// painting through the printer's pauses; the window is disabled with the busy cursor while one runs.
#include "diag/RfidOperations.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QThread;

namespace lu::diag {

class TfrmRfidSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRfidSet(QWidget *parent = nullptr);
    ~TfrmRfidSet() override;

    // Published operations.
    void FormCreate();
    void pnlCDblClick();
    void btnCloseClick();
    void btnRfidRClick();
    void btnRfidWClick();
    void chkWRClick() {}
    void edtRfidWChange();
    void btnReadParaClick();
    void btnRfidLearnClick();
    void btnWRssiStrengthClick();
    void btnWTranPowerClick();

    bool busy() const { return m_worker != nullptr; }
    // Adds one line to the log memo: a three-digit number, ":" and the text (the memo is cleared past 1000 lines).
    void addLogLine(const QString &text);

    static constexpr int kMinWidth = 591;
    static constexpr int kMinHeight = 359;

Q_SIGNALS:
    // An operation has ended: its box was shown, the port is closed and the window enabled again.
    void operationFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void buildControls();
    void InitLanguage();
    // Runs the operation on a worker thread with the window disabled and the busy cursor; then shows the box and
    // hands the outcome to done on the window's thread.
    void runOperation(QPushButton *button, std::function<rfid::Outcome(rfid::RfidOperations &)> operation,
                      std::function<void(const rfid::Outcome &)> done = {});
    void showBox(const rfid::Outcome &outcome) const;

    bool m_cpcl = false;
    rfid::MessageTexts m_texts;
    QThread *m_worker = nullptr;
    int m_logLines = 0;

    QFrame *m_pnlC = nullptr;
    QLabel *m_lblRfidW = nullptr;
    QLineEdit *m_edtRfidW = nullptr;
    QLabel *m_lblRfidIpnutLen = nullptr;
    QCheckBox *m_chkWR = nullptr;
    QPushButton *m_btnRfidW = nullptr;
    QLabel *m_lblRfidR = nullptr;
    QLineEdit *m_edtRfidR = nullptr;
    QPushButton *m_btnRfidR = nullptr;
    QLabel *m_lblRfidRLen = nullptr;
    QLineEdit *m_edtRfidRLen = nullptr;
    QLabel *m_lblTranPower = nullptr;
    QLineEdit *m_edtTranPower = nullptr;
    QPushButton *m_btnWTranPower = nullptr;
    QLabel *m_lblRssiStrength = nullptr;
    QLineEdit *m_edtRssiStrength = nullptr;
    QPushButton *m_btnWRssiStrength = nullptr;
    QLabel *m_lblRfidVersion = nullptr;
    QLineEdit *m_edtRfidVersion = nullptr;
    QPushButton *m_btnReadPara = nullptr;
    QLabel *m_txtSupport_RfidVersion = nullptr;
    QPushButton *m_btnRfidLearn = nullptr;
    QPlainTextEdit *m_mmoInfo = nullptr;
    QPushButton *m_btnClose = nullptr;
};

} // namespace lu::diag
