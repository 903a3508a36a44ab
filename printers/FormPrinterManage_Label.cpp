/*
 * Lets the user pick a model and a port (USB, serial, parallel or network), shows only the
 * settings panel for that port kind, and on OK turns the entries into a descriptor that is checked
 * and then appended to or replaced in the printer list file. The main window fills mode,
 * recordIndex, modelName, portKind and portDescriptor before each showing. showEvent runs
 * FormShow, which relabels the controls, refills them from those fields and resets result to 0.
 * cmbPortTypeChange keeps portKind in step with the port-type box. Only a successful write sets
 * result to -1 and closes the dialog; any failure leaves it open.
 */
#include "printers/FormPrinterManage_Label.h"
#include "app/CommonTexts.h"
#include "app/UiFont.h"
#include "app/mdlConstLangVar.h"
#include "app/mdlGlobal.h"
#include "platform/MessageService.h"
#include "platform/PortEnumeration.h"
#include "printers/PrinterListFile.h"
#include "printers/PrinterSelection.h"
#include "printers/RecordCheck.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lu::printers {

namespace {
// Creates a child widget at a fixed position. The object name matters: InitLanguage builds each
// label's text key from it.
template <typename T> T *make(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

QFrame *panel(QWidget *parent, const char *name)
{
    // Every panel gets the same rectangle inside the group box, so the four panels lie on top of
    // each other and showPanel decides which one is seen; the filled background keeps the raised
    // one opaque.
    auto *p = make<QFrame>(parent, name, QRect(12, 56, 330, 70));
    p->setFrameShape(QFrame::NoFrame);
    p->setAutoFillBackground(true);
    return p;
}
} // namespace

T_frmPrinterManage_Label::T_frmPrinterManage_Label(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("T_frmPrinterManage_Label"));
    // The size is fixed, and InitLanguage sizes the model box from this width.
    setFixedSize(372, 252);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    m_lblPrinterName = make<QLabel>(this, "lblPrinterName", QRect(16, 18, 90, 22));
    m_cmbPrinterName = make<QComboBox>(this, "cmbPrinterName", QRect(110, 16, 246, 24));
    m_gpbPortInformation = make<QGroupBox>(this, "gpbPortInformation", QRect(8, 52, 356, 148));
    m_lblPortType = make<QLabel>(m_gpbPortInformation, "lblPortType", QRect(16, 26, 90, 22));
    m_cmbPortType = make<QComboBox>(m_gpbPortInformation, "cmbPortType", QRect(110, 24, 120, 24));
    // InitControls relies on this order: index 0 must be USB, the kind Add mode starts with.
    m_cmbPortType->addItems({QStringLiteral("USB"), QStringLiteral("COM"), QStringLiteral("LPT"), QStringLiteral("NET")});

    m_pnlUSB = panel(m_gpbPortInformation, "pnlUSB");
    m_lblUSB = make<QLabel>(m_pnlUSB, "lblUSB", QRect(4, 6, 320, 44));
    m_lblUSB->setWordWrap(true);

    m_pnlSerial = panel(m_gpbPortInformation, "pnlSerial");
    m_lblSerial = make<QLabel>(m_pnlSerial, "lblSerial", QRect(4, 6, 90, 22));
    m_cmbSerialList = make<QComboBox>(m_pnlSerial, "cmbSerialList", QRect(98, 4, 120, 24));
    m_lblBaudrate = make<QLabel>(m_pnlSerial, "lblBaudrate", QRect(4, 40, 90, 22));
    m_cmbBaudrate = make<QComboBox>(m_pnlSerial, "cmbBaudrate", QRect(98, 38, 120, 24));
    // cmbPortTypeChange proposes the last entry as the default rate, so 115200 must stay last.
    m_cmbBaudrate->addItems({QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200"),
                             QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200")});

    m_pnlParallel = panel(m_gpbPortInformation, "pnlParallel");
    m_lblParallelList = make<QLabel>(m_pnlParallel, "lblParallelList", QRect(4, 6, 90, 22));
    m_cmbParallel = make<QComboBox>(m_pnlParallel, "cmbParallel", QRect(98, 4, 120, 24));

    m_pnlTCPIP = panel(m_gpbPortInformation, "pnlTCPIP");
    m_lblIPAddress = make<QLabel>(m_pnlTCPIP, "lblIPAddress", QRect(4, 6, 90, 22));
    m_txtIPAddress = make<QLineEdit>(m_pnlTCPIP, "txtIPAddress", QRect(98, 4, 200, 24));

    m_btnConnectTest = make<QPushButton>(this, "btnConnectTest", QRect(16, 212, 110, 30));
    m_btnOK = make<QPushButton>(this, "btnOK", QRect(150, 212, 96, 30));
    m_btnClose = make<QPushButton>(this, "btnClose", QRect(260, 212, 96, 30));

    // activated fires only on a user choice, not on setCurrentIndex from code, so InitControls
    // shows its panels or calls cmbPortTypeChange itself.
    connect(m_cmbPortType, &QComboBox::activated, this, [this] { cmbPortTypeChange(); });
    connect(m_btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(m_btnConnectTest, &QPushButton::clicked, this, [this] { btnConnectTestClick(); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
}

void T_frmPrinterManage_Label::showEvent(QShowEvent *event)
{
    // Runs on every showing, so the single reused instance is refilled from the fields the main
    // window set for this showing.
    FormShow();
    QDialog::showEvent(event);
}

void T_frmPrinterManage_Label::FormShow()
{
    InitLanguage();
    InitControls();
    // Only btnOKClick changes this, so Close or the window's close button leaves 0.
    result = 0;
    app::applyUiFont(this, app::readUiFont());
}

void T_frmPrinterManage_Label::InitLanguage()
{
    using app::language::text;
    setWindowTitle(text(QStringLiteral("FormPrinterManage_Caption")));
    // Each label's key is "FormPrinterManage_" plus its object name, e.g. lblPortType reads
    // "FormPrinterManage_lblPortType"; renaming the object changes the key.
    for (QLabel *l : {m_lblPrinterName, m_lblPortType, m_lblUSB, m_lblSerial, m_lblBaudrate, m_lblParallelList,
                      m_lblIPAddress})
        l->setText(text(QStringLiteral("FormPrinterManage_") + l->objectName()));
    m_gpbPortInformation->setTitle(text(QStringLiteral("FormPrinterManage_gpbPortInformation")));
    m_btnConnectTest->setText(text(QStringLiteral("FormPrinterManage_btnConnectTest")));
    m_btnOK->setText(text(QStringLiteral("FormPrinterManage_btnOK")));
    m_btnClose->setText(app::CommonTexts::get(QStringLiteral("_Close")));
    // The model box starts where the label ends.
    m_lblPrinterName->adjustSize();
    // Example: a label at x 16 that adjustSize makes 70 wide has right() 85, so the box starts at
    // 91 and is 372 - 91 - 16 = 265 wide. A very short label still leaves the box at x 60.
    const int left = std::max(m_lblPrinterName->geometry().right() + 6, 60);
    m_cmbPrinterName->setGeometry(left, 16, width() - left - 16, 24);
}

void T_frmPrinterManage_Label::selectText(QComboBox *box, const QString &text, Qt::CaseSensitivity cs)
{
    // Without MatchCaseSensitive, MatchFixedString compares case-insensitively, so "com" finds
    // "COM".
    const int at = box->findText(text, cs == Qt::CaseSensitive ? Qt::MatchExactly | Qt::MatchCaseSensitive
                                                               : Qt::MatchFixedString);
    // Text not found selects the first entry, e.g. a saved model that is no longer in the model
    // list shows the first model; an empty box gets no selection.
    box->setCurrentIndex(at >= 0 ? at : (box->count() > 0 ? 0 : -1));
}

void T_frmPrinterManage_Label::showPanel(QFrame *panel)
{
    for (QFrame *p : {m_pnlUSB, m_pnlSerial, m_pnlParallel, m_pnlTCPIP})
        p->setVisible(p == panel);
    // All panels start at the USB panel's position; moving there keeps the shown one aligned even
    // if it was moved elsewhere.
    panel->move(m_pnlUSB->pos());
    panel->raise();
}

void T_frmPrinterManage_Label::InitControls()
{
    m_original = PrinterRecord{modelName, portKind, portDescriptor}; // the row as the main window showed it
    m_cmbPrinterName->clear();
    // The model box is refilled from the global model list on every showing.
    m_cmbPrinterName->addItems(app::state().modelList);
    m_cmbPrinterName->setCurrentIndex(m_cmbPrinterName->count() > 0 ? 0 : -1);
    m_cmbPortType->setCurrentIndex(0);
    // Any mode other than "Modify" is handled as Add: the saved kind is overwritten with USB and
    // the USB panel is shown.
    if (mode != u"Modify") {
        portKind = QStringLiteral("USB");
        cmbPortTypeChange();
        return;
    }
    selectText(m_cmbPrinterName, modelName, Qt::CaseSensitive);
    selectText(m_cmbPortType, portKind, Qt::CaseInsensitive);
    const QString kind = portKind.toUpper();
    if (kind == u"COM") {
        showPanel(m_pnlSerial);
        // The first comma piece is the port name; ':' is added because that is how it is looked up
        // in the enumerated list. If the port is absent, the first enumerated port is selected.
        const QStringList pieces = portDescriptor.split(u',');
        m_cmbSerialList->clear();
        m_cmbSerialList->addItems(platform::enumeratePorts(QStringLiteral("COM")));
        selectText(m_cmbSerialList, pieces.value(0) + u':', Qt::CaseInsensitive);
        const QString second = pieces.value(1);
        const qsizetype us = second.indexOf(u'_');
        // The rate is the text after the first '_' of the second piece. With no '_', the empty
        // text finds nothing and the first rate, 4800, is selected.
        selectText(m_cmbBaudrate, us >= 0 ? second.mid(us + 1) : QString(), Qt::CaseSensitive);
    } else if (kind == u"LPT") {
        showPanel(m_pnlParallel);
        m_cmbParallel->clear();
        m_cmbParallel->addItems(platform::enumeratePorts(QStringLiteral("LPT")));
        // The whole descriptor plus ':' is looked up among the enumerated parallel ports.
        selectText(m_cmbParallel, portDescriptor + u':', Qt::CaseInsensitive);
    } else if (kind == u"NET") {
        showPanel(m_pnlTCPIP);
        // The address is everything after the first "NET,"; without it the field is left empty.
        const qsizetype at = portDescriptor.indexOf(QStringLiteral("NET,"));
        m_txtIPAddress->setText(at >= 0 ? portDescriptor.mid(at + 4) : QString());
    } else {
        // USB and any kind not handled above show the USB panel.
        showPanel(m_pnlUSB);
    }
}

void T_frmPrinterManage_Label::cmbPortTypeChange()
{
    // portKind follows the box text, and btnConnectTestClick builds its descriptor from it.
    portKind = m_cmbPortType->currentText();
    if (portKind == u"COM") {
        showPanel(m_pnlSerial);
        // Ports are enumerated again at every switch, so ports attached since the last switch
        // appear.
        m_cmbSerialList->clear();
        m_cmbSerialList->addItems(platform::enumeratePorts(QStringLiteral("COM")));
        if (m_cmbSerialList->count() > 0) {
            m_cmbSerialList->setCurrentIndex(0);
            m_cmbBaudrate->setCurrentIndex(m_cmbBaudrate->count() - 1); // 115200
        } else {
            m_cmbBaudrate->setCurrentIndex(-1); // no serial port: nothing to propose, no rate either
        }
    } else if (portKind == u"LPT") {
        showPanel(m_pnlParallel);
        m_cmbParallel->clear();
        m_cmbParallel->addItems(platform::enumeratePorts(QStringLiteral("LPT")));
        if (m_cmbParallel->count() > 0)
            m_cmbParallel->setCurrentIndex(0);
    } else if (portKind == u"NET") {
        showPanel(m_pnlTCPIP);
        // Choosing NET always overwrites the address field with a fixed default, discarding what
        // was typed.
        m_txtIPAddress->setText(QStringLiteral("192.168.0.33"));
    } else {
        showPanel(m_pnlUSB);
    }
}

QString T_frmPrinterManage_Label::descriptorFor(const QString &kind) const
{
    // Serial uses port and rate, parallel the port, and every other kind, USB included, passes
    // only the address text with the kind.
    if (kind == u"COM")
        return buildDescriptor(kind, m_cmbSerialList->currentText(), m_cmbBaudrate->currentText(), QString());
    if (kind == u"LPT")
        return buildDescriptor(kind, m_cmbParallel->currentText(), QString(), QString());
    return buildDescriptor(kind, QString(), QString(), m_txtIPAddress->text());
}

void T_frmPrinterManage_Label::btnOKClick()
{
    // The record is built from the boxes as they stand, not from the fields the main window set.
    const PrinterRecord record{m_cmbPrinterName->currentText(), m_cmbPortType->currentText(),
                               descriptorFor(m_cmbPortType->currentText())};
    // Only what the port libraries can open goes into the list (the one descriptor parser, as the CLI checks).
    if (!descriptorProblem(record.kind, record.descriptor).isEmpty()) {
        // The rejected descriptor is shown under the reason, so the user can see what was built.
        platform::MessageService::instance().error(
            app::CommonTexts::titleError(),
            app::CommonTexts::get(QStringLiteral("_Err_PortReason_1")) + u'\n' + record.descriptor);
        return; // the dialog stays open with what was entered
    }
    // Receives the reason from whichever of replace or append runs below.
    QString error;
    // Modify changes the record the dialog was opened on: if another program changed that row meanwhile, nothing
    // is written and the box says so.
    const bool ok = mode == u"Modify" ? PrinterListFile::replace(recordIndex, record, &error, &m_original)
                                      : PrinterListFile::append(record, &error);
    if (!ok) {
        platform::MessageService::instance().error(app::CommonTexts::titleError(), error);
        return; // the result stays 0 and the dialog stays open with what was entered
    }
    // Set before accept closes the dialog, so it is already -1 when control returns to the caller.
    result = -1;
    accept();
}

void T_frmPrinterManage_Label::btnConnectTestClick()
{
    // Nothing is written to the list here; the test uses the settings as entered.
    QString descriptor = descriptorFor(portKind);
    if (descriptor == u"Invalid")
        platform::MessageService::instance().information(app::CommonTexts::titleMessage(),
                                                         QStringLiteral("(ERRNO:20201225_130501)"));
    connectionTestWithSettings(m_cmbPrinterName->currentText(), descriptor);
}

// Closes without touching the list; result keeps the 0 FormShow set.
void T_frmPrinterManage_Label::btnCloseClick() { reject(); }

} // namespace lu::printers
