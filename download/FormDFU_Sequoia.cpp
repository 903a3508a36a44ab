#include "download/FormDFU_Sequoia.h"
#include "app/TFTNVar.h"
#include "download/FirmwareBinDownload.h"
#include "download/FirmwareFileDialog.h"
#include "download/FirmwareTexts.h"
#include "download/WindowControls.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace lu::download {

TfrmDFU_Sequoia::TfrmDFU_Sequoia(QWidget *parent)
    : FirmwareWindow(parent, QStringLiteral("FormDownloadFont_btnDownload"))
{
    setObjectName(QStringLiteral("frmDFU_Sequoia"));
    resize(500, 170);

    m_lblSelectFile = make<QLabel>(this, "lblSelectFile");
    m_txtFileName = make<QLineEdit>(this, "txtFileName");
    m_Button2 = make<QPushButton>(this, "Button2");
    m_Button2->setText(QStringLiteral("..."));
    m_Button2->setFixedWidth(40);
    m_proDLFont = make<QProgressBar>(this, "proDLFont");
    m_lblProgressInfo = make<QLabel>(this, "lblProgressInfo");
    m_btnDownload = make<QPushButton>(this, "btnDownload");
    m_btnClose = make<QPushButton>(this, "btnClose");

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_lblSelectFile);
    fileRow->addWidget(m_txtFileName, 1);
    fileRow->addWidget(m_Button2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnDownload);
    buttons->addWidget(m_btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(m_proDLFont);
    layout->addWidget(m_lblProgressInfo);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connectControls();
    connect(m_runner, &FirmwareRunner::waiting, this, [this](bool on) {
        if (on)
            m_lblProgressInfo->setText(firmwareText(QStringLiteral("FormFirmware_Waiting")));
    });
}

void TfrmDFU_Sequoia::InitLanguage()
{
    setWindowTitle(firmwareText(QStringLiteral("FormDFU_Sequoia_Caption")));
    m_lblSelectFile->setText(firmwareText(QStringLiteral("FormDFU_Sequoia_lblSelectFile")));
    m_btnDownload->setText(downloadCaption());
    m_btnClose->setText(firmwareText(QStringLiteral("_Close")));
}

void TfrmDFU_Sequoia::Button2Click()
{
    const QString path = chooseFirmwareFile(this);
    if (!path.isEmpty())
        m_txtFileName->setText(path);
}

void TfrmDFU_Sequoia::btnDownloadClick()
{
    if (stopRequested())
        return;
    const QString path = m_txtFileName->text();
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        showFirmwareOutcome(FirmwareOutcome::failure(firmwareText(QStringLiteral("_Err_FileNotExist"))));
        return;
    }
    auto download = std::make_shared<FirmwareBinDownload>(
        file.readAll(), app::featureTable().featureGranted(QStringLiteral("FTNNo_Dfu_Head_BinType1")));
    m_proDLFont->setValue(0);
    m_lblProgressInfo->setText(firmwareText(QStringLiteral("FormFirmware_Waiting")));
    startTransfer([download](const StopFlag &stop, const FirmwareObserver &observer) {
        return download->run(stop, observer);
    });
}

} // namespace lu::download
