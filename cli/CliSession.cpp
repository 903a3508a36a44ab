/*
 * Builds the session that every command-line command runs inside. The constructor runs the
 * start-up steps in a fixed order and prints each start-up problem, and a failed port library
 * check, as a warning on stderr; none of these stop the session. The destructor releases the TSPL
 * printer object before the shutdown steps. Between them, loadPrinterList gives the printer list,
 * and select makes one record the current printer and builds its port and device objects.
 */
#include "cli/CliSession.h"
#include "app/CommonTexts.h"
#include "app/Startup.h"
#include "app/TFTNVar.h"
#include "app/mdlGlobal.h"
#include "cli/CliMessageService.h"
#include "comm/mdlPrinterLib.h"
#include "printers/PrinterFunctions.h"
#include "printers/PrinterListFile.h"
#include "printers/PrinterSelection.h"

namespace lu::cli {

using comm::PrinterLib;

CliSession::CliSession(CliMessageService &messages, const QString &languageSwitch) : m_messages(messages)
{
    // The same steps as app/main.cpp and the main window's FormCreate and FormShow, without the widgets.
    const QStringList arguments = languageSwitch.isEmpty() ? QStringList() : QStringList{languageSwitch};
    // Only the debug questions run while the message service is in its start-up phase; every later
    // step reports through it normally.
    m_messages.setStartupPhase(true);
    app::startup::askDebugQuestions();
    m_messages.setStartupPhase(false);
    app::startup::createHolders(arguments);
    PrinterLib::instance().loadLibraries();
    app::startup::formCreate(arguments);
    app::startup::formShowData();
    app::featureTable().load();
    app::featureTable().readMainLists();
    app::startup::passLibrarySettings();
    // Start-up problems are no failure of the command: the tool goes on with what it has, as the window does.
    CliOutput out;
    for (const QString &problem : app::startup::problems())
        out.error(QStringLiteral("warning: ") + problem);
    const QString check = app::startup::portLibraryCheck();
    // An empty text means the port library check found nothing to report.
    if (!check.isEmpty())
        out.error(QStringLiteral("warning: ") + check + QStringLiteral("(ERRNO:20200628_101601)"));
}

CliSession::~CliSession()
{
    // The TSPL printer object is released before shutdown, while the port libraries are still
    // loaded.
    PrinterLib::instance().ReleasePrinter(comm::PortSet::TSPL);
    app::startup::shutdown();
}

QList<printers::PrinterRecord> CliSession::loadPrinterList()
{
    QString error;
    const QList<printers::PrinterRecord> records =
        printers::PrinterListFile::loadWithDefault(app::state().modelList, &error);
    // The error is shown, but the records are still returned, so a command can go on with the
    // default record.
    if (!error.isEmpty())
        m_messages.error(app::CommonTexts::titleError(), error);
    return records;
}

bool CliSession::select(const printers::PrinterRecord &record)
{
    // The record is made current first, because the TSPL printer object below is created from
    // app::state().portPrinterName.
    printers::selectPrinter(record);
    PrinterLib &ports = PrinterLib::instance();
    const int32_t r = ports.CreatePrinter(comm::PortSet::TSPL, app::state().portPrinterName);
    // Any nonzero code is a failure: its message is shown and no device command object is built.
    if (r != 0) {
        m_messages.error(app::CommonTexts::titleError(), PrinterLib::createErrorMessage(r));
        return false;
    }
    printers::functions::createDeviceObject();
    return true;
}

} // namespace lu::cli
