// The controls of the file download window and their places.
#include "download/FormDLFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lu::download {

namespace {
// Creates a widget owned by parent, so Qt deletes it with the window, and sets its object name.
template <typename W> W *named(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
} // namespace

void TfrmDLFile::buildLayout()
{
    // The object name tells the juniper form from the plain one. The left column (file group and
    // preview) gets 3 parts of the width and the right column 2. In the right column the picture
    // panel is twice as tall as each template panel.
    setObjectName(m_juniper ? QStringLiteral("frmDLFile_Juniper") : QStringLiteral("frmDLFile"));
    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(buildFileGroup());
    left->addWidget(buildPreview(), 1);
    top->addLayout(left, 3);
    auto *right = new QVBoxLayout;
    right->addWidget(buildPicturePanel(), 2);
    right->addWidget(buildTemplatePanel(), 1);
    right->addWidget(buildAutoTemplatePanel(), 1);
    top->addLayout(right, 2);
    setLayout(top);
    resize(900, 560);
}

QGroupBox *TfrmDLFile::buildFileGroup()
{
    m_gpbDLFiles = named<QGroupBox>(this, "gpbDLFiles");
    auto *grid = new QGridLayout(m_gpbDLFiles);
    // Each label made through this lambda lands in m_labels, so LanguageIni captions it as
    // FormDLFile_ plus its object name.
    auto label = [this](const char *name) {
        QLabel *l = named<QLabel>(m_gpbDLFiles, name);
        m_labels << l;
        return l;
    };
    m_cmbFileType = named<QComboBox>(m_gpbDLFiles, "cmbFileType");
    // The type combo is display only. LanguageIni fills it and FormShow selects its first entry.
    m_cmbFileType->setEnabled(false);
    m_cmbPPL = named<QComboBox>(m_gpbDLFiles, "cmbPPL");
    // The command language combo and its label are built but hidden, and FormShow still resets the
    // combo to its first entry.
    m_cmbPPL->addItems({QStringLiteral("ZPL"), QStringLiteral("DPL"), QStringLiteral("EPL"), QStringLiteral("TSPL")});
    QLabel *lblPPL = label("lblPPL_File");
    lblPPL->setVisible(false);
    m_cmbPPL->setVisible(false);
    m_cmbImageTimes = named<QComboBox>(m_gpbDLFiles, "cmbImageTimes");
    m_ComboBox1 = named<QComboBox>(m_gpbDLFiles, "ComboBox1");
    // With the storage combo disabled, the E storage chosen in FormShow is the only one used.
    m_ComboBox1->setEnabled(false);
    m_txtFilePath = named<QLineEdit>(m_gpbDLFiles, "txtFilePath");
    // Only Button7's file choice fills the path.
    m_txtFilePath->setReadOnly(true);
    m_Button7 = named<QPushButton>(m_gpbDLFiles, "Button7");
    m_Button7->setText(QStringLiteral("..."));
    m_Button7->setMaximumWidth(40);
    m_btnDLFile = named<QPushButton>(m_gpbDLFiles, "btnDLFile");
    m_chkDither = named<QCheckBox>(m_gpbDLFiles, "chkDither");
    m_ProgressBar2 = named<QProgressBar>(m_gpbDLFiles, "ProgressBar2");
    m_ProgressBar2->setTextVisible(false);
    m_lblProgressInfo_F = named<QLabel>(m_gpbDLFiles, "lblProgressInfo_F");
    m_Label1 = named<QLabel>(m_gpbDLFiles, "Label1");
    m_Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_Label2 = named<QLabel>(m_gpbDLFiles, "Label2");
    m_lblSpace_File = named<QLabel>(m_gpbDLFiles, "lblSpace_File");
    // The space label stays hidden until a space query succeeds.
    m_lblSpace_File->setVisible(false);

    // The row counter advances on the last widget of each row. Columns 1 and 3 take the spare
    // width.
    int row = 0;
    grid->addWidget(label("lblDFUType"), row, 0);
    grid->addWidget(m_cmbFileType, row, 1);
    grid->addWidget(label("lblCarPosi"), row, 2);
    grid->addWidget(m_ComboBox1, row++, 3);
    grid->addWidget(label("lblImageTimes"), row, 0);
    grid->addWidget(m_cmbImageTimes, row, 1);
    grid->addWidget(lblPPL, row, 2);
    grid->addWidget(m_cmbPPL, row++, 3);
    // The dither box spans all four columns of its row.
    grid->addWidget(m_chkDither, row++, 0, 1, 4);
    grid->addWidget(label("lblSelectFile"), row, 0);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_txtFilePath, 1);
    fileRow->addWidget(m_Button7);
    grid->addLayout(fileRow, row++, 1, 1, 3);
    // The Download button sits alone in the last column, under the file row.
    grid->addWidget(m_btnDLFile, row++, 3);
    auto *progress = new QHBoxLayout;
    progress->addWidget(m_lblProgressInfo_F);
    progress->addWidget(m_ProgressBar2, 1);
    progress->addWidget(m_Label1);
    progress->addWidget(m_Label2);
    grid->addLayout(progress, row++, 0, 1, 4);
    grid->addWidget(m_lblSpace_File, row++, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return m_gpbDLFiles;
}

QGroupBox *TfrmDLFile::buildPreview()
{
    m_gpbPreview = named<QGroupBox>(this, "gpbPreview");
    auto *box = new QVBoxLayout(m_gpbPreview);
    m_lblPreview = named<QLabel>(m_gpbPreview, "lblPreview");
    m_lblPreview->setAlignment(Qt::AlignCenter);
    // The minimum size leaves the preview at least 312×152 after updatePreview's 8-dot margin.
    m_lblPreview->setMinimumSize(320, 160);
    // The selector names the label, so the grey background does not cascade to other widgets.
    m_lblPreview->setStyleSheet(QStringLiteral("QLabel#lblPreview { background: #d8d8d8; }"));
    m_lblPreviewSize = named<QLabel>(m_gpbPreview, "lblPreviewSize");
    m_lblPreviewSize->setAlignment(Qt::AlignCenter);
    box->addWidget(m_lblPreview, 1);
    box->addWidget(m_lblPreviewSize);
    return m_gpbPreview;
}

QGroupBox *TfrmDLFile::buildPicturePanel()
{
    m_gpbImages = named<QGroupBox>(this, "gpbImages");
    auto *box = new QVBoxLayout(m_gpbImages);
    m_lvFonts = named<QTreeWidget>(m_gpbImages, "lvFonts");
    m_lvFonts->setColumnCount(2);
    m_lvFonts->setRootIsDecorated(false);
    // Single selection matches DoActive_Bitmap, which acts on one current item.
    m_lvFonts->setSelectionMode(QAbstractItemView::SingleSelection);
    box->addWidget(m_lvFonts, 1);
    auto *buttons = new QGridLayout;
    m_btnGetAllImage = named<QPushButton>(m_gpbImages, "btnGetAllImage");
    m_btnPrintImage = named<QPushButton>(m_gpbImages, "btnPrintImage");
    m_btnDelCurImage = named<QPushButton>(m_gpbImages, "btnDelCurImage");
    m_btnDelAllImage = named<QPushButton>(m_gpbImages, "btnDelAllImage");
    buttons->addWidget(m_btnGetAllImage, 0, 0);
    buttons->addWidget(m_btnPrintImage, 0, 1);
    buttons->addWidget(m_btnDelCurImage, 1, 0);
    buttons->addWidget(m_btnDelAllImage, 1, 1);
    // Button7 and btnDLFile are not registered, because their captions are set elsewhere.
    m_buttons << m_btnGetAllImage << m_btnPrintImage << m_btnDelCurImage << m_btnDelAllImage;
    box->addLayout(buttons);
    // In the plain window both position pointers stay null, and DoActive_Bitmap checks for that.
    // The position starts at 0.
    if (m_juniper) {
        auto *row = new QHBoxLayout;
        m_lblPrintImagePosition = named<QLabel>(m_gpbImages, "lblPrintImagePosition");
        m_edtPrintImagePosition = named<QLineEdit>(m_gpbImages, "edtPrintImagePosition");
        m_edtPrintImagePosition->setText(QStringLiteral("0"));
        m_labels << m_lblPrintImagePosition;
        row->addWidget(m_lblPrintImagePosition);
        row->addWidget(m_edtPrintImagePosition, 1);
        box->addLayout(row);
    }
    return m_gpbImages;
}

QGroupBox *TfrmDLFile::buildTemplatePanel()
{
    // Present in the layout, never enabled.
    m_gpbTemplates = named<QGroupBox>(this, "gpbTemplates");
    auto *box = new QVBoxLayout(m_gpbTemplates);
    m_ListView1 = named<QTreeWidget>(m_gpbTemplates, "ListView1");
    m_ListView1->setColumnCount(2);
    m_ListView1->setRootIsDecorated(false);
    box->addWidget(m_ListView1, 1);
    auto *buttons = new QHBoxLayout;
    // These buttons exist only to be captioned; none of them is connected to a handler.
    for (const char *name : {"btnGetAllTmp", "btnPrintTmp", "btnDelCurTmp", "btnDelAllTmp"}) {
        auto *b = named<QPushButton>(m_gpbTemplates, name);
        m_buttons << b;
        buttons->addWidget(b);
    }
    box->addLayout(buttons);
    m_gpbTemplates->setEnabled(false);
    return m_gpbTemplates;
}

QGroupBox *TfrmDLFile::buildAutoTemplatePanel()
{
    m_gpbAutoTemplates = named<QGroupBox>(this, "gpbAutoTemplates");
    auto *box = new QVBoxLayout(m_gpbAutoTemplates);
    m_lsbAutoTmp = named<QListWidget>(m_gpbAutoTemplates, "lsbAutoTmp");
    box->addWidget(m_lsbAutoTmp, 1);
    auto *buttons = new QGridLayout;
    int i = 0;
    for (const char *name : {"btnGetAutoTmp", "btnPrintAutoTmp", "btnDeleteAutoTmp", "btnSwitchAutoform"}) {
        auto *b = named<QPushButton>(m_gpbAutoTemplates, name);
        m_buttons << b;
        // i / 2 and i % 2 place the four buttons in a 2×2 grid: 0 at (0,0), 1 at (0,1), 2 at (1,0)
        // and 3 at (1,1).
        buttons->addWidget(b, i / 2, i % 2);
        ++i;
    }
    box->addLayout(buttons);
    // Like the template panel, this one is shown but never enabled.
    m_gpbAutoTemplates->setEnabled(false);
    return m_gpbAutoTemplates;
}

} // namespace lu::download
