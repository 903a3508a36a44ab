/*
 * Provides the actions behind the main window's function buttons for the selected printer.
 * buttonLayout decides which buttons appear, from the feature table and feature lists looked up by
 * app::state().baseModelName. A typical action opens the current port with openCurrentPort or
 * beginFunction, which also detects the protocol, sends raw bytes on the TSPL port set or a key
 * command, then closes the port. ProtocolType and LastPortResult on the shared PrinterLib instance
 * carry state from one call to the next. Several functions return a window class name instead of
 * acting, an empty string meaning there is nothing to open.
 */
#include "printers/PrinterFunctions.h"
#include "app/CommonTexts.h"
#include "app/Logging.h"
#include "app/Startup.h"
#include "app/TFTNVar.h"
#include "app/mdlConst_FTNNo.h"
#include "app/mdlGlobal.h"
#include "comm/PrinterQueries.h"
#include "comm/mdlDevBasePrt.h"
#include "comm/mdlPrinterLib.h"
#include "download/FirmwareMethod.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/Sleep.h"
#include "printers/PrinterSelection.h"

#include <QFileInfo>
#include <QProcess>

namespace lu::printers::functions {

using app::CommonTexts;
using app::featureTable;
using comm::PortSet;
using comm::PrinterLib;

namespace {
platform::MessageService &msg() { return platform::MessageService::instance(); }
const QString &model() { return app::state().baseModelName; }
// Both helpers look the key up for the current base model name, so answers follow the printer
// selection.
bool in(const char *key) { return featureTable().has(QString::fromLatin1(key), model()); }
bool inTrailing(const char *key) { return featureTable().hasTrailing(QString::fromLatin1(key), model()); }

// Raw bytes on the port the function opened (the TSPL set), then the port is closed.
void sendRawAndClose(const QByteArray &bytes)
{
    PrinterLib &ports = PrinterLib::instance();
    // The write result is kept in LastPortResult before the port closes, so it can still be read
    // afterwards.
    ports.LastPortResult = ports.WriteBytes(PortSet::TSPL, bytes);
    ports.ClosePort(PortSet::TSPL);
}

// A key command opens and closes the port itself, on the library of the printer's command language.
void keyCommand(const char *key)
{
    // Closes the port a function opened, since the key command opens its own.
    PrinterLib::instance().ClosePort(PortSet::TSPL);
    ensurePrinterObject(PrinterLib::instance().dispatched());
    comm::SendDoKey(QString::fromLatin1(key));
}
} // namespace

ButtonLayout buttonLayout(bool debug)
{
    ButtonLayout l;
    // Names are appended in call order, so the order of the calls below is the order of placed.
    auto place = [&l](const char *name, bool when) {
        if (when)
            l.placed << QString::fromLatin1(name);
    };
    // For the NIs keys a listed model hides the button; for the other keys a listed model shows
    // it.
    place("btnPrinterInformation", !in("NIsbtnPrinterInformation"));
    place("btnPrintText", true);
    place("btnPrintConfigInfo", true);
    place("btnStartLearn", !in("NIsbtnStartLearn"));
    place("btnFrontLearn", in("IsbtnFrontLearn"));
    place("btnParameterSetting", true);
    place("btnFactorySetting", true);
    place("Button2", in("IsbtnDLF"));
    place("btnModelTest", in("IsbtnModel"));
    place("Button3", in("x1"));
    place("Button1", in("IsbtnDLFont"));
    // These three lists are read from the feature file at every selection.
    place("btnCommandTest", app::isInList(app::readFeatureList(QStringLiteral("IsbtnCommandTest")), model()));
    place("Button4", app::isInList(app::readFeatureList(QStringLiteral("IsbtnPrinterStatus")), model()));
    place("btnScanTest", app::isInList(app::readFeatureList(QStringLiteral("HaveScanTest")), model()));
    // Debug mode always shows Advanced Settings, whatever the model.
    place("btnAdvancedSettings", in("FTN_AdvancedSettings_0") || debug);
    place("btnRfidSet", featureTable().hasRfid(model()));
    // The second DFU button is not part of placed; only its visibility is returned here.
    l.dfu2Visible = featureTable().featureGranted(QStringLiteral("FTNNo_DfuBin_Visible"));
    return l;
}

void createDeviceObject()
{
    // Without a holder nothing is created and any earlier device object stays.
    app::TKoltVar *kolt = app::holders().koltVar.get();
    if (!kolt)
        return;
    PrinterLib &ports = PrinterLib::instance();
    // The kind of command object follows whatever ProtocolType holds, i.e. the last detection.
    auto device = comm::createDeviceCommandObject(ports.ProtocolType);
    device->baseModelName = app::state().baseModelName;
    device->portPrinterName = app::state().portPrinterName;
    device->SetHandle(ports.CurrentHandle());
    // The new object replaces the previous one, which the holder no longer keeps.
    kolt->device().deviceObject = std::move(device);
    kolt->device().portDescriptor = ports.CurrentPort;
}

bool openCurrentPort(int32_t *result)
{
    PrinterLib &ports = PrinterLib::instance();
    ensurePrinterObject(PortSet::TSPL);
    const int32_t r = ports.OpenPort(PortSet::TSPL, ports.CurrentPort);
    ports.LastPortResult = r;
    // The raw result is optional; callers that only need success pass nothing.
    if (result)
        *result = r;
    // On failure the error box has already been shown, so callers only need to return.
    if (isOpenResult(r))
        return true;
    msg().error(CommonTexts::titleError(), PrinterLib::portErrorMessage(r));
    return false;
}

bool beginFunction()
{
    // In debug mode the function goes on without an open port, so it can be tried with no printer
    // attached.
    const bool open = openCurrentPort();
    if (!open && !app::isDebugMode())
        return false;
    PrinterLib &ports = PrinterLib::instance();
    // ProtocolType is 1 while DetectProtocol runs; its result then replaces it.
    ports.ProtocolType = 1;
    ports.ProtocolType = comm::DetectProtocol();
    if (app::isDebugMode())
        app::logging::diagnosticBox(QStringLiteral("Test:ProtocolType:") + QString::number(ports.ProtocolType));
    return true;
}

void printConfigInfo()
{
    PrinterLib &ports = PrinterLib::instance();
    // Checked first: a permission value of 2 for this key sends a plain self-test text command
    // before any model list is consulted.
    if (featureTable().permissionValue(QStringLiteral("0301000001")) == 2) {
        sendRawAndClose(QByteArrayLiteral("SELFTEST\r\n"));
    } else if (in("Oak_PrintSelf") || inTrailing("GDS")) {
        keyCommand("configguration_page");
    } else if (ports.ProtocolType == 0) {
        // The last byte is 1 for models on the Maple parameter list and 2 otherwise, making a
        // seven-byte sequence.
        const char m = inTrailing("Maple_ParameterSetting") ? 1 : 2;
        sendRawAndClose(QByteArray("\x1D\x28\x41\x02\x00\x00", 6) + m);
    } else {
        // The port is closed whether or not the self-test failed.
        const int32_t r = ports.SelfTest();
        if (r != 0)
            msg().error(CommonTexts::titleError(), PrinterLib::portErrorMessage(r));
        ports.ClosePort(PortSet::TSPL);
    }
}

void startLearn()
{
    // Either path closes the port: keyCommand before sending, sendRawAndClose after.
    if (in("Oak_AutoLearn") || inTrailing("GDS"))
        keyCommand("calibrate_sensor");
    else
        sendRawAndClose(QByteArrayLiteral("ZZZLEARN\r\n"));
}

bool frontLearn()
{
    PrinterLib &ports = PrinterLib::instance();
    // Only a permission value of 1 asks first; declining closes the port the caller opened and
    // sends nothing.
    if (featureTable().permissionValue(QStringLiteral("0302000001")) == 1) {
        // The first placeholder of the text becomes a line break.
        const QString q = app::replaceFirstPlaceholder(CommonTexts::get(QStringLiteral("Lang_All_00210090_11")),
                                                       QStringLiteral("\r\n"));
        if (!msg().question(CommonTexts::titleWarn(), q)) {
            ports.ClosePort(PortSet::TSPL);
            return false;
        }
    }
    // The read command for front_ad goes out on the open port; the printer starts learning on it. Its answer is
    // read and dropped before the port closes, so that no later read takes it for its own answer. The function's
    // result stays the write's.
    const int32_t written = ports.WriteBytes(PortSet::TSPL, comm::BuildGetVal(QStringLiteral("front_ad")));
    // The answer is read only when the write succeeded.
    if (written == comm::kPortOk)
        comm::ReadValAnswer(PortSet::TSPL);
    ports.LastPortResult = written;
    ports.ClosePort(PortSet::TSPL);
    msg().information(CommonTexts::titleMessage(), CommonTexts::get(QStringLiteral("SendOkTip")));
    return true;
}

void labelSensorImage()
{
    // keyCommand closes the TSPL port first, so no open port is needed here.
    keyCommand("graph_sensor");
    PrinterLib::instance().ClosePort();
}

void modelTest()
{
    PrinterLib &ports = PrinterLib::instance();
    // The GDS test page comes first; otherwise protocol 1 gets a text command and the rest one of
    // two byte sequences chosen by the ModelPrintOtherCMD list.
    if (inTrailing("GDS"))
        keyCommand("tph_test_page");
    else if (ports.ProtocolType == 1)
        sendRawAndClose(QByteArrayLiteral("ZZZDENSITYTST\r\n"));
    else if (!inTrailing("ModelPrintOtherCMD"))
        sendRawAndClose(QByteArray("\x12\x56", 2));
    else
        sendRawAndClose(QByteArray("\x1B\x1B\x04", 3));
}

bool factoryReset(const QString &question)
{
    PrinterLib &ports = PrinterLib::instance();
    // Declining closes the port the caller opened, sends nothing and returns false.
    if (!msg().question(CommonTexts::titleWarn(), question)) {
        ports.ClosePort(PortSet::TSPL);
        return false;
    }
    // The key command wins whenever the permission or either model list applies; the Maple byte
    // sequence needs protocol 0 as well.
    if (featureTable().permissionValue(QStringLiteral("0304000001")) == 1 || in("Oak_FactorySetting") ||
        inTrailing("GDS"))
        keyCommand("factory_default");
    else if (inTrailing("Maple_ParameterSetting") && ports.ProtocolType == 0)
        sendRawAndClose(QByteArray("\x1B\x1B\x20", 3));
    else
        sendRawAndClose(QByteArray("\x1B\x21\x52", 3));
    return true;
}

// Maps a button to the window it opens; an empty result means no window, either after an error box
// or because the button is not handled here.
QString windowForButton(const QString &button)
{
    PrinterLib &ports = PrinterLib::instance();
    if (button == u"btnPrinterInformation") {
        // Protocol 0 printers cannot show this window; an error is shown instead.
        if (ports.ProtocolType != 0)
            return QStringLiteral("T_frmPrinterInformation");
        msg().error(CommonTexts::titleError(), CommonTexts::get(QStringLiteral("_Err_ProtocolFunction")));
        return QString();
    }
    if (button == u"btnPrintText") {
        // The feature grant takes precedence over the protocol type.
        if (featureTable().featureGranted(QStringLiteral("FTNNo_btnPrintText_Form1")))
            return QStringLiteral("T_frmPrintTextLabelCpclOakbt");
        return ports.ProtocolType == 1 ? QStringLiteral("T_frmPrintTextLabel") : QStringLiteral("T_frmPrintText");
    }
    if (button == u"Button1")
        return QStringLiteral("TfrmDLUF");
    if (button == u"Button2")
        return in("DLFile_Juniper") ? QStringLiteral("TfrmDLFile_Juniper") : QStringLiteral("TfrmDLFile");
    if (button == u"Button3")
        return QStringLiteral("TfrmDLF");
    return QString();
}

// After the CPCL window the port is just closed; after any other window a printer object is
// created again on the TSPL set. An empty name does nothing.
void afterPrintTextWindow(const QString &window)
{
    PrinterLib &ports = PrinterLib::instance();
    if (window == u"T_frmPrintTextLabelCpclOakbt") {
        ports.ClosePort();
    } else if (!window.isEmpty()) {
        const int32_t r = ports.CreatePrinter(PortSet::TSPL, app::state().portPrinterName);
        if (r != 0)
            msg().error(CommonTexts::titleError(), PrinterLib::createErrorMessage(r));
    }
}

int settingsType(QString *matchedList)
{
    // readNow rows read their list from the feature file at every call instead of from the loaded
    // feature table.
    struct Row {
        int type;
        const char *key;
        bool readNow;
    };
    static const Row kRows[] = {
        {1, "Larch_NoNetParameterSetting", false}, {2, "Pine_ParameterSetting", false},
        {3, "Oak_ParameterSetting", false},        {4, "Willow_ParameterSetting", false},
        {5, "Hazel_ParameterSetting", false},      {6, "Acacia_ParameterSetting", false},
        {7, "Birch_ParameterSetting", false},      {8, "Cedar_ParameterSetting", true},
        {9, "Aspen_ParameterSetting", true},       {10, "Yew_ParameterSetting", false},
        {11, "Fir_ParameterSetting", true},        {12, "Cypress_ParameterSetting", false},
        {13, "Maple_ParameterSetting", false},     {14, "Myrtle_ParameterSetting", false},
        {15, "Beech_ParameterSetting", false},     {16, "Larch_ParameterSetting", false},
        {17, "Sequoia_ParameterSetting", false},   {18, "Spruce_ParameterSetting", false},
        {19, "Juniper_ParameterSetting", false},
    };
    // The first matching row wins, so the order decides for a model on several lists: one on both
    // the Pine and Oak lists gets 2.
    for (const Row &row : kRows) {
        const QString key = QString::fromLatin1(row.key);
        const QString list = row.readNow ? app::readFeatureList(key) : featureTable().list(key);
        QString holly;
        // Type 13 also accepts models on the Holly list, and then reports both lists joined by "
        // ,".
        if (row.type == 13)
            holly = featureTable().list(QStringLiteral("Holly_ParameterSetting"));
        if (app::isInList(list, model()) || (row.type == 13 && app::isInList(holly, model()))) {
            if (matchedList)
                *matchedList = row.type == 13 ? list + QStringLiteral("   ,") + holly : list;
            return row.type;
        }
    }
    // No list matched: type 20 and "..." as the matched list.
    if (matchedList)
        *matchedList = QStringLiteral("...");
    return 20;
}

QString settingsWindowName(int type, bool firmwareAtLeast)
{
    // Types 12, 16 and 18 pick their Gannet window when the firmware is below the threshold; 13
    // and 20 share the default.
    switch (type) {
    case 1: return QStringLiteral("T_frmParaSet_Alder_Rowan");
    case 2: return QStringLiteral("T_frmParaSet_Pine");
    case 3: return QStringLiteral("T_frmParaSet_Oak");
    case 4: return QStringLiteral("T_frmParaSet_Willow");
    case 5: return QStringLiteral("T_frmParaSet_Hazel");
    case 6: return QStringLiteral("T_frmParaSet_Acacia");
    case 7: return QStringLiteral("T_frmParaSet_Birch");
    case 8: return QStringLiteral("T_frmParaSet_Cedar");
    case 9: return QStringLiteral("T_frmParaSet_Aspen");
    case 10: return QStringLiteral("T_frmParaSet_Yew");
    case 11: return QStringLiteral("T_frmParaSet_Fir");
    case 12: return firmwareAtLeast ? QStringLiteral("T_frmParaSet_Cypress") : QStringLiteral("T_frmParaSet_Cypress_Gannet");
    case 14: return QStringLiteral("T_frmParaSet_Myrtle");
    case 15: return QStringLiteral("T_frmParaSet_Beech");
    case 16: return firmwareAtLeast ? QStringLiteral("T_frmParaSet_Alder") : QStringLiteral("T_frmParaSet_Alder_Gannet");
    case 17: return QStringLiteral("T_frmParaSet_Sequoia");
    case 18: return firmwareAtLeast ? QStringLiteral("T_frmParaSet_Spruce") : QStringLiteral("T_frmParaSet_Spruce_Gannet");
    case 19: return QStringLiteral("T_frmParaSet_Juniper");
    default: return QStringLiteral("T_frmParaSet_Maple"); // 13 and 20
    }
}

QString chooseSettingsWindow()
{
    QString matched;
    const int type = settingsType(&matched);
    bool atLeast = true;
    // Only these three types depend on the firmware; 16 is checked against 1.03.0, 12 and 18
    // against 1.0.0, and all others keep true.
    if (type == 12 || type == 18 || type == 16) {
        // The version query opens and closes the port itself.
        PrinterLib::instance().ClosePort(PortSet::TSPL);
        atLeast = comm::QueryFirmwareAtLeast(type == 16 ? QStringLiteral("1.03.0") : QStringLiteral("1.0.0"));
    }
    if (app::isDebugMode()) {
        // Debug mode passes 2 when no list matched and 1 otherwise, then shows the chosen type.
        app::logging::selectionDiagnostic(matched, type == 20 ? 2 : 1);
        msg().input(QStringLiteral("Title:Test - SetParaSetType"), QStringLiteral("SetParaSetType:"),
                    QString::number(type));
    }
    return settingsWindowName(type, atLeast);
}

bool startOutsideUpdateProgram()
{
    const QString program = platform::programFolder() + QStringLiteral("FWUpdate/Dfu Update Tool");
    // Starts the update tool from the FWUpdate folder, with that folder as its working directory.
    return QProcess::startDetached(program, {}, platform::programFolder() + QStringLiteral("FWUpdate"));
}

std::optional<QString> readUpdateMethod()
{
    PrinterLib &ports = PrinterLib::instance();
    // nullopt only when the port cannot be opened; a failed read still gives a string, possibly
    // empty.
    if (!openCurrentPort())
        return std::nullopt;
    // The read command goes out on the port this function opened; the answer is read 200 ms later.
    ports.LastPortResult = ports.WriteBytes(PortSet::TSPL, comm::BuildGetVal(QStringLiteral("update_method")));
    platform::sleepMs(200);
    uint8_t buffer[512] = {};
    int32_t received = 0;
    QString answer;
    // On a successful read, zero bytes are dropped and each other byte becomes one character of
    // its byte value.
    if (ports.ReadUntilEnd(PortSet::TSPL, buffer, 512, 0, &received) == 0)
        for (int i = 0; i < received; ++i)
            if (buffer[i])
                answer += QChar(buffer[i]);
    ports.ClosePort(PortSet::TSPL);
    return answer.trimmed();
}

QString firmwareUpdate(const FirmwareChooser &chooser)
{
    // With this grant the printer is asked for its update method first; an unopened port or an
    // unconfirmed choice ends here with nothing opened. Without a chooser a default-constructed
    // choice is used.
    if (featureTable().featureGranted(QStringLiteral("FTNNo_Dfu_UpdateMethod1"))) {
        const std::optional<QString> answer = readUpdateMethod();
        if (!answer)
            return QString();
        // "DFU" and "BIN" preset their method whatever their letter case.
        const FirmwareChoice choice = chooser ? chooser(download::presetMethodFor(*answer)) : FirmwareChoice{};
        if (!choice.confirmed)
            return QString();
        // A binary choice opens the Sequoia DFU window; any other confirmed choice falls through
        // to the model checks below.
        if (choice.binary)
            return QStringLiteral("TfrmDFU_Sequoia");
    }
    // Checked in order: GDL models, then the Sequoia DFU list; both open a window without touching
    // the port.
    if (in("IsbtnGDL"))
        return QStringLiteral("TfrmGDL");
    if (app::isInList(app::readFeatureList(QStringLiteral("Sequoia_DFU")), model()))
        return QStringLiteral("TfrmDFU_Sequoia");
    // Unless the model skips it, a mode command goes out on the opened port, text or byte form as
    // the Oak_DfuMode list decides; a port that cannot be opened ends here before the external
    // tool is started.
    if (!inTrailing("DFUWithoutCMD")) {
        if (!openCurrentPort())
            return QString();
        if (!app::isInList(app::readFeatureList(QStringLiteral("Oak_DfuMode")), model()))
            sendRawAndClose(QByteArrayLiteral("ZZZDFUMODE\r\n"));
        else
            sendRawAndClose(QByteArray("\x1D\x75\x55\xAA", 4));
    }
    // The update runs in the external tool, so no window name is returned.
    startOutsideUpdateProgram();
    return QString();
}

} // namespace lu::printers::functions
