/*
 * A fixed-layout dialog for fonts in the printer: it picks a .ttf or .prtf file, downloads it to a
 * storage, lists and deletes stored fonts, shows a storage's space and prints a test line in a
 * chosen font. Showing the window opens the held port, fills the list and the space line, then
 * closes the port. The download button switches between start and cancel: FontDownload::prepare
 * runs synchronously, then FontDownload::start runs the workers, whose sinks update the progress
 * labels, list and space here. m_running marks a transfer in flight; delete and test refuse while
 * it is set, and closing asks before cancelling.
 */
#include "download/TfrmDLF.h"

#include "app/CommonTexts.h"
#include "app/UiFont.h"
#include "app/mdlConstLangVar.h"
#include "app/mdlGlobal.h"
#include "comm/mdlPrinterLib.h"
#include "download/FontDownload.h"
#include "platform/MessageService.h"
#include "platform/SystemLanguage.h"
#include "settings/PaperWidth.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>

namespace lu::download {

using app::CommonTexts;
using comm::PrinterLib;

namespace {

template <typename T> T *make(QWidget *parent, const char *name, const QRect &geometry)
{
    // The parent owns the widget; geometry is absolute because the window has a fixed size.
    auto *w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

QString text(const char *key) { return app::language::text(QString::fromLatin1(key)); }
platform::MessageService &msg() { return platform::MessageService::instance(); }

// Labels size themselves to their text; the sent amount ends where the total begins.
constexpr int kSentRight = 424;
// With alignRight the label moves so its right edge stays at 424; a 30-pixel-wide label lands at x
// 394, just before Label2 at 428.
void setAutoText(QLabel *label, const QString &t, bool alignRight = false)
{
    label->setText(t);
    label->adjustSize();
    if (alignRight)
        label->move(kSentRight - label->width(), label->y());
}

TfrmDLF::FileChooser &chooser()
{
    // One static chooser serves every window, so setFileChooser replaces the file dialog for all
    // of them.
    static TfrmDLF::FileChooser c = [](QWidget *parent, const QString &filter) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    };
    return c;
}

} // namespace

void TfrmDLF::setFileChooser(FileChooser c) { chooser() = std::move(c); }

TfrmDLF::TfrmDLF(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDLF"));
    setFixedSize(560, 560);

    m_lblSelectFont = make<QLabel>(this, "lblSelectFont", QRect(16, 16, 110, 22));
    m_txtFilePath_F = make<QLineEdit>(this, "txtFilePath_F", QRect(130, 16, 340, 24));
    m_txtFilePath_F->setReadOnly(true);
    // Only the chooser fills the path; the user cannot type one.
    m_txtFilePath_F->setEnabled(false);
    m_Button2 = make<QPushButton>(this, "Button2", QRect(476, 15, 32, 26));
    m_Button2->setText(QStringLiteral("..."));

    m_lblCarPosi = make<QLabel>(this, "lblCarPosi", QRect(16, 50, 110, 22));
    m_cmbFontID = make<QComboBox>(this, "cmbFontID", QRect(130, 48, 160, 24));
    m_cmbFontID->setEnabled(false);
    m_btnDLFont = make<QPushButton>(this, "btnDLFont", QRect(388, 46, 120, 28));

    m_lblProgressInfo_F = make<QLabel>(this, "lblProgressInfo_F", QRect(16, 84, 110, 22));
    m_proDLFont = make<QProgressBar>(this, "proDLFont", QRect(130, 84, 240, 20));
    m_proDLFont->setTextVisible(false);
    m_Label1 = make<QLabel>(this, "Label1", QRect(374, 84, 50, 22));
    m_Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_Label2 = make<QLabel>(this, "Label2", QRect(428, 84, 120, 22));
    m_lblSpace_Font = make<QLabel>(this, "lblSpace_Font", QRect(16, 112, 530, 22));

    m_lvFonts = make<QTreeWidget>(this, "lvFonts", QRect(16, 140, 400, 220));
    m_lvFonts->setColumnCount(2);
    m_lvFonts->setRootIsDecorated(false);
    m_lvFonts->setColumnWidth(0, 130);
    m_btnDeleteCurFont = make<QPushButton>(this, "btnDeleteCurFont", QRect(424, 140, 124, 28));
    m_btnDeleteAllFont = make<QPushButton>(this, "btnDeleteAllFont", QRect(424, 176, 124, 28));

    m_lblTestTextF = make<QLabel>(this, "lblTestTextF", QRect(16, 372, 110, 22));
    m_rtTestText = make<QLineEdit>(this, "rtTestText", QRect(130, 370, 286, 24));
    m_rtTestText->setMaxLength(255);
    m_btnTestFont = make<QPushButton>(this, "btnTestFont", QRect(424, 368, 124, 28));
    m_btnTestFont->setEnabled(false);

    m_lblPrintableWidth = make<QLabel>(this, "lblPrintableWidth", QRect(16, 406, 110, 22));
    m_txtPrintableWidth = make<QLineEdit>(this, "txtPrintableWidth", QRect(130, 404, 60, 24));
    m_lblWidthRange = make<QLabel>(this, "lblWidthRange", QRect(196, 406, 100, 22));
    m_lblPrintableHeigh = make<QLabel>(this, "lblPrintableHeigh", QRect(16, 438, 110, 22));
    m_txtPrintableHeigh = make<QLineEdit>(this, "txtPrintableHeigh", QRect(130, 436, 60, 24));
    m_lblHeightRange = make<QLabel>(this, "lblHeightRange", QRect(196, 438, 100, 22));
    for (QLineEdit *f : {m_txtPrintableWidth, m_txtPrintableHeigh}) {
        // Both size fields start at 30 mm; the event filter limits the keys, and finishing an edit
        // clamps the value.
        f->setText(QStringLiteral("30"));
        f->installEventFilter(this);
        connect(f, &QLineEdit::editingFinished, this, [this, f] { CheckValue(f); });
    }

    m_gpbLanguage = make<QGroupBox>(this, "gpbLanguage", QRect(16, 472, 400, 70));
    m_cbxLanguage = make<QCheckBox>(m_gpbLanguage, "cbxLanguage", QRect(1, 0, 18, 20));
    m_lblInternationalCharacter = make<QLabel>(m_gpbLanguage, "lblInternationalCharacter", QRect(12, 32, 150, 22));
    m_cmbInternationalCharacter = make<QComboBox>(m_gpbLanguage, "cmbInternationalCharacter", QRect(170, 30, 160, 24));
    m_cmbInternationalCharacter->setEnabled(false);

    // The progress widgets stay hidden until a download starts, and the space line until a space
    // answer comes.
    showProgress(false);
    m_lblSpace_Font->hide();

    connect(m_Button2, &QPushButton::clicked, this, &TfrmDLF::Button2Click);
    connect(m_btnDLFont, &QPushButton::clicked, this, &TfrmDLF::btnDLFontClick);
    connect(m_btnDeleteCurFont, &QPushButton::clicked, this, [this] { btnDeleteCurFontClick(false); });
    connect(m_btnDeleteAllFont, &QPushButton::clicked, this, [this] { btnDeleteCurFontClick(true); });
    connect(m_btnTestFont, &QPushButton::clicked, this, &TfrmDLF::btnTestFontClick);
    connect(m_lvFonts, &QTreeWidget::itemClicked, this, [this] { lvFontsClick(); });
    connect(m_cbxLanguage, &QCheckBox::clicked, this, &TfrmDLF::cbxLanguageClick);
    // cmbFontIDChange: the space of the chosen storage (the selector is shown disabled).
    connect(m_cmbFontID, &QComboBox::activated, this, [this] { GetSpace(); });
}

void TfrmDLF::showEvent(QShowEvent *event)
{
    // Only shows the program asks for run FormShow, so a restore by the window system does not
    // query the printer again.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TfrmDLF::FormShow()
{
    LanguageIni();
    app::applyUiFont(this, app::readUiFont());
    PrinterLib &ports = PrinterLib::instance();
    // If the port does not open, the list and space line stay empty.
    if (!ports.OpenHeldPort())
        return;
    GetAllFonts();
    // Storage E is selected before the space is read.
    m_cmbFontID->setCurrentIndex(1);
    GetSpace();
    // querySpace leaves the port open, so it is closed here.
    ports.CloseHeldPort();
}

void TfrmDLF::LanguageIni()
{
    setWindowTitle(text("FormDLF_Caption"));
    m_lblCarPosi->setText(text("FormDLFile_lblCarPosi"));
    const int selected = m_cmbFontID->currentIndex();
    m_cmbFontID->clear();
    m_cmbFontID->addItems({text("FormDLFile_cmbLakeBoart1"), text("FormDLFile_cmbLakeBoart2")});
    // The selection survives refilling the selector; on the first fill (index -1) E is chosen.
    m_cmbFontID->setCurrentIndex(selected < 0 ? 1 : selected);
    m_lblSelectFont->setText(text("FormDLF_lblSelectFont"));
    m_lvFonts->setHeaderLabels({text("FormDLF_lvFontsItem0"), text("FormDLF_lvFontsItem1")});
    m_lblTestTextF->setText(text("FormDLF_lblTestTextF"));
    m_btnDeleteCurFont->setText(text("FormDLF_btnDeleteCurFont"));
    m_btnDeleteAllFont->setText(text("FormDLF_btnDeleteAllFont"));
    m_btnTestFont->setText(text("FormDLF_btnTestFont"));
    m_lblProgressInfo_F->setText(text("FormDLF_ProgressInfo"));
    m_msgDL = text("msgDL");
    m_msgCC = text("msgCC");
    if (!m_running)
        m_btnDLFont->setText(m_msgDL);
    m_lblPrintableWidth->setText(text("FormPrintTextLabel_lblPrintableWidth"));
    m_lblPrintableHeigh->setText(text("FormPrintTextLabel_lblPrintableHeight"));
    // The "*" becomes the paper width text, so a width of "104" shows "(10-104)mm".
    m_lblWidthRange->setText(QStringLiteral("(10-*)mm").replace(u'*', settings::PaperWidthText()));
    m_lblHeightRange->setText(QStringLiteral("(10-210)mm"));
    m_gpbLanguage->setTitle(QStringLiteral("     ") + text("FormDLF_gpbLanguage"));
    m_lblInternationalCharacter->setText(text("FormDLF_lblInternationalCharacter"));

    // What the printer's command language allows.
    const int protocol = PrinterLib::instance().ProtocolType;
    const bool sizes = fontSizeFieldsVisible(protocol);
    for (QWidget *w : std::initializer_list<QWidget *>{m_lblPrintableWidth, m_txtPrintableWidth, m_lblWidthRange,
                                                       m_lblPrintableHeigh, m_txtPrintableHeigh, m_lblHeightRange})
        w->setVisible(sizes);
    m_rtTestText->setEnabled(fontTestAllowed(protocol));
    // The test button also needs a selected row.
    m_btnTestFont->setEnabled(fontTestAllowed(protocol) && m_lvFonts->currentItem());
    m_cmbInternationalCharacter->clear();
    for (const FontEncoding &e : fontEncodings())
        m_cmbInternationalCharacter->addItem(e.text);
    // No encoding is selected until the checkbox is clicked.
    m_cmbInternationalCharacter->setCurrentIndex(-1);
}

// Index 0 is R; any other index, including -1, is E.
Storage TfrmDLF::selectedStorage() const { return m_cmbFontID->currentIndex() == 0 ? Storage::R : Storage::E; }

QString TfrmDLF::storageText(Storage storage) const { return m_cmbFontID->itemText(storage == Storage::R ? 0 : 1); }

void TfrmDLF::fillList(const QList<StoredFont> &rows)
{
    m_lvFonts->clear();
    for (const StoredFont &r : rows)
        new QTreeWidgetItem(m_lvFonts, {storageText(r.storage), r.name});
}

bool TfrmDLF::GetAllFonts()
{
    const QString answer = readFontListing();
    // An empty answer leaves the list as it was.
    if (answer.isEmpty())
        return false;
    fillList(parseListing(answer));
    return true;
}

void TfrmDLF::showSpace(const StorageSpace &space)
{
    setAutoText(m_lblSpace_Font, spaceText(text("FormDLF_SpaceInfo"), space));
    m_lblSpace_Font->show();
}

bool TfrmDLF::GetSpace()
{
    StorageSpace space;
    // The port may be opened here and is left open.
    if (!querySpace(selectedStorage(), &space))
        return false;
    showSpace(space);
    return true;
}

void TfrmDLF::showProgress(bool visible)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_proDLFont, m_lblProgressInfo_F, m_Label1, m_Label2})
        w->setVisible(visible);
}

void TfrmDLF::Button2Click()
{
    const QString path = chooser()(this, QStringLiteral("*.ttf,*.prtf (*.ttf *.prtf)"));
    if (!path.isEmpty())
        chooseFile(path);
}

bool TfrmDLF::chooseFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const QString problem = fileNameProblem(name);
    // A refused name leaves the path field and the chosen name unchanged.
    if (!problem.isEmpty()) {
        msg().error(CommonTexts::titleError(), problem);
        return false;
    }
    TransferState::instance().chosenFileName = name;
    m_txtFilePath_F->setText(path);
    return true;
}

// The caption itself records whether a transfer is running.
bool TfrmDLF::busyCaption() const { return m_btnDLFont->text() == m_msgCC; }

void TfrmDLF::btnDLFontClick()
{
    if (busyCaption()) {
        // Only the flag is set; the workers end later, and the finished sink clears m_running.
        TransferState::instance().cancel();
        m_btnDLFont->setText(m_msgDL);
        return;
    }
    const QString path = m_txtFilePath_F->text();
    if (path.isEmpty())
        return;
    // Set before prepare, which blocks until the announcement is answered or stopped.
    m_btnDLFont->setText(m_msgCC);
    FontDownloadRequest request;
    request.path = path;
    request.storage = selectedStorage();
    const PreparedFontDownload prepared = FontDownload::prepare(request);
    if (!prepared.ok) {
        // The stop has shown its box and closed the port: the button is idle again.
        m_btnDLFont->setText(m_msgDL);
        return;
    }
    TransferState &state = TransferState::instance();
    m_proDLFont->setMaximum(prepared.blockCount);
    m_proDLFont->setValue(0);
    setAutoText(m_Label1, QStringLiteral("0"), true);
    QString total = text("FormDLF_DLI2");
    const qsizetype at = total.indexOf(QLatin1String("{1}"));
    if (at >= 0)
        total.replace(at, 3, QString::number(prepared.blockCount * state.progressUnit));
    setAutoText(m_Label2, total);
    showProgress(true);

    FontDownloadSinks sinks;
    sinks.progress = [this](int sent) {
        m_proDLFont->setValue(sent);
        setAutoText(m_Label1, QString::number(sent), true);
    };
    sinks.listed = [this](const QList<StoredFont> &rows) { fillList(rows); };
    sinks.space = [this](const StorageSpace &space) { showSpace(space); };
    sinks.completed = [this] { m_btnDLFont->setText(m_msgDL); };
    sinks.finished = [this](BlockTransfer::Outcome) { m_running = false; };
    // Set before the workers start, so the delete and test buttons refuse from the first packet.
    m_running = true;
    FontDownload::start(this, request.storage, sinks);
}

bool TfrmDLF::refuseWhileTransferring()
{
    // The transfer holds the port until its workers end: commands in between would land among its packets.
    if (!m_running)
        return false;
    msg().error(CommonTexts::titleError(), text("FormDLFile_Busy"));
    return true;
}

void TfrmDLF::btnDeleteCurFontClick(bool all)
{
    if (refuseWhileTransferring())
        return;
    PrinterLib &ports = PrinterLib::instance();
    // Delete opens the port itself and closes it at the end, even when no row is selected.
    if (!ports.OpenHeldPort())
        return;
    auto stored = [this](QTreeWidgetItem *row) {
        // The storage is read back from the row's first column by comparing it with the selector's
        // first entry text.
        return storedName(row->text(0) == m_cmbFontID->itemText(0) ? Storage::R : Storage::E, row->text(1));
    };
    if (all) {
        for (int i = 0; i < m_lvFonts->topLevelItemCount(); ++i)
            deleteFont(stored(m_lvFonts->topLevelItem(i)));
        m_lvFonts->clear();
        // The space is read again after deleting so the line shows the new amounts.
        GetSpace();
    } else if (QTreeWidgetItem *row = m_lvFonts->currentItem()) {
        deleteFont(stored(row));
        delete row;
        GetSpace();
    }
    ports.CloseHeldPort();
}

void TfrmDLF::btnTestFontClick()
{
    QTreeWidgetItem *row = m_lvFonts->currentItem();
    if (!row || refuseWhileTransferring())
        return;
    PrinterLib &ports = PrinterLib::instance();
    FontTestRequest request;
    // Without a job form for this model and protocol nothing is sent and the port stays closed.
    if (!fontJobFormFor(app::state().baseModelName, ports.ProtocolType, &request.form))
        return;
    if (!ports.OpenHeldPort())
        return;
    request.fontName = row->text(1);
    request.storage = row->text(0) == m_cmbFontID->itemText(0) ? Storage::R : Storage::E;
    request.text = m_rtTestText->text();
    // A field that is not a number gives 0.
    request.widthMm = m_txtPrintableWidth->text().trimmed().toInt();
    request.heightMm = m_txtPrintableHeigh->text().trimmed().toInt();
    const int index = m_cmbInternationalCharacter->currentIndex();
    const int codePage = m_cbxLanguage->isChecked() && index >= 0 ? fontEncodings().at(index).codePage
                                                                  : platform::systemAnsiCodePage();
    printFontTest(encodeFontTestJob(fontTestJobText(request), codePage));
}

void TfrmDLF::lvFontsClick() { m_btnTestFont->setEnabled(fontTestAllowed(PrinterLib::instance().ProtocolType)); }

void TfrmDLF::cbxLanguageClick()
{
    m_cmbInternationalCharacter->setEnabled(m_cbxLanguage->isChecked());
    // Turning the checkbox on picks the first encoding if none is selected.
    if (m_cmbInternationalCharacter->currentIndex() < 0 && m_cmbInternationalCharacter->count() > 0)
        m_cmbInternationalCharacter->setCurrentIndex(0);
}

void TfrmDLF::CheckValue(QLineEdit *field)
{
    if (field == m_txtPrintableWidth)
        field->setText(QString::number(clampFontTestWidth(field->text(), settings::PaperWidthText().toInt())));
    else
        field->setText(QString::number(clampFontTestHeight(field->text())));
}

bool TfrmDLF::eventFilter(QObject *watched, QEvent *event)
{
    // CheckImportNumber: the size fields take digits, Backspace, Enter and Delete only.
    if (event->type() == QEvent::KeyPress && (watched == m_txtPrintableWidth || watched == m_txtPrintableHeigh)) {
        const QString t = static_cast<QKeyEvent *>(event)->text();
        // Only the key's first character is checked; keys without text, such as the arrows, pass.
        if (!t.isEmpty() && !fontSizeKeyAllowed(t.at(0)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmDLF::reject()
{
    // Close, Escape and the title bar come here. A running transfer: ask; yes cancels it between packets and the
    // transfer worker closes the port; its later effects find no window and are dropped.
    if (m_running && !TransferState::instance().cancelled()) {
        if (!msg().question(CommonTexts::titleWarn(), text("FormDLFile_CloseAsk")))
            return;
        TransferState::instance().cancel();
    }
    QDialog::reject();
}

} // namespace lu::download
