#pragma once
#include "download/FirmwareWindow.h"

class QLabel;

namespace lu::download {

// The BIN window (form frmDFU_Sequoia): puts the printer into its update mode, asks its packet length and sends
// the image in CRC-checked packets. The whole sequence runs on a worker (FirmwareBinDownload).
class TfrmDFU_Sequoia : public FirmwareWindow {
    Q_OBJECT
public:
    explicit TfrmDFU_Sequoia(QWidget *parent = nullptr);

    void InitLanguage() override;
    void Button2Click() override;
    void btnDownloadClick() override;

private:
    QLabel *m_lblSelectFile;
};

} // namespace lu::download
