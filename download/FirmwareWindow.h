#pragma once
// What the two firmware windows (package and BIN) share: the runner that carries the download on its worker, the
// "..." button, Download (Stop while a transfer runs) and Close, the progress bar and its label, and the stop
// that every way out of the window makes.
#include "download/FirmwareRunner.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace lu::download {

class FirmwareWindow : public QDialog {
    Q_OBJECT
public:
    ~FirmwareWindow() override; // stops a running transfer

    void FormShow();
    virtual void InitLanguage() = 0;
    virtual void Button2Click() = 0;
    virtual void btnDownloadClick() = 0;
    void btnCloseClick();
    bool isTransferring() const;

protected:
    // captionKey: the Download button's text key; the key with "1" appended is its text while a transfer runs.
    FirmwareWindow(QWidget *parent, const QString &captionKey);

    // Once the controls exist: the buttons' clicks and the runner's progress reach the window.
    void connectControls();
    // The Download button's text for the present state.
    QString downloadCaption() const;
    // Download while a transfer runs: asks it to stop and disables the button until it has; true when it did.
    bool stopRequested();
    // The button becomes Stop and the job runs on the runner's worker.
    void startTransfer(FirmwareRunner::Job job);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override; // Escape: as the title bar's close

    QLineEdit *m_txtFileName = nullptr;
    QPushButton *m_Button2 = nullptr;
    QProgressBar *m_proDLFont = nullptr;
    QLabel *m_lblProgressInfo = nullptr;
    QPushButton *m_btnDownload = nullptr;
    QPushButton *m_btnClose = nullptr;
    FirmwareRunner *m_runner;

private:
    void transferFinished(const FirmwareOutcome &outcome);
    void stopTransfer();
    void showIdleCaption();

    const QString m_captionKey;
};

} // namespace lu::download
