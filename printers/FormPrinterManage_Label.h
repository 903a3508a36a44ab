#pragma once
#include "printers/PrinterRecord.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lu::printers {

// The dialog that adds a printer record or changes the selected one, tests a connection with the settings as
// entered, and writes files/PrinterList.txt on OK. One instance serves the whole run.
class T_frmPrinterManage_Label : public QDialog {
    Q_OBJECT
public:
    explicit T_frmPrinterManage_Label(QWidget *parent = nullptr);

    // Set by the main window before each showing.
    QString mode = QStringLiteral("Add"); // "Add" or "Modify"
    int recordIndex = 0;
    QString modelName;
    QString portKind = QStringLiteral("USB");
    QString portDescriptor;
    int result = 0; // -1 after OK wrote the file

    void FormShow();
    void InitLanguage();
    void InitControls();
    void cmbPortTypeChange();
    void btnOKClick();
    void btnConnectTestClick();
    void btnCloseClick();

    // The descriptor the entered settings give for a port kind.
    QString descriptorFor(const QString &kind) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showPanel(QFrame *panel);
    static void selectText(QComboBox *box, const QString &text, Qt::CaseSensitivity cs);

    QLabel *m_lblPrinterName, *m_lblPortType, *m_lblUSB, *m_lblSerial, *m_lblBaudrate, *m_lblParallelList,
        *m_lblIPAddress;
    QComboBox *m_cmbPrinterName, *m_cmbPortType, *m_cmbSerialList, *m_cmbBaudrate, *m_cmbParallel;
    QGroupBox *m_gpbPortInformation;
    QFrame *m_pnlUSB, *m_pnlSerial, *m_pnlParallel, *m_pnlTCPIP;
    QLineEdit *m_txtIPAddress;
    QPushButton *m_btnConnectTest, *m_btnOK, *m_btnClose;
    PrinterRecord m_original; // Modify: the record the dialog was opened on
};

} // namespace lu::printers
