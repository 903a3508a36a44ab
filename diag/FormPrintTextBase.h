#pragma once
// What the three test text windows share: the text box, the language group with its code page list, the print
// and close buttons. Each window adds its own controls and says what its print button does.
#include "diag/PrintTextSender.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace lu::diag {

class PrintTextFormBase : public QDialog {
    Q_OBJECT
public:
    // checkBoxName: "cbxLanguage" in the label windows, "CheckBox1" in T_frmPrintText.
    PrintTextFormBase(const QString &windowClass, const QString &checkBoxName, QWidget *parent);

    void FormShow();
    virtual void InitLanguage();
    void btnPrintClick();
    void btnCloseClick();
    // CheckBox1Click / cbxLanguageClick: ticking enables the list and selects its first item when none is.
    void languageClick();

    // What the user entered, as the print button takes it.
    virtual PrintTextRequest request() const;

protected:
    void showEvent(QShowEvent *event) override;
    // The print button's work for this window.
    virtual bool print(const PrintTextRequest &request) = 0;
    // Called by FormShow after the texts and the font: features that hide or disable controls.
    virtual void applyFeatures();
    // Places the language group and the buttons from the given top.
    void placeLowerPart(int top);

    QString m_windowClass;
    QLabel *m_lblContent;
    QTextEdit *m_txtPrintText;
    QGroupBox *m_gpbLanguage;
    QCheckBox *m_chkLanguage;
    QLabel *m_lblInternationalCharacter;
    QComboBox *m_cmbInternationalCharacter;
    QPushButton *m_btnPrint, *m_btnClose;
    QList<int> m_codePages; // the code page of each list item

private:
    void fillLanguages();
    void placeLanguageCheckBox();
};

} // namespace lu::diag
