/*
 * The file download window sends a picture to the printer, lists the stored pictures, and prints
 * or deletes them. A chosen file is checked, then previewed as its 1-bit conversion at the
 * selected magnification and dither. The Download button starts PictureDownload, and the same
 * button, captioned as Cancel, cancels it through the shared TransferState. PictureDownload
 * reports back through sinks: progress, listing, space, success and finish. setBusy keeps
 * m_running, which decides the button caption on a language refresh and whether closing must first
 * cancel and wait. The list buttons open the held port, talk through the PictureStorage functions
 * and close it again.
 */
#include "download/FormDLFile.h"

#include "app/CommonTexts.h"
#include "app/UiFont.h"
#include "app/mdlConstLangVar.h"
#include "comm/mdlDevBasePrt.h"
#include "comm/mdlPrinterLib.h"
#include "download/PictureDownload.h"
#include "download/PicturePreview.h"
#include "platform/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace lu::download {

using app::CommonTexts;
using comm::PrinterLib;

namespace {

QString text(const QString &key) { return app::language::text(key); }
platform::MessageService &msg() { return platform::MessageService::instance(); }

// This is a function-local static shared by every window. By default it opens QFileDialog, and
// setFileChooser replaces it.
TfrmDLFile::FileChooser &chooser()
{
    static TfrmDLFile::FileChooser c = [](QWidget *parent, const QString &filter) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    };
    return c;
}

// The chosen picture in a form Qt can show: black dots on white.
QImage toImage(const MonoBitmap &bmp)
{
    // Colour index 0 is white and 1 is black, so every set bit shows as a black dot. Each scan
    // line is padded to 32 bits, and only its first rowBytes bytes are filled.
    QImage img(bmp.width, bmp.height, QImage::Format_Mono);
    img.setColor(0, qRgb(255, 255, 255));
    img.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < bmp.height; ++y)
        std::memcpy(img.scanLine(y), bmp.bits.constData() + qsizetype(y) * bmp.rowBytes(), size_t(bmp.rowBytes()));
    return img;
}

} // namespace

void TfrmDLFile::setFileChooser(FileChooser c)
{
    // Passing an empty chooser puts the default file dialog back.
    chooser() = c ? std::move(c) : FileChooser([](QWidget *parent, const QString &filter) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    });
}

TfrmDLFile::TfrmDLFile(QWidget *parent) : TfrmDLFile(parent, false) {}

// The juniper flag is fixed here. It decides the object name and whether the print position row is
// built.
TfrmDLFile::TfrmDLFile(QWidget *parent, bool juniper) : QDialog(parent), m_juniper(juniper)
{
    buildLayout();
    m_cmbImageTimes->addItems(magnificationTexts());
    connect(m_Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    connect(m_btnDLFile, &QPushButton::clicked, this, [this] { btnDLFileClick(); });
    // The four list buttons share one handler, which tells them apart by pointer.
    for (QPushButton *b : {m_btnGetAllImage, m_btnPrintImage, m_btnDelCurImage, m_btnDelAllImage})
        connect(b, &QPushButton::clicked, this, [this, b] { DoActive_Bitmap(b); });
    // A change of magnification or dither converts the chosen file again for the preview.
    connect(m_cmbImageTimes, &QComboBox::currentIndexChanged, this, [this] { updatePreview(); });
    connect(m_chkDither, &QCheckBox::toggled, this, [this] { updatePreview(); });
    showProgress(false);
}

TfrmDLFile::~TfrmDLFile() = default;

void TfrmDLFile::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TfrmDLFile::FormShow()
{
    LanguageIni();
    app::applyUiFont(this, app::readUiFont());
    // Index 1 maps to Storage::E in selectedStorage, and the combo is disabled, so every show
    // works on E. The resolution is read only when the space query succeeded. A non-numeric answer
    // gives 0, which the preview treats as unknown.
    m_ComboBox1->setCurrentIndex(1);
    // The resolution is read here too, for the preview's millimetres; the download reads it again.
    if (GetSpace())
        m_dpi = comm::GetVal(QStringLiteral("dpi")).trimmed().toInt();
    m_cmbImageTimes->setCurrentIndex(0);
    m_cmbPPL->setCurrentIndex(0);
    m_cmbFileType->setCurrentIndex(0);
}

void TfrmDLFile::LanguageIni()
{
    const QString f = QStringLiteral("FormDLFile_");
    setWindowTitle(text(f + QStringLiteral("Caption")));
    m_gpbDLFiles->setTitle(text(f + QStringLiteral("gpbDLFiles")));
    for (QLabel *l : std::as_const(m_labels))
        l->setText(text(f + l->objectName()));
    for (QPushButton *b : std::as_const(m_buttons))
        b->setText(text(f + b->objectName()));
    // On the first call the combo is empty and its index is -1. qMax turns that into 0, so the
    // rebuilt list selects its first entry.
    const int storage = qMax(0, m_ComboBox1->currentIndex());
    m_ComboBox1->clear();
    m_ComboBox1->addItems({text(f + QStringLiteral("cmbLakeBoart1")), text(f + QStringLiteral("cmbLakeBoart2"))});
    m_ComboBox1->setCurrentIndex(storage);
    const QStringList types{text(f + QStringLiteral("cmbFileType_1")), text(f + QStringLiteral("cmbFileType_2")),
                            text(f + QStringLiteral("cmbFileType_3"))};
    m_cmbFileType->clear();
    m_cmbFileType->addItems(types);
    // The three group titles reuse the file type texts, in the same order.
    m_gpbImages->setTitle(types[0]);
    m_gpbTemplates->setTitle(types[1]);
    m_gpbAutoTemplates->setTitle(types[2]);
    m_lvFonts->setHeaderLabels(
        {text(QStringLiteral("FormDLF_lvFontsItem0")), text(f + QStringLiteral("lvImagesItem1"))});
    m_ListView1->setHeaderLabels(
        {text(QStringLiteral("FormDLF_lvFontsItem0")), text(f + QStringLiteral("lvModulItem1"))});
    m_lblProgressInfo_F->setText(text(QStringLiteral("FormDLF_ProgressInfo")));
    m_chkDither->setText(text(f + QStringLiteral("chkDither")));
    m_gpbPreview->setTitle(text(f + QStringLiteral("gpbPreview")));
    m_msgDL = text(QStringLiteral("msgDL"));
    m_msgCC = text(QStringLiteral("msgCC"));
    m_totalText = text(QStringLiteral("FormDLF_DLI2"));
    m_spaceText = text(QStringLiteral("FormDLF_SpaceInfo"));
    m_previewSizeText = text(f + QStringLiteral("PreviewSize"));
    // The caption follows m_running, so a refresh during a transfer keeps the Cancel text.
    m_btnDLFile->setText(m_running ? m_msgCC : m_msgDL);
}

// Index 0 is R; any other index, including -1, is E.
Storage TfrmDLFile::selectedStorage() const { return m_ComboBox1->currentIndex() == 0 ? Storage::R : Storage::E; }

bool TfrmDLFile::GetSpace()
{
    StorageSpace space;
    // On failure the space label keeps whatever it last showed.
    if (!querySpace(selectedStorage(), &space))
        return false;
    showSpace(space);
    return true;
}

void TfrmDLFile::showSpace(const StorageSpace &space)
{
    m_lblSpace_File->setText(spaceText(m_spaceText, space));
    m_lblSpace_File->setVisible(true);
}

void TfrmDLFile::Button7Click()
{
    // Extensions without regard to case: cameras write .JPG.
    const QString path =
        chooser()(this, QStringLiteral("(*.bmp *.jpg *.jpeg *.gif *.png *.BMP *.JPG *.JPEG *.GIF *.PNG)"));
    if (path.isEmpty())
        return;
    const QString name = QFileInfo(path).fileName();
    // A rejected name leaves the previous choice and its preview untouched.
    const QString problem = fileNameProblem(name);
    if (!problem.isEmpty()) {
        msg().error(CommonTexts::titleError(), problem);
        return;
    }
    // Only the bare file name goes into the shared TransferState; the full path stays in m_path.
    TransferState::instance().chosenFileName = name;
    m_path = path;
    m_txtFilePath->setText(QFileInfo(path).absoluteFilePath());
    m_storageKind = QStringLiteral("\"bitmaps\"");
    updatePreview();
}

void TfrmDLFile::updatePreview()
{
    // There is nothing to preview until a file has been chosen.
    if (m_path.isEmpty())
        return;
    const ConvertedPicture pic =
        convertPicture(m_path, m_cmbImageTimes->currentText().toDouble(), m_chkDither->isChecked());
    if (!pic.ok()) {
        m_lblPreview->setPixmap(QPixmap());
        m_lblPreviewSize->setText(conversionMessage(pic));
        return;
    }
    QPixmap pix = QPixmap::fromImage(toImage(pic.bitmap));
    // There is a 4-dot margin on each side, and the picture is only ever scaled down. For example,
    // an 800×100 picture in a 320×160 label (room 312×152) is scaled to 312×39, while a 200×80
    // picture is shown 1:1.
    const QSize room = m_lblPreview->size() - QSize(8, 8);
    if (pix.width() > room.width() || pix.height() > room.height())
        pix = pix.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_lblPreview->setPixmap(pix);
    // The text's placeholders are filled in this order: width and height in dots, both sizes in
    // millimetres with one decimal, and the dpi. 203 dpi is used while the resolution is unknown.
    const int dpi = m_dpi > 0 ? m_dpi : 203;
    m_lblPreviewSize->setText(QString(m_previewSizeText)
                                  .arg(pic.bitmap.width)
                                  .arg(pic.bitmap.height)
                                  .arg(dotsToMm(pic.bitmap.width, dpi), 0, 'f', 1)
                                  .arg(dotsToMm(pic.bitmap.height, dpi), 0, 'f', 1)
                                  .arg(dpi));
}

void TfrmDLFile::btnDLFileClick()
{
    // The caption decides the action. It equals m_msgCC during a transfer and also after a failed
    // one.
    if (m_btnDLFile->text() == m_msgCC) {
        // Cancel: the transfer worker stops before its next packet and closes the port.
        TransferState::instance().cancel();
        m_btnDLFile->setText(m_msgDL);
        showProgress(false);
        return;
    }
    // Both the shown path and the stored path are checked, so a file deleted since it was chosen
    // is caught.
    if (m_txtFilePath->text().isEmpty() || !QFileInfo(m_path).isFile()) {
        msg().error(CommonTexts::titleError(), CommonTexts::get(QStringLiteral("_Err_FileNotExist")));
        return;
    }
    startDownload();
}

void TfrmDLFile::startDownload()
{
    PictureDownloadRequest request;
    request.path = m_path;
    request.factor = m_cmbImageTimes->currentText().toDouble();
    request.dither = m_chkDither->isChecked();
    request.storage = selectedStorage();
    // The Cancel caption is set before preparing and put back if the preparation fails.
    m_btnDLFile->setText(m_msgCC);
    const PreparedDownload prepared = PictureDownload::prepare(request);
    if (!prepared.ok) {
        m_btnDLFile->setText(m_msgDL);
        return;
    }
    // The resolution read during preparation replaces the one read at show.
    m_dpi = prepared.dpi;
    TransferState &state = TransferState::instance();
    m_ProgressBar2->setMaximum(prepared.blockCount);
    m_ProgressBar2->setValue(0);
    m_Label1->setText(QStringLiteral("0"));
    QString total = m_totalText;
    // Only the first "{1}" is replaced. For example, 40 blocks with a progressUnit of 1024 show
    // 40960.
    const qsizetype at = total.indexOf(QLatin1String("{1}"));
    if (at >= 0)
        total.replace(at, 3, QString::number(prepared.blockCount * state.progressUnit));
    m_Label2->setText(total);
    showProgress(true);

    PictureDownloadSinks sinks;
    // The sent count is in blocks, the same unit as the bar's maximum set above.
    sinks.progress = [this](int sent) {
        m_ProgressBar2->setValue(sent);
        m_Label1->setText(QString::number(sent));
    };
    sinks.listed = [this](const QList<StoredPicture> &rows) { fillList(rows); };
    sinks.space = [this](const StorageSpace &space) { showSpace(space); };
    // Success restores the Download caption. finished clears busy whatever the outcome.
    sinks.succeeded = [this] { m_btnDLFile->setText(m_msgDL); };
    // A failure leaves the Cancel caption: the next click restores the button and hides the progress.
    sinks.finished = [this](BlockTransfer::Outcome) { setBusy(false); };
    // The controls are disabled before the transfer starts, so no click reaches the port ahead of
    // it.
    setBusy(true);
    PictureDownload::start(this, request.storage, sinks);
}

void TfrmDLFile::setBusy(bool busy)
{
    // The Download button is left out of the list below because it stays usable as Cancel.
    m_running = busy;
    // The port belongs to the transfer while it runs: what else would talk to the printer waits.
    for (QWidget *w : std::initializer_list<QWidget *>{m_Button7, m_cmbImageTimes, m_chkDither, m_btnGetAllImage,
                                                       m_btnPrintImage, m_btnDelCurImage, m_btnDelAllImage})
        w->setEnabled(!busy);
}

void TfrmDLFile::showProgress(bool visible)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_ProgressBar2, m_lblProgressInfo_F, m_Label1, m_Label2})
        w->setVisible(visible);
}

void TfrmDLFile::fillList(const QList<StoredPicture> &rows)
{
    // The first column holds the storage's display text from ComboBox1. DoActive_Bitmap compares
    // against that text to find the storage again.
    m_lvFonts->clear();
    for (const StoredPicture &r : rows)
        new QTreeWidgetItem(m_lvFonts, {m_ComboBox1->itemText(r.storage == Storage::R ? 0 : 1), r.name});
}

void TfrmDLFile::DoActive_Bitmap(QPushButton *button)
{
    PrinterLib &ports = PrinterLib::instance();
    // When the held port cannot be opened, no button does anything.
    if (!ports.OpenHeldPort())
        return;
    if (button == m_btnGetAllImage) {
        const QString answer = readPictureListing();
        // An empty answer leaves the list as it was and the port held; closing the window releases it.
        if (!answer.isEmpty()) {
            fillList(parseListing(answer));
            ports.CloseHeldPort();
        }
        return;
    }
    // A first column equal to item 0's text means R; anything else means E.
    auto storedNameOf = [this](QTreeWidgetItem *item) {
        const Storage s = item->text(0) == m_ComboBox1->itemText(0) ? Storage::R : Storage::E;
        return storedName(s, item->text(1));
    };
    if (button == m_btnDelAllImage) {
        // The list is cleared whatever each delete returned.
        for (int i = 0; i < m_lvFonts->topLevelItemCount(); ++i)
            deletePicture(storedNameOf(m_lvFonts->topLevelItem(i)));
        m_lvFonts->clear();
        ports.CloseHeldPort();
        return;
    }
    QTreeWidgetItem *item = m_lvFonts->currentItem();
    // The port is closed before the message box, so it is not held while the box waits.
    if (!item || !item->isSelected()) {
        ports.CloseHeldPort();
        msg().information(CommonTexts::titleWarn(), text(QStringLiteral("msgsi")));
        return;
    }
    if (button == m_btnPrintImage) {
        // Only the juniper window has the position field. Otherwise an empty position is passed.
        printPicture(storedNameOf(item), m_juniper,
                     m_edtPrintImagePosition ? m_edtPrintImagePosition->text() : QString());
    } else {
        deletePicture(storedNameOf(item));
        // Deleting the item also removes it from the tree.
        delete item;
    }
    ports.CloseHeldPort();
}

bool TfrmDLFile::mayClose()
{
    if (m_running) {
        if (!msg().question(CommonTexts::titleWarn(), text(QStringLiteral("FormDLFile_CloseAsk"))))
            return false;
        // The transfer worker stops before its next packet and closes the port itself. The window waits for that
        // (painting on), so nothing opened after it can meet the workers on the port.
        TransferState::instance().cancel();
        // The wait polls busy every 20 ms, and the single shot ends it after 10 s in any case.
        // Closing then goes ahead whether or not the workers have finished.
        QEventLoop loop;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &loop, [&loop] {
            if (!TransferState::instance().busy())
                loop.quit();
        });
        poll.start(20);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        return true;
    }
    // A listing with an empty answer left the port held open; the space query at show left it open.
    PrinterLib &ports = PrinterLib::instance();
    // With no transfer running, both the held port and the TSPL port are released.
    ports.CloseHeldPort();
    ports.ClosePort(comm::PortSet::TSPL);
    return true;
}

// Closing the window (its close button or Escape) comes here.
void TfrmDLFile::reject()
{
    // When the user declines, the window stays open.
    if (mayClose())
        QDialog::reject();
}

} // namespace lu::download
