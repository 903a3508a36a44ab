/*
 * Turns a chosen PrinterRecord into the run state the printer functions use, and runs the
 * connection tests. selectPrinter derives the base name first and the port library name from it,
 * so those steps keep their order. It then stores the descriptor in PrinterLib and the kind in the
 * device record before reloading permissions. ensurePrinterObject and the connection tests use the
 * stored name and port.
 */
#include "printers/PrinterSelection.h"
#include "app/CommandLibrary.h"
#include "app/CommonTexts.h"
#include "app/Startup.h"
#include "app/TFTNVar.h"
#include "app/mdlGlobal.h"
#include "comm/mdlPrinterLib.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"

namespace lu::printers {

using app::CommonTexts;
using comm::PrinterLib;
using comm::PortSet;

QString baseModelNameFor(const QString &rawModel)
{
    bool changed = false;
    const QString out = app::CommandLibrary::transformPrtName(rawModel, &changed);
    // When transformPrtName reports no change, its output is ignored and the listed name stays, so
    // an unrecognized model keeps its own name.
    return changed ? out : rawModel;
}

QString portPrinterNameFor(const QString &baseModel)
{
    app::TKoltVar *kolt = app::holders().koltVar.get();
    QString word;
    // With an OEM profile's own name map, a miss falls to the fixed rule and an empty rule result
    // to the base name; otherwise the base name is the key in the Map section of the map file.
    if (kolt && kolt->oem().ownNameMap) {
        bool found = false;
        word = kolt->oem().mapName(baseModel, &found);
        if (!found)
            word = app::fixedCypressRule(baseModel);
        if (word.isEmpty())
            word = baseModel;
    } else {
        word = platform::IniFile::read(app::startup::mapFilePath(), QStringLiteral("Map"), baseModel);
    }
    QString name = app::CommandLibrary::transformPrtMapModel(word);
    const QString toolType = app::state().toolType;
    // Only the Label and Mobile tool types get the fallback; for others an empty name is returned.
    if (name.isEmpty() && (toolType == u"Label" || toolType == u"Mobile"))
        name = QStringLiteral("Poplar");
    return name;
}

void selectPrinter(const PrinterRecord &record)
{
    app::RunState &s = app::state();
    s.rawModelName = record.model;
    s.baseModelName = baseModelNameFor(record.model);
    app::CommandLibrary::setPrinterDefName(s.rawModelName);
    app::CommandLibrary::setPrinterBasName(s.baseModelName);
    s.portPrinterName = portPrinterNameFor(s.baseModelName);
    // The descriptor stored here is what connectionTest and the port-opening functions open.
    PrinterLib::instance().CurrentPort = record.descriptor;
    if (app::TKoltVar *kolt = app::holders().koltVar.get()) {
        kolt->device().portKindText = record.kind;
        kolt->device().portKindCode = portKindCode(record.kind);
    }
    app::featureTable().reloadPermissions();
}

void ensurePrinterObject(PortSet set)
{
    PrinterLib &ports = PrinterLib::instance();
    // An existing handle is kept, and only a missing or released one is created again with the
    // current port printer name.
    if (!ports.handle(set))
        ports.CreatePrinter(set, app::state().portPrinterName);
}

bool isOpenResult(int32_t result) { return result == comm::kPortOk || result == comm::kPortAlreadyOpen; }

namespace {
// Opens the port on the TSPL set and says how it went: anything but 0 (5 included) is the port error text, 0 the
// _ConnectOK text. The port is closed in both cases.
int32_t openAndReport(const QString &descriptor)
{
    PrinterLib &ports = PrinterLib::instance();
    const int32_t r = ports.OpenPort(PortSet::TSPL, descriptor);
    auto &msg = platform::MessageService::instance();
    // Result 5 counts as open for functions but is reported here with the error text.
    if (r != comm::kPortOk)
        msg.error(CommonTexts::titleError(), PrinterLib::portErrorMessage(r));
    else
        msg.information(CommonTexts::titleMessage(), CommonTexts::get(QStringLiteral("_ConnectOK")));
    ports.ClosePort(PortSet::TSPL);
    return r;
}
} // namespace

int32_t connectionTest()
{
    ensurePrinterObject(PortSet::TSPL);
    return openAndReport(PrinterLib::instance().CurrentPort);
}

int32_t connectionTestWithSettings(const QString &model, const QString &descriptor)
{
    // The dialog takes the library's output whatever its flag (empty without the library).
    const QString base = app::CommandLibrary::transformPrtName(model.trimmed());
    const QString printerName = portPrinterNameFor(base);
    // The test creates its own object for the entered model instead of going through
    // ensurePrinterObject. A non-zero creation result is shown and returned without opening the
    // port.
    const int32_t created = PrinterLib::instance().CreatePrinter(PortSet::TSPL, printerName);
    if (created != 0) {
        platform::MessageService::instance().error(CommonTexts::titleError(), PrinterLib::createErrorMessage(created));
        return created;
    }
    return openAndReport(descriptor);
}

} // namespace lu::printers
