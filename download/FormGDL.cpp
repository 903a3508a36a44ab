/*
 * A modal dialog that loads a firmware package file, lists each of its sections in a four-column
 * tree, and sends the package through a FirmwarePackageDownload that a FirmwareRunner runs on a
 * worker. The runner's progress, waiting and finished signals move the progress bar, set the label
 * and reset the Download button. While a transfer runs, the Download button becomes a stop
 * request. The Close button, the title bar's close, Escape and the destructor all go through
 * stopTransfer, which waits for the worker and closes the TSPL port. Captions and font are applied
 * again each time the dialog is shown.
 */
#include "download/FormGDL.h"
#include "app/CommonTexts.h"
#include "app/UiFont.h"
#include "comm/mdlPrinterLib.h"
#include "download/FirmwareFileDialog.h"
#include "download/FirmwarePackageDownload.h"
#include "download/FirmwareRunner.h"
#include "download/FirmwareTexts.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace lu::download {

namespace {
template <typename T>
T *make(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
} // namespace

// The runner is a child of the dialog and exists before any signal is connected to it.
TfrmGDL::TfrmGDL(QWidget *parent) : QDialog(parent), m_runner(new FirmwareRunner(this))
{
    setObjectName(QStringLiteral("TfrmGDL"));
    setModal(true);
    resize(560, 380);

    m_gpbSelectFile = make<QGroupBox>(this, "gpbSelectFile");
    m_lblFile = make<QLabel>(m_gpbSelectFile, "lblImagesList");
    m_txtFileName = make<QLineEdit>(m_gpbSelectFile, "txtFileName");
    // The browse button opens the file chooser through Button2Click.
    m_Button2 = make<QPushButton>(m_gpbSelectFile, "Button2");
    m_Button2->setText(QStringLiteral("..."));
    m_Button2->setFixedWidth(40);
    auto *fileRow = new QHBoxLayout(m_gpbSelectFile);
    fileRow->addWidget(m_lblFile);
    fileRow->addWidget(m_txtFileName, 1);
    fileRow->addWidget(m_Button2);

    m_lvDetails = make<QTreeWidget>(this, "lvDetails");
    m_lvDetails->setColumnCount(4);
    m_lvDetails->setRootIsDecorated(false);
    m_lvDetails->header()->setSectionResizeMode(QHeaderView::Stretch);

    m_proDLFont = make<QProgressBar>(this, "proDLFont");
    m_lblProgressInfo = make<QLabel>(this, "lblProgressInfo");
    // Bar and label stay hidden until a download starts, and are hidden again whenever a file is
    // loaded.
    m_proDLFont->hide();
    m_lblProgressInfo->hide();

    m_btnDownload = make<QPushButton>(this, "btnDownload");
    m_btnClose = make<QPushButton>(this, "btnClose");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnDownload);
    buttons->addWidget(m_btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_gpbSelectFile);
    layout->addWidget(m_lvDetails, 1);
    layout->addWidget(m_proDLFont);
    layout->addWidget(m_lblProgressInfo);
    layout->addLayout(buttons);

    connect(m_Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(m_btnDownload, &QPushButton::clicked, this, [this] { btnDownloadClick(); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    // maximum and done arrive as qint64 and are narrowed to the int the progress bar takes.
    connect(m_runner, &FirmwareRunner::progress, this, [this](qint64 done, qint64 maximum, const QString &label) {
        m_proDLFont->setMaximum(int(maximum));
        m_proDLFont->setValue(int(done));
        m_lblProgressInfo->setText(label);
    });
    connect(m_runner, &FirmwareRunner::waiting, this, [this](bool on) {
        // The final answer may take up to 101 s: the caption is Download again, but the button waits for it.
        if (on) {
            m_btnDownload->setText(firmwareText(QStringLiteral("FormDownloadFile_TSPL_btnDownload")));
            m_btnDownload->setEnabled(false);
            m_lblProgressInfo->setText(firmwareText(QStringLiteral("FormFirmware_Waiting")));
        }
    });
    // After a normal end or a stop request, transferFinished enables the button again, whether it
    // was disabled by waiting or by btnDownloadClick.
    connect(m_runner, &FirmwareRunner::finished, this, [this](const FirmwareOutcome &o) { transferFinished(o); });
}

// Destroying the dialog mid-transfer first waits for the worker and closes the port.
TfrmGDL::~TfrmGDL() { stopTransfer(); }

void TfrmGDL::showEvent(QShowEvent *event)
{
    // FormShow runs on every show, before the base class, so captions and font are current each
    // time the dialog appears.
    FormShow();
    QDialog::showEvent(event);
}

void TfrmGDL::FormShow()
{
    setWindowIcon(QIcon(platform::iconsFolder() + QStringLiteral("icon.ico")));
    InitLanguage();
    app::applyUiFont(this, app::readUiFont());
}

void TfrmGDL::InitLanguage()
{
    setWindowTitle(firmwareText(QStringLiteral("FormDownloadFile_TSPL_Cpation")));
    m_gpbSelectFile->setTitle(firmwareText(QStringLiteral("FormGDL_gpbSelectFile")));
    m_lblFile->setText(firmwareText(QStringLiteral("FormDownloadFile_TSPL_lblImagesList")));
    // While a transfer runs, the caption stays the one btnDownloadClick set at the start, so a
    // refresh does not bring back the idle caption.
    m_btnDownload->setText(firmwareText(isTransferring() ? QStringLiteral("FormDownloadFile_TSPL_btnDownload1")
                                                         : QStringLiteral("FormDownloadFile_TSPL_btnDownload")));
    m_btnClose->setText(firmwareText(QStringLiteral("_Close")));
    QStringList columns;
    // Header keys end in Col1 to Col4, matching the four columns set in the constructor.
    for (int i = 1; i <= 4; ++i)
        columns << firmwareText(QStringLiteral("FormGDL_lvDetails_Col%1").arg(i));
    m_lvDetails->setHeaderLabels(columns);
}

bool TfrmGDL::isTransferring() const { return m_runner->isRunning(); }

void TfrmGDL::Button2Click()
{
    // An empty path, as when the chooser is cancelled, leaves the current file and list untouched.
    const QString path = chooseFirmwareFile(this);
    if (!path.isEmpty())
        loadFile(path);
}

void TfrmGDL::loadFile(const QString &path)
{
    m_txtFileName->setText(path);
    // The path counts as loaded even when the package is invalid, so btnDownloadClick reads the
    // file again only when the edit holds a different path.
    m_package = FirmwarePackage::load(path);
    m_loadedPath = path;
    m_lvDetails->clear();
    // Every section gets its row (the list no longer keeps only the last one).
    for (const FirmwareSection &s : std::as_const(m_package.sections))
        m_lvDetails->addTopLevelItem(new QTreeWidgetItem(
            QStringList{s.name, QString::number(s.size), s.version, QString::number(s.type)}));
    m_proDLFont->hide();
    m_lblProgressInfo->hide();
    // An invalid package still gets its sections listed, and its problem is shown as a failure.
    if (!m_package.isValid())
        showFirmwareOutcome(FirmwareOutcome::failure(m_package.problem));
}

void TfrmGDL::btnDownloadClick()
{
    // While running, the same button only asks the worker to stop; transferFinished restores it.
    if (isTransferring()) {
        m_runner->requestStop();
        m_btnDownload->setEnabled(false); // until the transfer has stopped and closed the port
        return;
    }
    const QString path = m_txtFileName->text();
    // The path comes from the edit, so a typed path is accepted as well as a chosen one.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        showFirmwareOutcome(FirmwareOutcome::failure(firmwareText(QStringLiteral("_Err_FileNotExist"))));
        return;
    }
    if (path != m_loadedPath)
        loadFile(path); // a path typed into the edit is read now
    // The worker closure captures the shared_ptr, so the download stays alive for as long as the
    // run lasts.
    auto download = std::make_shared<FirmwarePackageDownload>(m_package);
    // begin runs here on the calling thread; if it fails, the outcome is shown and no worker is
    // started.
    const FirmwareOutcome started = download->begin();
    if (!started.succeeded()) {
        showFirmwareOutcome(started);
        return;
    }
    // The bar starts at 0 of packetTotal; later progress signals set both values.
    m_proDLFont->setMaximum(download->packetTotal());
    m_proDLFont->setValue(0);
    m_proDLFont->show();
    m_lblProgressInfo->show();
    m_btnDownload->setText(firmwareText(QStringLiteral("FormDownloadFile_TSPL_btnDownload1")));
    // run receives the stop flag and observer the runner passes in, and its outcome is what the
    // closure returns to the runner.
    m_runner->start([download](const StopFlag &stop, const FirmwareObserver &observer) {
        return download->run(stop, observer);
    });
}

void TfrmGDL::transferFinished(const FirmwareOutcome &outcome)
{
    // The download has closed the port, whatever the outcome.
    m_btnDownload->setText(firmwareText(QStringLiteral("FormDownloadFile_TSPL_btnDownload")));
    m_btnDownload->setEnabled(true);
    showFirmwareOutcome(outcome);
}

void TfrmGDL::stopTransfer()
{
    // Nothing is done when idle, so the close paths only stop a transfer that exists.
    if (!isTransferring())
        return;
    // stopAndWait blocks until the worker has returned, so the port is closed only after that.
    m_runner->stopAndWait();
    comm::PrinterLib::instance().ClosePort(comm::PortSet::TSPL);
    m_btnDownload->setText(firmwareText(QStringLiteral("FormDownloadFile_TSPL_btnDownload")));
    m_btnDownload->setEnabled(true);
}

void TfrmGDL::btnCloseClick()
{
    stopTransfer();
    // The port is closed here too, so Close also closes it when no transfer was running.
    comm::PrinterLib::instance().ClosePort(comm::PortSet::TSPL);
    close();
}

void TfrmGDL::closeEvent(QCloseEvent *event)
{
    // The title bar's close stops the transfer and closes the port, as Close does.
    stopTransfer();
    QDialog::closeEvent(event);
}

void TfrmGDL::reject()
{
    // QDialog::reject only hides the dialog without a closeEvent, so Escape gets the stop here.
    stopTransfer();
    QDialog::reject();
}

} // namespace lu::download
