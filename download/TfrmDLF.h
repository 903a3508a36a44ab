#pragma once
// The TrueType font window: a font file into the printer's font storage over the block transfer, the fonts kept
// in the printer with their storage, delete one or all, used and free capacity, and a test print in a stored
// font. What talks to the printer lives in FontStorage and FontDownload; this window only shows it.
#include "download/FontStorage.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace lu::download {

class TransferRun;

class TfrmDLF : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDLF(QWidget *parent = nullptr);

    // The open-file dialog; tests replace it (an empty answer is a cancelled dialog).
    using FileChooser = std::function<QString(QWidget *parent, const QString &filter)>;
    static void setFileChooser(FileChooser chooser);

    void FormShow();
    void LanguageIni();
    bool GetAllFonts();
    bool GetSpace();
    void Button2Click();
    // The file choice with the name rules; false (and the previous choice kept) after a refusal box.
    bool chooseFile(const QString &path);
    void btnDLFontClick();
    void btnDeleteCurFontClick(bool all);
    void btnTestFontClick();
    void lvFontsClick();
    void cbxLanguageClick();
    void CheckValue(QLineEdit *field);

    bool transferRunning() const { return m_running; }
    // Closing (Escape, the title bar) while a transfer runs asks first.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showSpace(const StorageSpace &space);
    void fillList(const QList<StoredFont> &rows);
    void showProgress(bool visible);
    Storage selectedStorage() const;
    QString storageText(Storage storage) const;
    bool busyCaption() const;
    bool refuseWhileTransferring();

    QLabel *m_lblSelectFont, *m_lblCarPosi, *m_lblProgressInfo_F, *m_Label1, *m_Label2, *m_lblSpace_Font,
        *m_lblTestTextF, *m_lblPrintableWidth, *m_lblPrintableHeigh, *m_lblWidthRange, *m_lblHeightRange,
        *m_lblInternationalCharacter;
    QLineEdit *m_txtFilePath_F, *m_rtTestText, *m_txtPrintableWidth, *m_txtPrintableHeigh;
    QPushButton *m_Button2, *m_btnDLFont, *m_btnDeleteCurFont, *m_btnDeleteAllFont, *m_btnTestFont;
    QComboBox *m_cmbFontID, *m_cmbInternationalCharacter;
    QProgressBar *m_proDLFont;
    QTreeWidget *m_lvFonts;
    QGroupBox *m_gpbLanguage;
    QCheckBox *m_cbxLanguage;
    QString m_msgDL, m_msgCC;
    bool m_running = false;
};

} // namespace lu::download
