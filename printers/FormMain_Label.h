#pragma once
#include "printers/PrinterRecord.h"

#include <QList>
#include <QWidget>

class QGroupBox;
class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QTreeWidget;

namespace lu::printers {

class T_frmPrinterManage_Label;

// The tool's only permanent window: the printer list, the printer buttons, and the function buttons laid out
// for the selected printer's model.
class T_frmMain_Label : public QWidget {
    Q_OBJECT
public:
    explicit T_frmMain_Label(const QStringList &arguments, QWidget *parent = nullptr);
    ~T_frmMain_Label() override;

    // Start-up and shutdown steps of the window.
    void FormCreate(const QStringList &arguments);
    void FormShow();
    void FormDestroy();
    void InitLanguage();
    void LoadPrinterList();

    // Selection and layout.
    void lvPrinterListClick();
    void SetBtnPosi(QPushButton *button);
    int rememberedRow() const { return m_rememberedRow; }
    QList<PrinterRecord> rows() const;

    // Printer list buttons.
    void btnAddPrinterClick();
    void btnModifyPrinterClick();
    void btnDeletePrinterClick();
    void btnConnectTestClick();

    // Function buttons.
    void MouseClick(QPushButton *button);
    void btnParameterSettingClick();
    void btnDFUClick();
    void btnDFU2Click();
    void btnCommandTestClick();
    void btnScanTestClick();
    void Button4Click();
    void btnRfidSetClick();
    void btnAdvancedSettingsClick();
    void btnMoreClick();
    void mitemGetPrtBasNameClick();
    void btnQuitClick();

    T_frmPrinterManage_Label *printerDialog() const { return m_dialog; }
    // Replaces the window registry (tests): the function buttons call it with the window's class name.
    using WindowOpener = std::function<void(const QString &windowClass, QWidget *parent)>;
    static void setWindowOpener(WindowOpener opener);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QPushButton *functionButton(const char *name);
    void selectRow(int row);
    int selectedRow() const;
    void updateDeleteButton();
    void openWindow(const QString &windowClass);
    void createPrinterObject();

    bool m_shown = false;
    bool m_loading = false;
    bool m_destroyed = false;
    int m_rememberedRow = 0;
    int m_placed = 0;

    QLabel *m_lblPrinterList = nullptr;
    QTreeWidget *m_lvPrinterList = nullptr;
    QPushButton *m_btnAddPrinter, *m_btnModifyPrinter, *m_btnDeletePrinter, *m_btnConnectTest;
    QGroupBox *m_gpbFunction = nullptr;
    QList<QPushButton *> m_functionButtons;
    QPushButton *m_btnDFU, *m_btnDFU2, *m_btnLabelSensorPrintImage, *m_btnQuit, *m_btnMore;
    QMenu *m_PMenuMore = nullptr;
    QAction *m_mitemTest = nullptr;
    QAction *m_mitemGetPrtBasName = nullptr;
    T_frmPrinterManage_Label *m_dialog = nullptr;
    QString m_msgDeletePrinter, m_msgRestore;
};

} // namespace lu::printers
