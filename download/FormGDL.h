#pragma once
#include "download/FirmwarePackage.h"
#include "download/FirmwareWindow.h"

class QGroupBox;
class QLabel;
class QTreeWidget;

namespace lu::download {

// The package window: picks a firmware package, lists its sections and sends it section by section, reporting
// the printer's status codes. The transfer runs on a worker (FirmwarePackageDownload); the window only shows it.
class TfrmGDL : public FirmwareWindow {
    Q_OBJECT
public:
    explicit TfrmGDL(QWidget *parent = nullptr);

    void InitLanguage() override;
    void Button2Click() override;
    void btnDownloadClick() override;

    // The file choice without the dialog: reads and scans the file and fills the details list.
    void loadFile(const QString &path);

private:
    QGroupBox *m_gpbSelectFile;
    QLabel *m_lblFile;
    QTreeWidget *m_lvDetails;

    FirmwarePackage m_package; // fixed when the file is chosen
    QString m_loadedPath;
};

} // namespace lu::download
