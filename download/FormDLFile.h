#pragma once
// The file download window: sends a picture to the printer's storage with the block transfer, shows the storage's
// used and free space, lists the stored pictures and prints or deletes them. Before anything is sent it shows the
// picture as it will print (1 bit, its size in dots and millimetres at the printer's resolution).
//
// The transfer runs on two workers (download/TransferRun) while the window stays usable; the Download button is
// the Cancel button meanwhile, and the controls that would talk to the printer wait until the transfer ends.
// TfrmDLFile_Juniper adds the picture print start position, sent before every print.
#include "download/PictureStorage.h"

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace lu::download {

class TfrmDLFile : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDLFile(QWidget *parent = nullptr);
    ~TfrmDLFile() override;

    // The open-file dialog (dlgOpen); tests and scripted runs put their own chooser in its place. Returns the chosen
    // path, empty when the user cancelled.
    using FileChooser = std::function<QString(QWidget *parent, const QString &filter)>;
    static void setFileChooser(FileChooser chooser);

    // Operations of the window.
    void FormShow();
    void LanguageIni();
    bool GetSpace();
    void Button7Click();
    void btnDLFileClick();
    void DoActive_Bitmap(QPushButton *button);

    bool transferRunning() const { return m_running; }
    QString chosenPath() const { return m_path; }
    int printerDpi() const { return m_dpi; }

protected:
    TfrmDLFile(QWidget *parent, bool juniper);
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void buildLayout();
    QGroupBox *buildFileGroup();
    QGroupBox *buildPicturePanel();
    QGroupBox *buildTemplatePanel();
    QGroupBox *buildAutoTemplatePanel();
    QGroupBox *buildPreview();

    Storage selectedStorage() const;
    void setBusy(bool busy);
    void showProgress(bool visible);
    void fillList(const QList<StoredPicture> &rows);
    void showSpace(const StorageSpace &space);
    void updatePreview();
    // Whether the window may close now: a running transfer is cancelled first when the user agrees.
    bool mayClose();
    void startDownload();

    const bool m_juniper;
    bool m_running = false; // the workers of this window's transfer still run
    QString m_path;
    QString m_storageKind; // "\"bitmaps\"" once a file was chosen
    int m_dpi = 0;         // the printer's resolution as last read (0: unknown)
    QString m_msgDL, m_msgCC, m_totalText, m_spaceText, m_previewSizeText;

    QComboBox *m_cmbFileType = nullptr;
    QComboBox *m_cmbPPL = nullptr;
    QComboBox *m_cmbImageTimes = nullptr;
    QComboBox *m_ComboBox1 = nullptr;
    QLineEdit *m_txtFilePath = nullptr;
    QPushButton *m_Button7 = nullptr;
    QPushButton *m_btnDLFile = nullptr;
    QCheckBox *m_chkDither = nullptr;
    QProgressBar *m_ProgressBar2 = nullptr;
    QLabel *m_lblProgressInfo_F = nullptr;
    QLabel *m_Label1 = nullptr;
    QLabel *m_Label2 = nullptr;
    QLabel *m_lblSpace_File = nullptr;
    QLabel *m_lblPreview = nullptr;
    QLabel *m_lblPreviewSize = nullptr;
    QTreeWidget *m_lvFonts = nullptr;
    QPushButton *m_btnGetAllImage = nullptr;
    QPushButton *m_btnPrintImage = nullptr;
    QPushButton *m_btnDelCurImage = nullptr;
    QPushButton *m_btnDelAllImage = nullptr;
    QLabel *m_lblPrintImagePosition = nullptr;
    QLineEdit *m_edtPrintImagePosition = nullptr;
    QTreeWidget *m_ListView1 = nullptr;
    QListWidget *m_lsbAutoTmp = nullptr;
    QGroupBox *m_gpbDLFiles = nullptr;
    QGroupBox *m_gpbPreview = nullptr;
    QGroupBox *m_gpbImages = nullptr;
    QGroupBox *m_gpbTemplates = nullptr;
    QGroupBox *m_gpbAutoTemplates = nullptr;
    QList<QLabel *> m_labels;         // labels whose caption is FormDLFile_ + objectName
    QList<QPushButton *> m_buttons;   // buttons whose caption is FormDLFile_ + objectName
};

class TfrmDLFile_Juniper : public TfrmDLFile {
    Q_OBJECT
public:
    explicit TfrmDLFile_Juniper(QWidget *parent = nullptr) : TfrmDLFile(parent, true) {}
};

} // namespace lu::download
