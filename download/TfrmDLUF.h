#pragma once
// The font library window: a font library file for one character encoding into the printer, one packet per
// timer step (FontLibraryDownload). The window keeps painting while a packet waits for its acknowledgement.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace lu::download {

class FontLibraryDownload;

class TfrmDLUF : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDLUF(QWidget *parent = nullptr);
    ~TfrmDLUF() override;

    // The open-file dialog; tests replace it (an empty answer is a cancelled dialog).
    using FileChooser = std::function<QString(QWidget *parent)>;
    static void setFileChooser(FileChooser chooser);

    void FormShow();
    void InitLanguage();
    void Button2Click();
    // The file choice: a file of 3133441 bytes or more is refused and the path kept.
    bool chooseFile(const QString &path);
    void btnDownloadClick();
    void btnCloseClick();

    bool transferRunning() const;

public Q_SLOTS:
    // Close, Escape and the title bar: the packets stop and the port closes.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void stopTransfer();
    void showProgress(int sent, int count);

    QLabel *m_lblSelectFile, *m_lblLanguage, *m_lblProgressInfo;
    QLineEdit *m_txtFileName;
    QPushButton *m_Button2, *m_btnDownload, *m_btnClose;
    QComboBox *m_cmbFontID;
    QProgressBar *m_proDLFont;
    QString m_captionDownload, m_captionCancel;
    QPointer<FontLibraryDownload> m_download;
};

} // namespace lu::download
