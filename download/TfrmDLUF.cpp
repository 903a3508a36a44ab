/*
 * Builds the font library window at fixed positions, lets the user pick a file through a
 * replaceable chooser and starts a FontLibraryDownload with that path and the encoding shown in
 * the combo box. The download's progress signal drives the bar and label, and its finished signal
 * restores the button caption. m_download is a QPointer, so it turns null once the download
 * deletes itself, and transferRunning() then reports false. The download button starts a transfer
 * or cancels the running one; closing the window and its destructor cancel too.
 */
#include "download/TfrmDLUF.h"

#include "app/CommonTexts.h"
#include "app/UiFont.h"
#include "app/mdlConstLangVar.h"
#include "download/FontLibraryDownload.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>

namespace lu::download {

using app::CommonTexts;

namespace {

template <typename T> T *make(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

QString text(const char *key) { return app::language::text(QString::fromLatin1(key)); }

// A function-local static holds the chooser, so a replacement given to setFileChooser applies to
// every window opened afterwards; the default opens the open-file dialog with no filter.
TfrmDLUF::FileChooser &chooser()
{
    static TfrmDLUF::FileChooser c = [](QWidget *parent) { return QFileDialog::getOpenFileName(parent); };
    return c;
}

} // namespace

void TfrmDLUF::setFileChooser(FileChooser c) { chooser() = std::move(c); }

TfrmDLUF::TfrmDLUF(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDLUF"));
    setFixedSize(480, 190);

    m_lblSelectFile = make<QLabel>(this, "lblSelectFile", QRect(16, 18, 100, 22));
    m_txtFileName = make<QLineEdit>(this, "txtFileName", QRect(120, 16, 300, 24));
    m_Button2 = make<QPushButton>(this, "Button2", QRect(426, 15, 36, 26));
    m_Button2->setText(QStringLiteral("..."));
    m_lblLanguage = make<QLabel>(this, "lblLanguage", QRect(16, 54, 100, 22));
    m_cmbFontID = make<QComboBox>(this, "cmbFontID", QRect(120, 52, 140, 24));
    m_cmbFontID->addItems(FontLibraryDownload::encodings());
    m_proDLFont = make<QProgressBar>(this, "proDLFont", QRect(16, 92, 446, 20));
    m_proDLFont->setTextVisible(false);
    m_lblProgressInfo = make<QLabel>(this, "lblProgressInfo", QRect(16, 116, 446, 22));
    m_btnDownload = make<QPushButton>(this, "btnDownload", QRect(232, 148, 110, 28));
    m_btnClose = make<QPushButton>(this, "btnClose", QRect(352, 148, 110, 28));

    connect(m_Button2, &QPushButton::clicked, this, &TfrmDLUF::Button2Click);
    connect(m_btnDownload, &QPushButton::clicked, this, &TfrmDLUF::btnDownloadClick);
    connect(m_btnClose, &QPushButton::clicked, this, &TfrmDLUF::btnCloseClick);
}

TfrmDLUF::~TfrmDLUF() { stopTransfer(); }

// Only shows requested by the program rerun FormShow; a show that comes from the window system,
// such as a restore from minimised, leaves texts and the encoding as they are.
void TfrmDLUF::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TfrmDLUF::FormShow()
{
    setWindowIcon(QIcon(platform::iconsFolder() + QStringLiteral("icon.ico")));
    InitLanguage();
    app::applyUiFont(this, app::readUiFont());
    // The encoding is reset to the first entry only when no download runs, so reopening during a
    // transfer keeps the encoding in use.
    if (!transferRunning())
        m_cmbFontID->setCurrentIndex(0);
}

void TfrmDLUF::InitLanguage()
{
    setWindowTitle(text("FormDownloadFont_Caption"));
    m_lblSelectFile->setText(text("FormDownloadFont_lblSelectFile"));
    m_captionDownload = text("FormDownloadFont_btnDownload");
    m_captionCancel = text("FormDownloadFont_btnDownload1");
    // The caption follows the transfer state, so reloading texts during a download keeps the
    // cancel caption.
    m_btnDownload->setText(transferRunning() ? m_captionCancel : m_captionDownload);
    m_lblLanguage->setText(text("FormParaSet_Maple_lblLanguage"));
    m_btnClose->setText(CommonTexts::get(QStringLiteral("_Close")));
}

void TfrmDLUF::Button2Click()
{
    const QString path = chooser()(this);
    if (!path.isEmpty())
        chooseFile(path);
}

bool TfrmDLUF::chooseFile(const QString &path)
{
    // A refused size shows an error box and leaves the path field holding the previous choice.
    if (!FontLibraryDownload::sizeAllowed(QFileInfo(path).size())) {
        platform::MessageService::instance().error(CommonTexts::titleError(),
                                                   CommonTexts::get(QStringLiteral("_Err_FileToBig")));
        return false;
    }
    m_txtFileName->setText(path);
    return true;
}

bool TfrmDLUF::transferRunning() const { return m_download && m_download->running(); }

void TfrmDLUF::showProgress(int sent, int count)
{
    // The maximum is at least 1, so a count of 0 still gives a determinate bar.
    m_proDLFont->setMaximum(qMax(1, count));
    m_proDLFont->setValue(sent);
    QString label = text("FormDownloadFont_lblProgressInfo");
    // Each placeholder is replaced at its first occurrence only: with count 10 and sent 3, "{2} /
    // {1}" becomes "3 / 10".
    qsizetype at = label.indexOf(QLatin1String("{1}"));
    if (at >= 0)
        label.replace(at, 3, QString::number(count));
    at = label.indexOf(QLatin1String("{2}"));
    if (at >= 0)
        label.replace(at, 3, QString::number(sent));
    m_lblProgressInfo->setText(label);
    m_lblProgressInfo->adjustSize();
}

void TfrmDLUF::btnDownloadClick()
{
    if (transferRunning()) {
        // Cancelling only asks the download to stop, and the caption goes back at once rather than
        // waiting for finished.
        stopTransfer();
        m_btnDownload->setText(m_captionDownload);
        return;
    }
    const QString path = m_txtFileName->text();
    if (path.isEmpty())
        return;
    // The download lives on its own: it deletes itself once the packet on the wire is through, even when this
    // window is gone by then.
    auto *download = new FontLibraryDownload;
    // Both connections target this window, so Qt drops them if the window is destroyed before the
    // download ends.
    connect(download, &FontLibraryDownload::progress, this, &TfrmDLUF::showProgress);
    connect(download, &FontLibraryDownload::finished, this, [this](BlockTransfer::Outcome) {
        m_btnDownload->setText(m_captionDownload);
    });
    // A download that fails to start was never stored, so it is deleted here and m_download keeps
    // its previous value.
    if (!download->start(path, m_cmbFontID->currentText())) {
        delete download;
        return;
    }
    m_download = download;
    m_btnDownload->setText(m_captionCancel);
}

void TfrmDLUF::stopTransfer()
{
    if (m_download)
        m_download->cancel();
}

void TfrmDLUF::btnCloseClick()
{
    stopTransfer();
    QDialog::reject();
}

void TfrmDLUF::reject()
{
    stopTransfer();
    QDialog::reject();
}

} // namespace lu::download
