#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace lu::download {

class FirmwareRunner;
struct FirmwareOutcome;

// The BIN window (form frmDFU_Sequoia): puts the printer into its update mode, asks its packet length and sends
// the image in CRC-checked packets. The whole sequence runs on a worker (FirmwareBinDownload).
class TfrmDFU_Sequoia : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDFU_Sequoia(QWidget *parent = nullptr);
    ~TfrmDFU_Sequoia() override;

    void FormShow();
    void InitLanguage();
    void Button2Click();
    void btnDownloadClick();
    void btnCloseClick();
    bool isTransferring() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override; // Escape: as the title bar's close

private:
    void transferFinished(const FirmwareOutcome &outcome);
    void stopTransfer();

    QLabel *m_lblSelectFile;
    QLineEdit *m_txtFileName;
    QPushButton *m_Button2;
    QProgressBar *m_proDLFont;
    QLabel *m_lblProgressInfo;
    QPushButton *m_btnDownload;
    QPushButton *m_btnClose;
    FirmwareRunner *m_runner;
};

} // namespace lu::download
