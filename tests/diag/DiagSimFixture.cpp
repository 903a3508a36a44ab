/*
 * Sets up and tears down the shared environment for the diagnostics' simulator tests. The
 * constructor loads the port libraries once per process, sets English, loads the common texts,
 * reads the four protocol lists from the program folder's ProtocolType.ini and loads the feature
 * table. select starts a simulator, resets the printer library, points it at the simulator's port,
 * sets the working model names and creates a TSPL printer object. The destructor closes and
 * releases the printer objects of the TSPL, CPCL and ESC port sets, then resets the library.
 */
#include "tests/diag/DiagSimFixture.h"
#include "app/CommonTexts.h"
#include "app/TFTNVar.h"
#include "app/mdlConstLangVar.h"
#include "app/mdlGlobal.h"
#include "comm/mdlPrinterLib.h"
#include "platform/IniFile.h"
#include "platform/Sleep.h"

#include <QDebug>

namespace lu::test {

using comm::PortSet;
using comm::PrinterLib;

DiagSimFixture::DiagSimFixture() : m_folder(std::make_unique<TestProgramFolder>(true, false))
{
    // The static flag outlives each fixture, so the libraries load only on the first construction
    // even though every test builds a new fixture.
    static bool loaded = false;
    if (!loaded) {
        PrinterLib::instance().loadLibraries(binDir());
        loaded = true;
    }
    platform::setSleepFunction({}); // real pauses: the printer needs them
    app::RunState &s = app::state();
    s.languageCode = QStringLiteral("1033");
    app::language::setLanguageFileName(QStringLiteral("UtilityForLabelLanguage.ini"));
    app::language::loadCommonTexts();
    // filesPath is joined directly to the file name, so it has to end with a path separator.
    const QString protocols = m_folder->filesPath() + QStringLiteral("ProtocolType.ini");
    s.protocolListTSPL = platform::IniFile::read(protocols, QStringLiteral("Protocol"), QStringLiteral("TSPL"));
    s.protocolListCPCL = platform::IniFile::read(protocols, QStringLiteral("Protocol"), QStringLiteral("CPCL"));
    s.protocolListESC = platform::IniFile::read(protocols, QStringLiteral("Protocol"), QStringLiteral("ESC"));
    s.protocolListZPL = platform::IniFile::read(protocols, QStringLiteral("Protocol"), QStringLiteral("ZPL"));
    app::featureTable().load();
    app::featureTable().readMainLists();
}

DiagSimFixture::~DiagSimFixture()
{
    PrinterLib &lib = PrinterLib::instance();
    // Each port is closed before its printer object is released.
    for (PortSet set : {PortSet::TSPL, PortSet::CPCL, PortSet::ESC}) {
        lib.ClosePort(set);
        lib.ReleasePrinter(set);
    }
    lib.reset();
}

bool DiagSimFixture::select(sim::SimulatorProcess &sim, const QString &model, const QStringList &args,
                            int protocolType)
{
    if (!sim.start(model, args)) {
        qWarning() << sim.errorString() << sim.standardError();
        return false;
    }
    PrinterLib &lib = PrinterLib::instance();
    // Resetting first drops the port and protocol state left by an earlier select, before the new
    // port and protocol type are set.
    lib.reset();
    lib.CurrentPort = sim.descriptor();
    lib.ProtocolType = protocolType;
    app::state().baseModelName = model;
    app::state().rawModelName = model;
    app::state().portPrinterName = QStringLiteral("Spruce");
    // Success means only that CreatePrinter returned kPortOk. The object is always made for the
    // TSPL port set, whatever protocolType is.
    return lib.CreatePrinter(PortSet::TSPL, QStringLiteral("Spruce")) == comm::kPortOk;
}

} // namespace lu::test
