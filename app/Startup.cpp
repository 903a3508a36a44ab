/*
 * Runs the start-up steps and shutdown over shared process state: the Holders singleton, the
 * RunState from state(), and the problem list and command-line language code kept here. The order
 * is askDebugQuestions, createHolders, formCreate, formShowData, passLibrarySettings and
 * portLibraryCheck, and then shutdown. createHolders reads the factoryMode and commandFlagByte
 * that askDebugQuestions sets. formShowData uses the code that formCreate stores and the koltVar
 * that createHolders builds. Problems gathered by formShowData are read through problems() and
 * reset by the next formCreate.
 */
#include "app/Startup.h"
#include "app/CommandLibrary.h"
#include "app/CommonTexts.h"
#include "app/LanguageLibrary.h"
#include "app/Logging.h"
#include "app/mdlConstLangVar.h"
#include "app/mdlGlobal.h"
#include "comm/mdlPrinterLib.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/SystemLanguage.h"
#include "platform/TextFile.h"

#include <QFileInfo>

namespace lu::app {

Holders &holders()
{
    static Holders h;
    return h;
}

namespace startup {

namespace {
// Cleared only by formCreate, so it holds the problems of the current start-up run.
QStringList g_problems;
// Set by formCreate from the first argument or forced in debug mode, and read by formShowData for
// language selection.
QString g_commandLineCode;

void problem(const QString &text) { g_problems << text; }
} // namespace

QStringList problems() { return g_problems; }
QString protocolFilePath() { return platform::filesFolder() + QStringLiteral("ProtocolType.ini"); }
QString mapFilePath() { return platform::filesFolder() + QStringLiteral("PrinterMap.ini"); }
QString modelListFilePath() { return platform::filesFolder() + QStringLiteral("CompanyPrinterList_Label.txt"); }

// Defaults are set before the marker check, so without the marker the tool runs in normal mode
// with flag byte 1; a yes to the second question sets flag byte 0 whatever the first answer was.
void askDebugQuestions()
{
    RunState &s = state();
    s.factoryMode = false;
    s.commandFlagByte = 1;
    if (!QFileInfo::exists(firstMarkerPath()))
        return;
    auto &msg = platform::MessageService::instance();
    if (msg.question(QString(), QStringLiteral("Ener DMode?")))
        setDebugMode(true);
    if (msg.question(QString(), QStringLiteral("Ener Factory Mode?"))) {
        s.factoryMode = true;
        s.commandFlagByte = 0;
    }
}

void createHolders(const QStringList &arguments)
{
    Holders &h = holders();
    h.constVar = std::make_unique<TConstVar>();
    // A temporary TKoltVar built only to read the tool type before the real holder exists.
    const QString toolType = TKoltVar(false, 1).toolType(); // the option file decides the language file
    // With no arguments the command-line code is empty, so the language file and the system
    // language decide.
    h.constLang = std::make_unique<TConstLangV>(arguments.isEmpty() ? QString() : language::codeForSwitch(arguments.first()),
                                                toolType, platform::systemLanguageId());
    h.globalVar = std::make_unique<TGlobalVar>();
    // Takes the values askDebugQuestions set, so that step must run first.
    h.koltVar = std::make_unique<TKoltVar>(state().factoryMode, state().commandFlagByte);
}

void formCreate(const QStringList &arguments)
{
    g_problems.clear();
    // Writes a line holding only the time stamp before the start line, in debug mode only.
    logging::write(QString());
    logging::write(logging::startLine());
    // Init is called only after a successful load.
    if (LanguageLibrary::load())
        LanguageLibrary::LangInit();
    if (CommandLibrary::load())
        CommandLibrary::CmdsInit();
    g_commandLineCode.clear();
    if (!arguments.isEmpty())
        g_commandLineCode = language::codeForSwitch(arguments.first());
    // Debug mode overrides any language given on the command line.
    if (isDebugMode())
        g_commandLineCode = QStringLiteral("1028");
}

void formShowData()
{
    RunState &s = state();
    // Step 13-14: file names, option file.
    const QString optionFile = platform::filesFolder() + QStringLiteral("Option.ini");
    // A missing option file has its specified fallback (tool type "Label", no OEM code) and raises no box.
    if (!QFileInfo::exists(optionFile))
        logging::write(QStringLiteral("files/Option.ini is missing; the tool works as the Label tool of the maker."));
    s.companyType = platform::IniFile::read(optionFile, QStringLiteral("Option"), QStringLiteral("CompanyType"));
    s.toolType = platform::IniFile::read(optionFile, QStringLiteral("Option"), QStringLiteral("ToolType"));
    // An absent or empty ToolType key falls back to Label, the same as a missing file.
    if (s.toolType.isEmpty())
        s.toolType = QStringLiteral("Label");
    s.oemCo = platform::IniFile::read(optionFile, QStringLiteral("Option"), QStringLiteral("OemCo"));
    language::setLanguageFileName(QStringLiteral("UtilityForLabelLanguage.ini"));
    logging::write(QStringLiteral("ToolType:") + s.toolType);
    logging::write(QStringLiteral("OemCo:") + s.oemCo);
    s.modelList.clear();

    // Step 15: language and common texts.
    const QString langFile = language::languageFilePath();
    const language::Selection sel = language::select(g_commandLineCode, langFile, platform::systemLanguageId());
    s.languageCode = sel.code;
    s.languageName = sel.name;
    // The selection still yields a code, so a missing file or section only records a problem, and
    // texts read as empty.
    if (!QFileInfo::exists(langFile))
        problem(QStringLiteral("The language file files/%1 is missing; texts stay empty.").arg(language::languageFileName()));
    else if (!platform::IniFile(langFile).hasSection(s.languageCode))
        problem(QStringLiteral("The language file files/%1 has no section for the language \"%2\"; texts stay empty.")
                    .arg(language::languageFileName(), s.languageCode));
    CommonTexts::clear();
    language::loadCommonTexts();

    // Step 18: the language library learns the language and the file.
    LanguageLibrary::setLanguageId(s.languageCode);
    // The language id is always passed, but the file name only when the file exists.
    if (QFileInfo::exists(langFile))
        LanguageLibrary::setLanguageFileFullName(langFile);

    // Step 19: OEM profile and model list.
    TKoltVar *kolt = holders().koltVar.get();
    std::unique_ptr<TOemClass> oem = selectOemProfile(s.toolType, s.oemCo);
    // A profile with its own list skips the file; otherwise an empty result, from a missing file
    // or one with only blank lines, is a problem.
    if (oem->ownModelList) {
        s.modelList = oem->modelList;
    } else {
        s.modelList = platform::readNonBlankLines(modelListFilePath());
        if (s.modelList.isEmpty())
            problem(QStringLiteral("The model list files/CompanyPrinterList_Label.txt is missing or empty."));
    }

    // Step 20 (data): protocol lists, general texts.
    comm::PrinterLib::instance().ProtocolType = 1;
    // Source 2 takes the profile's own list; any other value reads the key from the Protocol
    // section of ProtocolType.ini.
    auto protocolList = [&](int source, const QString &own, const char *key) {
        return source == 2 ? own : platform::IniFile::read(protocolFilePath(), QStringLiteral("Protocol"), QString::fromLatin1(key));
    };
    s.protocolListTSPL = protocolList(oem->tsplSource, oem->tsplList, "TSPL");
    s.protocolListESC = protocolList(oem->escSource, oem->escList, "ESC");
    s.protocolListCPCL = protocolList(oem->cpclSource, oem->cpclList, "CPCL");
    s.protocolListZPL = protocolList(oem->zplSource, oem->zplList, "ZPL");
    language::loadGeneralTexts();
    // Ownership of the profile moves to the holder; without a holder the profile is destroyed on
    // return.
    if (kolt)
        kolt->setOem(std::move(oem));
}

// Debug switch and paths go first, then tool type and OEM code, then the two ready calls; outside
// debug mode the paths are the placeholder, and getAppIsReady's answer is dropped.
void passLibrarySettings()
{
    const bool debug = isDebugMode();
    CommandLibrary::setIsDebug(debug);
    CommandLibrary::setBaseDbgPath(logging::debugLogFolder(debug));
    CommandLibrary::setLogFile(logging::logFilePath(debug));
    CommandLibrary::setToolType(state().toolType);
    CommandLibrary::setOemCo(state().oemCo);
    CommandLibrary::trySetAppToReady();
    CommandLibrary::getAppIsReady();
}

QString portLibraryCheck()
{
    if (!QFileInfo::exists(mapFilePath()))
        return QString();
    // The first key whose value is exactly Spruce, compared case-sensitively, decides; with no
    // match there is nothing to check.
    const QStringList keys = platform::IniFile::readKeys(mapFilePath(), QStringLiteral("Map"));
    QString matched;
    for (const QString &key : keys) {
        if (platform::IniFile::read(mapFilePath(), QStringLiteral("Map"), key) == u"Spruce") {
            matched = QStringLiteral("Spruce");
            break;
        }
    }
    if (matched.isEmpty())
        return QString();
    // The check uses a printer object of its own: the layer's TSPL object belongs to the printer selected just
    // before, and destroying it here would leave every later open of that printer without an object (-6).
    const comm::PortLibraryTable &tspl = comm::PrinterLib::instance().table(comm::PortSet::TSPL);
    const QString name = CommandLibrary::transformPrtMapModel(matched);
    const std::u16string u16name(reinterpret_cast<const char16_t *>(name.utf16()), name.size());
    void *handle = nullptr;
    // Without a creator the result is kNoPrinterObject, so the check reports failure.
    const int32_t r = tspl.PrinterCreator ? tspl.PrinterCreator(&handle, u16name.c_str()) : comm::kNoPrinterObject;
    // The object is destroyed at once; only the creator's return code matters, 0 meaning no
    // message.
    if (handle && tspl.PrinterDestroy)
        tspl.PrinterDestroy(&handle);
    return r == 0 ? QString() : QStringLiteral("TSPL ERR(CRT ERR)");
}

// Holders are released in reverse creation order; each library is uninitialised before unload,
// because unload clears the pointer that the uninit wrapper calls.
void shutdown()
{
    Holders &h = holders();
    h.koltVar.reset();
    h.globalVar.reset();
    h.constLang.reset();
    h.constVar.reset();
    LanguageLibrary::LangUnInit();
    LanguageLibrary::unload();
    CommandLibrary::CmdsUnInit();
    CommandLibrary::unload();
}

} // namespace startup

} // namespace lu::app
