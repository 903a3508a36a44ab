#pragma once
// The command test: five pages of raw commands, typed as text or as hexadecimal bytes, sent to the selected printer
// once or repeatedly through the ESC port library, with the answers shown in hexadecimal.
#include "diag/CommandTestPort.h"
#include "diag/WorkerRun.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;
class QTimer;

namespace lu::diag {

class T_frmCommandTest : public QDialog {
    Q_OBJECT
public:
    explicit T_frmCommandTest(QWidget *parent = nullptr);
    ~T_frmCommandTest() override;

    void FormShow();
    void InitLanguage();
    void btnLoadFileClick();
    void loadFile(const QString &path); // the load after the open dialog
    void CommandChange();
    void btnSendClick();
    void timSendTimer();
    void btnReadDataClick();
    void timHintTipTimer();
    void txtReadLenExit(QLineEdit *field);
    void chkRecycleClick();
    void btnClearCurTabClick();
    void btnClearAllTabClick();
    void btnCloseClick();
    void N1Click();
    void N2Click();

    int repeatCount() const { return m_repeatCount; }
    bool portOpen() const { return m_port.isOpen(); }
    // True while a send or read waits on the printer.
    bool isBusy() const { return m_io.isRunning(); }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override; // FormClose: stops the repeat and closes the ESC port
    bool eventFilter(QObject *watched, QEvent *event) override; // CheckImportNumber

private:
    QPlainTextEdit *currentEdit() const;
    bool hexMode() const;
    void appendReceived(const QByteArray &bytes);
    void stopRepeat();

    QTabWidget *m_tabCommandPages;
    std::array<QPlainTextEdit *, 5> m_RE{};
    QLineEdit *m_txtLoadFileName;
    QPushButton *m_btnLoadFile;
    QGroupBox *m_gpbDataType;
    QRadioButton *m_rdoChar, *m_rdoHex;
    QCheckBox *m_chkRecycle, *m_chkSendAndRead;
    QLabel *m_lblRecycleTerTime, *m_Label4, *m_lblRecycleTimes, *m_lblReadDataLen, *m_lblSendTip, *m_lblReadData;
    QLineEdit *m_txtSleepTime, *m_txtReadLen;
    QPushButton *m_btnSend, *m_btnReadData, *m_btnClearCurTab, *m_btnClearAllTab, *m_btnClose;
    QTextEdit *m_txtReadData;
    QMenu *m_PopMenu;
    QTimer *m_timHintTip, *m_timSend;

    QString m_sendCaption, m_stopCaption, m_timesSuffix;
    QByteArray m_bytes;
    int m_readLength = 256;
    bool m_readAfterSend = false;
    int m_repeatCount = 0;
    bool m_repeating = false;
    CommandTestPort m_port;
    WorkerRun m_io; // the waits on the wire run beside the window
};

} // namespace lu::diag
