/*
 * A modal dialog lets the user pick a firmware file and hands the file's bytes to a
 * FirmwareBinDownload, which a FirmwareRunner runs on a worker. The runner's progress, waiting and
 * finished signals drive the progress bar, the info label and the Download button. While the
 * runner runs, the Download button is a Stop button. The destructor, the Close button, the close
 * event and Escape all pass through stopTransfer, which waits for the worker before the TSPL port
 * is closed. Captions are looked up by key with firmwareText and set again on every show.
 */
#include "download/FormDFU_Sequoia.h"
#include "app/TFTNVar.h"
#include "app/UiFont.h"
#include "comm/mdlPrinterLib.h"
#include "download/FirmwareBinDownload.h"
#include "download/FirmwareFileDialog.h"
#include "download/FirmwareRunner.h"
#include "download/FirmwareTexts.h"
#include "platform/Paths.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace lu::download {

namespace {
// Creates a widget owned by parent, so Qt deletes it with the dialog, and gives it the object
// name.
template <typename T>
T *make(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
} // namespace

// The runner is a child of the dialog, so Qt deletes it after the destructor body has run and
// stopTransfer has waited for its worker.
TfrmDFU_Sequoia::TfrmDFU_Sequoia(QWidget *parent) : QDialog(parent), m_runner(new FirmwareRunner(this))
{
    setObjectName(QStringLiteral("frmDFU_Sequoia"));
    setModal(true);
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

    connect(m_Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(m_btnDownload, &QPushButton::clicked, this, [this] { btnDownloadClick(); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    // QProgressBar ignores a value outside its range, so the maximum is set before the value.
    connect(m_runner, &FirmwareRunner::progress, this, [this](qint64 done, qint64 maximum, const QString &label) {
        m_proDLFont->setMaximum(int(maximum));
        m_proDLFont->setValue(int(done));
        m_lblProgressInfo->setText(label);
    });
    connect(m_runner, &FirmwareRunner::waiting, this, [this](bool on) {
        // Only the start of a wait changes the label; its end leaves the last progress text in
        // place.
        if (on)
            m_lblProgressInfo->setText(firmwareText(QStringLiteral("FormFirmware_Waiting")));
    });
    connect(m_runner, &FirmwareRunner::finished, this, [this](const FirmwareOutcome &o) { transferFinished(o); });
}

// The worker must be stopped before the child runner is destroyed.
TfrmDFU_Sequoia::~TfrmDFU_Sequoia() { stopTransfer(); }

void TfrmDFU_Sequoia::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TfrmDFU_Sequoia::FormShow()
{
    // This runs on every show, so a language or font chosen while the dialog was hidden is picked
    // up here.
    setWindowIcon(QIcon(platform::iconsFolder() + QStringLiteral("icon.ico")));
    InitLanguage();
    app::applyUiFont(this, app::readUiFont());
}

void TfrmDFU_Sequoia::InitLanguage()
{
    setWindowTitle(firmwareText(QStringLiteral("FormDFU_Sequoia_Caption")));
    m_lblSelectFile->setText(firmwareText(QStringLiteral("FormDFU_Sequoia_lblSelectFile")));
    // The caption follows the runner, so showing the dialog again during a transfer keeps the Stop
    // caption.
    m_btnDownload->setText(firmwareText(isTransferring() ? QStringLiteral("FormDownloadFont_btnDownload1")
                                                         : QStringLiteral("FormDownloadFont_btnDownload")));
    m_btnClose->setText(firmwareText(QStringLiteral("_Close")));
}

bool TfrmDFU_Sequoia::isTransferring() const { return m_runner->isRunning(); }

void TfrmDFU_Sequoia::Button2Click()
{
    const QString path = chooseFirmwareFile(this);
    if (!path.isEmpty())
        m_txtFileName->setText(path);
}

void TfrmDFU_Sequoia::btnDownloadClick()
{
    // A second click during a transfer asks the worker to stop. transferFinished enables the
    // button again.
    if (isTransferring()) {
        m_runner->requestStop();
        m_btnDownload->setEnabled(false); // until the transfer has stopped and closed the port
        return;
    }
    const QString path = m_txtFileName->text();
    QFile file(path);
    // An empty path, a directory and an unreadable file all give the same file-not-found message.
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        showFirmwareOutcome(FirmwareOutcome::failure(firmwareText(QStringLiteral("_Err_FileNotExist"))));
        return;
    }
    // The whole image is read into memory. The lambda's copy of the shared pointer keeps the
    // download alive for as long as the worker needs it.
    auto download = std::make_shared<FirmwareBinDownload>(
        file.readAll(), app::featureTable().featureGranted(QStringLiteral("FTNNo_Dfu_Head_BinType1")));
    // The bar and label are reset before the first progress report arrives.
    m_proDLFont->setValue(0);
    m_lblProgressInfo->setText(firmwareText(QStringLiteral("FormFirmware_Waiting")));
    m_btnDownload->setText(firmwareText(QStringLiteral("FormDownloadFont_btnDownload1")));
    m_runner->start([download](const StopFlag &stop, const FirmwareObserver &observer) {
        return download->run(stop, observer);
    });
}

void TfrmDFU_Sequoia::transferFinished(const FirmwareOutcome &outcome)
{
    // The download has closed the port, whatever the outcome.
    m_btnDownload->setText(firmwareText(QStringLiteral("FormDownloadFont_btnDownload")));
    // This undoes the disabling done by a stop request in btnDownloadClick.
    m_btnDownload->setEnabled(true);
    showFirmwareOutcome(outcome);
}

void TfrmDFU_Sequoia::stopTransfer()
{
    // When idle this does nothing, so the callers may call it unconditionally.
    if (!isTransferring())
        return;
    // The port is closed only after the worker has returned. The button is restored here because
    // finished may not be handled before the dialog goes away.
    m_runner->stopAndWait();
    comm::PrinterLib::instance().ClosePort(comm::PortSet::TSPL);
    m_btnDownload->setText(firmwareText(QStringLiteral("FormDownloadFont_btnDownload")));
    m_btnDownload->setEnabled(true);
}

void TfrmDFU_Sequoia::btnCloseClick()
{
    stopTransfer();
    // The TSPL port is closed even when nothing ran, since stopTransfer returns early in that
    // case.
    comm::PrinterLib::instance().ClosePort(comm::PortSet::TSPL);
    close();
}

void TfrmDFU_Sequoia::closeEvent(QCloseEvent *event)
{
    stopTransfer();
    QDialog::closeEvent(event);
}

void TfrmDFU_Sequoia::reject()
{
    stopTransfer();
    QDialog::reject();
}

} // namespace lu::download
