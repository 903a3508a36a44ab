/*
 * Main window of the label-printer tool. It lists the configured printers, lets the user add,
 * modify, delete and test them, and shows a group of function buttons laid out for the selected
 * printer. The constructor builds every widget and runs start-up; the first show loads texts,
 * features and the printer list. Selecting a row, by click, key or reload, calls
 * lvPrinterListClick, which selects the printer, lays out the function buttons, resizes the window
 * and creates the printer and device objects. Function buttons dispatch by object name to the
 * functions module or open another window by class name, and closing releases the printer once and
 * quits the application.
 */
#include "printers/FormMain_Label.h"
#include "app/CommandLibrary.h"
#include "app/CommonTexts.h"
#include "app/Logging.h"
#include "app/Startup.h"
#include "app/TFTNVar.h"
#include "app/UiFont.h"
#include "app/mdlConstLangVar.h"
#include "app/mdlGlobal.h"
#include "comm/mdlPrinterLib.h"
#include "download/FirmwareMethod.h"
#include "download/FormDownFirmwareSelType.h"
#include "platform/MessageService.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "printers/FormPrinterManage_Label.h"
#include "printers/PrinterFunctions.h"
#include "printers/PrinterListFile.h"
#include "printers/PrinterListView.h"
#include "printers/PrinterSelection.h"
#include "printers/WindowRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

namespace lu::printers {

using app::CommonTexts;
using comm::PrinterLib;

namespace {
// Size of each function button; SetBtnPosi places the buttons in two columns using these values.
constexpr int kFunctionWidth = 192;
constexpr int kFunctionHeight = 41;
// Top of the function group; lvPrinterListClick computes the bottom buttons and the window height
// from the group's position.
constexpr int kGroupTop = 185;

// Function-local static holding the replacement set by setWindowOpener; when it is empty,
// openWindow uses the registered-window lookup.
T_frmMain_Label::WindowOpener &opener()
{
    static T_frmMain_Label::WindowOpener o;
    return o;
}

platform::MessageService &msg() { return platform::MessageService::instance(); }
} // namespace

// Replaces the opener for every instance, since the stored opener is shared.
void T_frmMain_Label::setWindowOpener(WindowOpener o) { opener() = std::move(o); }

T_frmMain_Label::T_frmMain_Label(const QStringList &arguments, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("T_frmMain_Label"));
    // Starting size only; lvPrinterListClick resets the fixed size once the function buttons are
    // laid out.
    setFixedSize(498, 685);

    m_lblPrinterList = new QLabel(this);
    m_lblPrinterList->setObjectName(QStringLiteral("lblPrinterList"));
    m_lblPrinterList->setGeometry(12, 6, 300, 20);

    m_lvPrinterList = createPrinterListView(this);
    m_lvPrinterList->setGeometry(12, 28, 345, 145);
    connect(m_lvPrinterList, &QTreeWidget::itemClicked, this, [this] { lvPrinterListClick(); });
    // Outside a reload, an emptied selection is put back on the remembered row, so the list keeps
    // a selected printer.
    connect(m_lvPrinterList, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_loading && m_lvPrinterList->selectedItems().isEmpty())
            selectRow(m_rememberedRow);
    });
    // Key releases run the same selection handling as a click, so moving with the arrow keys also
    // switches printer.
    installKeyUpHandler(m_lvPrinterList, [this] { lvPrinterListClick(); });

    auto makeButton = [this](QWidget *parent, const char *name, const QRect &geometry) {
        auto *b = new QPushButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(geometry);
        return b;
    };
    m_btnAddPrinter = makeButton(this, "btnAddPrinter", QRect(363, 28, 129, 30));
    m_btnModifyPrinter = makeButton(this, "btnModifyPrinter", QRect(363, 66, 129, 30));
    m_btnDeletePrinter = makeButton(this, "btnDeletePrinter", QRect(363, 104, 129, 30));
    m_btnConnectTest = makeButton(this, "btnConnectTest", QRect(363, 142, 129, 30));
    connect(m_btnAddPrinter, &QPushButton::clicked, this, [this] { btnAddPrinterClick(); });
    connect(m_btnModifyPrinter, &QPushButton::clicked, this, [this] { btnModifyPrinterClick(); });
    connect(m_btnDeletePrinter, &QPushButton::clicked, this, [this] { btnDeletePrinterClick(); });
    connect(m_btnConnectTest, &QPushButton::clicked, this, [this] { btnConnectTestClick(); });

    m_gpbFunction = new QGroupBox(this);
    m_gpbFunction->setObjectName(QStringLiteral("gpbFunction"));
    m_gpbFunction->setGeometry(12, kGroupTop, 474, 420);

    // Function buttons in their layout order; the handler is named after the button where it has its own.
    static const char *const kFunctionButtons[] = {
        "btnPrinterInformation", "btnPrintText", "btnPrintConfigInfo", "btnStartLearn", "btnFrontLearn",
        "btnParameterSetting", "btnFactorySetting", "Button2", "btnModelTest", "Button3", "Button1",
        "btnCommandTest", "Button4", "btnScanTest", "btnAdvancedSettings", "btnRfidSet"};
    // All function buttons start at the same spot and hidden; lvPrinterListClick shows and places
    // the ones the layout names.
    for (const char *name : kFunctionButtons) {
        QPushButton *b = makeButton(m_gpbFunction, name, QRect(33, 25, kFunctionWidth, kFunctionHeight));
        b->setVisible(false);
        m_functionButtons << b;
        const QString n = QString::fromLatin1(name);
        // Dispatches by the object name captured in the lambda; names without a handler of their
        // own go to MouseClick.
        connect(b, &QPushButton::clicked, this, [this, b, n] {
            if (n == u"btnParameterSetting") btnParameterSettingClick();
            else if (n == u"btnCommandTest") btnCommandTestClick();
            else if (n == u"btnScanTest") btnScanTestClick();
            else if (n == u"Button4") Button4Click();
            else if (n == u"btnRfidSet") btnRfidSetClick();
            else if (n == u"btnAdvancedSettings") btnAdvancedSettingsClick();
            else MouseClick(b);
        });
    }
    // This button is not in InitLanguage's caption table, so the language file never replaces this
    // text.
    functionButton("btnScanTest")->setText(QStringLiteral("扫描测试")); // keeps its design caption

    m_btnDFU = makeButton(this, "btnDFU", QRect(12, 600, 129, 30));
    m_btnDFU2 = makeButton(this, "btnDFU2", QRect(149, 600, 129, 30));
    m_btnLabelSensorPrintImage = makeButton(this, "btnLabelSensorPrintImage", QRect(149, 600, 129, 30));
    m_btnLabelSensorPrintImage->setVisible(false); // never made visible
    m_btnMore = makeButton(this, "btnMore", QRect(326, 600, 24, 30));
    m_btnMore->setText(QStringLiteral("+"));
    m_btnQuit = makeButton(this, "btnQuit", QRect(357, 600, 129, 30));
    connect(m_btnDFU, &QPushButton::clicked, this, [this] { btnDFUClick(); });
    connect(m_btnDFU2, &QPushButton::clicked, this, [this] { btnDFU2Click(); });
    connect(m_btnLabelSensorPrintImage, &QPushButton::clicked, this, [this] { MouseClick(m_btnLabelSensorPrintImage); });
    connect(m_btnMore, &QPushButton::clicked, this, [this] { btnMoreClick(); });
    connect(m_btnQuit, &QPushButton::clicked, this, [this] { btnQuitClick(); });

    // Debug-only menu behind the + button; lvPrinterListClick makes the Test submenu's visibility
    // follow isDebugMode.
    m_PMenuMore = new QMenu(this);
    m_PMenuMore->setObjectName(QStringLiteral("PMenuMore"));
    QMenu *test = m_PMenuMore->addMenu(QStringLiteral("Test"));
    m_mitemTest = test->menuAction();
    m_mitemTest->setObjectName(QStringLiteral("mitemTest"));
    m_mitemGetPrtBasName = test->addAction(QStringLiteral("GetPrtBasName"));
    m_mitemGetPrtBasName->setObjectName(QStringLiteral("mitemGetPrtBasName"));
    connect(m_mitemGetPrtBasName, &QAction::triggered, this, [this] { mitemGetPrtBasNameClick(); });

    // One manage dialog is reused for add and modify; its mode and fields are set before each
    // exec.
    m_dialog = new T_frmPrinterManage_Label(this);
    // Start-up runs last, once every widget exists.
    FormCreate(arguments);
}

// Has no effect after closeEvent, because FormDestroy does nothing the second time.
T_frmMain_Label::~T_frmMain_Label() { FormDestroy(); }

// Looks up by object name among all descendants; the names used here come from kFunctionButtons.
QPushButton *T_frmMain_Label::functionButton(const char *name)
{
    return findChild<QPushButton *>(QString::fromLatin1(name));
}

void T_frmMain_Label::FormCreate(const QStringList &arguments) { app::startup::formCreate(arguments); }

void T_frmMain_Label::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormShow runs on the first show event only; later show events skip it.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// Start-up steps run in this order: show-time data, icon, feature table (loaded before its main
// lists are read), texts, library settings, printer list, then fonts. Problems are reported only
// after the window content is filled.
void T_frmMain_Label::FormShow()
{
    app::startup::formShowData();
    setWindowIcon(QIcon(platform::iconsFolder() + QStringLiteral("icon.ico")));
    app::featureTable().load();
    app::featureTable().readMainLists();
    // Sets the captions and the shared Lang000100xx texts before LoadPrinterList selects the first
    // printer.
    InitLanguage();
    app::startup::passLibrarySettings();
    LoadPrinterList();
    updateDeleteButton();
    const app::UiFont font = app::readUiFont();
    app::applyUiFont(this, font);
    // The font read here is also stored in the shared variables holder when that holder exists.
    if (app::TKoltVar *kolt = app::holders().koltVar.get()) {
        kolt->fontName = font.name;
        kolt->fontSize = font.size;
        kolt->fontCharset = font.charset;
    }
    // Not part of the specified start-up: without the language file or the model list the tool has no texts or no
    // models, and says so in English (the language file may be the missing piece).
    const QStringList problems = app::startup::problems();
    if (!problems.isEmpty())
        msg().warning(QString::fromLatin1(app::startup::kProblemsTitle), problems.join(u'\n'));
    if (!font.valid)
        msg().error(CommonTexts::titleError(), font.problem);
    const QString check = app::startup::portLibraryCheck();
    if (!check.isEmpty())
        msg().information(CommonTexts::titleMessage(), check + QStringLiteral("(ERRNO:20200628_101601)"));
    if (app::isDebugMode()) {
        app::logging::diagnosticBox(QStringLiteral("Test:\r\nToolType:%1\r\nOemCo:%2\r\nLanguage:%3")
                                        .arg(app::state().toolType, app::state().oemCo, app::state().languageCode));
        app::CommandLibrary::showForm(QStringLiteral("ZedEvovara"));
    }
    // Centres the window: the offset between the screen's centre and the widget's own centre
    // becomes its position.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void T_frmMain_Label::InitLanguage()
{
    using app::language::text;
    app::TKoltVar *kolt = app::holders().koltVar.get();
    // The version in the title is the _Version entry of the Global section of the language file.
    const QString fileVersion = platform::IniFile::read(app::language::languageFilePath(), QStringLiteral("Global"),
                                                        QStringLiteral("_Version"));
    // Caption style 1 takes the whole title from the OEM settings. Otherwise the title is the
    // translated caption, two spaces and the version, OEM-adjusted when the holder exists.
    if (kolt && kolt->oem().captionStyle == 1)
        setWindowTitle(kolt->oem().oemCaption(fileVersion));
    else
        setWindowTitle(text(QStringLiteral("FormMain_Label_Caption")) + QStringLiteral("  ") +
                       (kolt ? kolt->oem().effectiveVersion(fileVersion) : fileVersion));
    m_lblPrinterList->setText(text(QStringLiteral("FormMain_Label_lblPrinterList")));
    // Keys are built from object names, so btnAddPrinter reads FormMain_Label_btnAddPrinter.
    for (QPushButton *b : {m_btnAddPrinter, m_btnModifyPrinter, m_btnDeletePrinter, m_btnConnectTest, m_btnDFU,
                           m_btnLabelSensorPrintImage, m_btnQuit})
        b->setText(text(QStringLiteral("FormMain_Label_") + b->objectName()));
    m_gpbFunction->setTitle(text(QStringLiteral("FormMain_Label_gpbFunction")));
    // Function buttons whose captions come from explicit keys; Button1 to Button4 map to
    // descriptive keys instead of their object names.
    static const struct {
        const char *button;
        const char *key;
    } kCaptions[] = {
        {"btnPrinterInformation", "FormMain_Label_btnPrinterInformation"},
        {"btnPrintText", "FormMain_Label_btnPrintText"},
        {"btnPrintConfigInfo", "FormMain_Label_btnPrintConfigInfo"},
        {"btnStartLearn", "FormMain_Label_btnStartLearn"},
        {"btnFrontLearn", "FormMain_Label_btnFrontLearn"},
        {"btnModelTest", "FormMain_Label_btnModelTest"},
        {"btnParameterSetting", "FormMain_Label_btnParameterSetting"},
        {"btnFactorySetting", "FormMain_Label_btnFactorySetting"},
        {"Button1", "FormMain_Label_btnDLF"},
        {"Button2", "FormMain_Label_btnDLFile"},
        {"Button3", "FormMain_Label_btnDLUF"},
        {"Button4", "FormMain_Label_btnPrinterStatus"},
        {"btnCommandTest", "FormMain_Label_btnCommandTest"},
    };
    for (const auto &c : kCaptions)
        functionButton(c.button)->setText(text(QString::fromLatin1(c.key)));
    functionButton("btnAdvancedSettings")->setText(CommonTexts::get(QStringLiteral("Lang_All_00210172_14")));
    functionButton("btnRfidSet")->setText(text(QStringLiteral("Lang00010014")));
    m_btnDFU2->setText(text(QStringLiteral("Lang00010024")));
    m_msgDeletePrinter = text(QStringLiteral("FormMain_Label_MSGDeletePrinter"));
    m_msgRestore = text(QStringLiteral("FormMain_Label_MSGRestore"));
    // Copies the texts Lang00010001 to Lang00010025 into CommonTexts; the number is zero-padded to
    // two digits, so i = 7 gives Lang00010007.
    for (int i = 1; i <= 25; ++i) {
        const QString key = QStringLiteral("Lang000100%1").arg(i, 2, 10, QLatin1Char('0'));
        CommonTexts::set(key, text(key));
    }
}

void T_frmMain_Label::LoadPrinterList()
{
    QString error;
    // A load error is reported, but the records returned are still shown.
    const QList<PrinterRecord> records = PrinterListFile::loadWithDefault(app::state().modelList, &error);
    if (!error.isEmpty())
        msg().error(CommonTexts::titleError(), error);
    // m_loading stops the selection-changed handler from reselecting while the view is refilled,
    // and keeps lvPrinterListClick from overwriting the remembered row.
    m_loading = true;
    fillPrinterListView(m_lvPrinterList, records);
    m_loading = false;
    // An empty list leaves nothing selected and creates no printer object.
    if (!records.isEmpty()) {
        // Clamps the remembered row to the new list: with 3 records and row 5 remembered, row 2 is
        // selected.
        if (m_rememberedRow >= records.size())
            m_rememberedRow = records.size() - 1;
        m_loading = true;
        selectRow(m_rememberedRow);
        lvPrinterListClick();
        m_loading = false;
    }
}

QList<PrinterRecord> T_frmMain_Label::rows() const { return printerListViewRecords(m_lvPrinterList); }

int T_frmMain_Label::selectedRow() const
{
    const auto items = m_lvPrinterList->selectedItems();
    // Returns -1 when nothing is selected; otherwise the first selected item's top-level index.
    return items.isEmpty() ? -1 : m_lvPrinterList->indexOfTopLevelItem(items.first());
}

void T_frmMain_Label::selectRow(int row)
{
    // Out-of-range rows, including -1 and any row of an empty list, are ignored.
    if (row < 0 || row >= m_lvPrinterList->topLevelItemCount())
        return;
    QTreeWidgetItem *item = m_lvPrinterList->topLevelItem(row);
    m_lvPrinterList->setCurrentItem(item);
    item->setSelected(true);
}

// Enabled only with two or more printers, so the last one cannot be deleted; btnDeletePrinterClick
// checks the same.
void T_frmMain_Label::updateDeleteButton() { m_btnDeletePrinter->setEnabled(m_lvPrinterList->topLevelItemCount() > 1); }

void T_frmMain_Label::SetBtnPosi(QPushButton *button)
{
    // m_placed counts buttons placed since lvPrinterListClick reset it: even counts go left at x
    // 33, odd counts right at 66 plus the width. With 192 by 41 buttons and 60-pixel rows, n = 3
    // lands at (258, 85).
    const int n = m_placed;
    button->move(n % 2 == 0 ? 33 : 2 * 33 + button->width(), (n / 2) * (button->height() + 19) + 25);
    ++m_placed;
    button->setVisible(true);
}

void T_frmMain_Label::lvPrinterListClick()
{
    // With no selection, the remembered row is reselected and nothing else happens.
    const int row = selectedRow();
    if (row < 0) {
        selectRow(m_rememberedRow);
        return;
    }
    // During a reload the remembered row stays as it is, so reloads cannot move it.
    if (!m_loading)
        m_rememberedRow = row;
    // value() gives a default record for a row beyond the list.
    const PrinterRecord record = rows().value(row);
    selectPrinter(record);

    m_placed = 0;
    const ButtonLayout layout = functions::buttonLayout(app::isDebugMode());
    // Buttons not in the layout are hidden; placed ones are positioned in layout order, which
    // SetBtnPosi numbers from zero.
    for (QPushButton *b : m_functionButtons) {
        if (layout.placed.contains(b->objectName()))
            continue;
        b->setVisible(false);
    }
    for (const QString &name : layout.placed)
        SetBtnPosi(findChild<QPushButton *>(name));

    // Rows used, rounding up: 5 placed buttons take 3 rows, so t = 3 × (41 + 19) = 180.
    const int r = m_placed / 2 + (m_placed % 2);
    const int t = r * (functionButton("Button4")->height() + 19);
    m_gpbFunction->resize(m_gpbFunction->width(), t + 30);
    // With the group at 185, that puts the bottom buttons at 405 and makes the window 180 + 185 +
    // 30 + 80 = 475 high.
    const int dfuTop = t + m_gpbFunction->y() + 40;
    m_btnDFU->move(m_btnDFU->x(), dfuTop);
    m_btnLabelSensorPrintImage->move(m_btnLabelSensorPrintImage->x(), dfuTop);
    m_btnQuit->move(m_btnQuit->x(), dfuTop);
    m_btnMore->move(m_btnMore->x(), dfuTop);
    m_btnMore->setVisible(app::isDebugMode());
    m_mitemTest->setVisible(app::isDebugMode());
    m_btnDFU2->move(m_btnDFU->x() + m_btnDFU->width() + 8, dfuTop);
    m_btnDFU2->setVisible(layout.dfu2Visible);
    setFixedSize(width(), t + m_gpbFunction->y() + m_btnQuit->height() + 80);
    // The firmware button is hidden when the current port name contains COM.
    m_btnDFU->setVisible(!PrinterLib::instance().CurrentPort.contains(QStringLiteral("COM")));

    // Each selection recreates the printer object for the selected port before the device object
    // is created.
    createPrinterObject();
    functions::createDeviceObject();
}

void T_frmMain_Label::createPrinterObject()
{
    // A non-zero result is shown as the library's error text for that code.
    const int32_t r = PrinterLib::instance().CreatePrinter(comm::PortSet::TSPL, app::state().portPrinterName);
    if (r != 0)
        msg().error(CommonTexts::titleError(), PrinterLib::createErrorMessage(r));
}

void T_frmMain_Label::btnAddPrinterClick()
{
    if (selectedRow() < 0)
        selectRow(m_rememberedRow);
    m_dialog->mode = QStringLiteral("Add");
    m_dialog->exec();
    // A dialog result of -1 reloads the list and selects its last row.
    if (m_dialog->result == -1) {
        LoadPrinterList();
        selectRow(m_lvPrinterList->topLevelItemCount() - 1);
        lvPrinterListClick();
    }
    updateDeleteButton();
}

void T_frmMain_Label::btnModifyPrinterClick()
{
    if (selectedRow() < 0)
        selectRow(m_rememberedRow);
    // Uses the remembered row, which lvPrinterListClick keeps equal to the selection outside
    // reloads.
    const PrinterRecord record = rows().value(m_rememberedRow);
    m_dialog->mode = QStringLiteral("Modify");
    m_dialog->recordIndex = m_rememberedRow;
    m_dialog->modelName = record.model;
    m_dialog->portKind = record.kind;
    m_dialog->portDescriptor = record.descriptor;
    m_dialog->exec();
    if (m_dialog->result == -1) {
        LoadPrinterList();
        // Reselects the same row, which LoadPrinterList has clamped if the list shrank.
        selectRow(m_rememberedRow);
        lvPrinterListClick();
    }
}

void T_frmMain_Label::btnDeletePrinterClick()
{
    if (selectedRow() < 0)
        selectRow(m_rememberedRow);
    if (!msg().question(CommonTexts::titleWarn(), m_msgDeletePrinter))
        return;
    // The row is read again after the question; the guard also refuses when only one printer is
    // left.
    const int row = selectedRow();
    QList<PrinterRecord> records = rows();
    if (row < 0 || row >= records.size() || records.size() <= 1)
        return;
    QString error;
    // The file is read again under its lock: printers another program added meanwhile stay.
    if (!PrinterListFile::remove(row, records.at(row), &error)) {
        // Nothing was deleted: the file and the list stay as they were.
        msg().error(CommonTexts::titleError(), error);
        return;
    }
    // Rereads the file so the view also shows printers other programs added.
    records = PrinterListFile::readRecords();
    m_loading = true;
    fillPrinterListView(m_lvPrinterList, records);
    m_loading = false;
    // Selects the row that took the deleted one's place, or the new last row: deleting row 2 of 3
    // selects row 1.
    selectRow(std::min<int>(row, records.size() - 1));
    lvPrinterListClick();
    updateDeleteButton();
}

void T_frmMain_Label::btnConnectTestClick()
{
    if (selectedRow() < 0)
        selectRow(m_rememberedRow);
    connectionTest();
}

void T_frmMain_Label::MouseClick(QPushButton *button)
{
    const QString name = button->objectName();
    // beginFunction decides whether any function may run; false ends the click here.
    if (!functions::beginFunction())
        return;
    if (name == u"btnPrintConfigInfo") functions::printConfigInfo();
    else if (name == u"btnStartLearn") functions::startLearn();
    else if (name == u"btnFrontLearn") functions::frontLearn();
    else if (name == u"btnLabelSensorPrintImage") functions::labelSensorImage();
    else if (name == u"btnModelTest") functions::modelTest();
    else if (name == u"btnFactorySetting") functions::factoryReset(m_msgRestore);
    else {
        // Buttons without a direct action open the window named for them; an empty name opens
        // nothing.
        const QString window = functions::windowForButton(name);
        if (!window.isEmpty())
            openWindow(window);
        // Called even when no window name was found.
        if (name == u"btnPrintText")
            functions::afterPrintTextWindow(window);
    }
}

void T_frmMain_Label::btnParameterSettingClick()
{
    if (!functions::beginFunction())
        return;
    // functions::chooseSettingsWindow picks which settings window opens; openWindow ignores an
    // empty name.
    const QString window = functions::chooseSettingsWindow();
    openWindow(window);
}

void T_frmMain_Label::btnDFUClick()
{
    // The user confirms the update method (preset and locked after the printer's answer); Cancel ends here.
    const QString window = functions::firmwareUpdate([this](const QString &preset) {
        download::TfrmDownFirmwareSelType dialog(this);
        if (!preset.isEmpty())
            dialog.Preset(preset, true);
        dialog.exec();
        return functions::FirmwareChoice{dialog.chosen(), download::isBinMethod(dialog.chosenKey())};
    });
    if (!window.isEmpty())
        openWindow(window);
}

void T_frmMain_Label::btnDFU2Click() { openWindow(QStringLiteral("TfrmDFU_Sequoia")); }

void T_frmMain_Label::btnCommandTestClick()
{
    openWindow(QStringLiteral("T_frmCommandTest"));
    // The printer object is created again after the command-test window is opened.
    createPrinterObject();
}

void T_frmMain_Label::btnScanTestClick()
{
    // The scan test window opens only when the current port could be opened.
    if (functions::openCurrentPort())
        openWindow(QStringLiteral("T_frmScanTest"));
}

void T_frmMain_Label::Button4Click() { openWindow(QStringLiteral("T_frmPrinterStatus")); }
void T_frmMain_Label::btnRfidSetClick() { openWindow(QStringLiteral("TfrmRfidSet")); }
void T_frmMain_Label::btnAdvancedSettingsClick() { openWindow(QStringLiteral("TfrmAdvancedSettings")); }

// Pops the menu up 10 pixels below the cursor.
void T_frmMain_Label::btnMoreClick() { m_PMenuMore->popup(QCursor::pos() + QPoint(0, 10)); }

void T_frmMain_Label::mitemGetPrtBasNameClick()
{
    msg().information(CommonTexts::titleMessage(), QStringLiteral("Test - PrtDefName:") + app::state().rawModelName +
                                                       QStringLiteral(",PrtBasName:") + app::state().baseModelName);
}

void T_frmMain_Label::btnQuitClick() { close(); }

void T_frmMain_Label::openWindow(const QString &windowClass)
{
    if (windowClass.isEmpty())
        return;
    // An installed opener takes precedence over the registered windows.
    if (opener())
        opener()(windowClass, this);
    else
        openRegisteredWindow(windowClass, this);
}

void T_frmMain_Label::closeEvent(QCloseEvent *event)
{
    // Releases the printer before quitting the application; the destructor's later call then does
    // nothing.
    FormDestroy();
    event->accept();
    QApplication::quit();
}

void T_frmMain_Label::FormDestroy()
{
    // The flag makes release and shutdown run once, whichever of closeEvent or the destructor
    // comes first.
    if (m_destroyed)
        return;
    m_destroyed = true;
    // Releases the TSPL printer that createPrinterObject created, then shuts down the start-up
    // state.
    PrinterLib::instance().ReleasePrinter(comm::PortSet::TSPL);
    app::startup::shutdown();
}

} // namespace lu::printers
