#pragma once
#include "download/FirmwarePackage.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace lu::download {

class FirmwareRunner;
struct FirmwareOutcome;

// The package window: picks a firmware package, lists its sections and sends it section by section, reporting
// the printer's status codes. The transfer runs on a worker (FirmwarePackageDownload); the window only shows it.
class TfrmGDL : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGDL(QWidget *parent = nullptr);
    ~TfrmGDL() override;

    void FormShow();
    void InitLanguage();
    void Button2Click();
    void btnDownloadClick();
    void btnCloseClick();

    // The file choice without the dialog: reads and scans the file and fills the details list.
    void loadFile(const QString &path);
    bool isTransferring() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override; // Escape: as the title bar's close

private:
    void transferFinished(const FirmwareOutcome &outcome);
    void stopTransfer();

    QGroupBox *m_gpbSelectFile;
    QLabel *m_lblFile;
    QLineEdit *m_txtFileName;
    QPushButton *m_Button2;
    QTreeWidget *m_lvDetails;
    QProgressBar *m_proDLFont;
    QLabel *m_lblProgressInfo;
    QPushButton *m_btnDownload;
    QPushButton *m_btnClose;
    FirmwareRunner *m_runner;

    FirmwarePackage m_package; // fixed when the file is chosen
    QString m_loadedPath;
};

} // namespace lu::download
