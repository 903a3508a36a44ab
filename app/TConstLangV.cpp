/*
 * Builds the holder of the basic texts. The constructor fixes the folders and the language file
 * name for the tool type, then selects a language code. It reads each basic key from that code's
 * section into m_texts. The texts are read once, so later changes to the language file are not
 * seen.
 */
#include "app/TConstLangV.h"
#include "app/mdlConstLangVar.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace lu::app {

const QStringList &TConstLangV::basicKeys()
{
    // Some keys appear twice; the second read stores the same value again, so the hash keeps one
    // entry per key.
    static const QStringList keys = {
        "_MSG_Title_Message", "_MSG_Title_Error", "_MSG_Title_Warn", "_Err_ReadData",
        "Lang_PwdNeeded", "Lang_Word_BreakDown", "Lang_Word_Colon", "Lang_Word_Exclamation", "Lang_Word_Space",
        "_Err_OpenPort", "_MSG_Title_Error", "Lang_Word_Success", "Lang_Word_fail", "Lang_Word_Open",
        "Lang_Word_Close", "Lang_Word_Set", "Lang_Word_Read", "Lang_NeededY", "Lang_NeededN", "Lang_PSelect",
        "Lang_PInput", "Lang_Word_InvalidIP", "Lang_Word_Pwd", "Lang_Word_RestoreFactorySet",
        "Lang_Word_ProtocolType", "Lang_Word_ProtocolT_CPCL", "Lang_Word_ProtocolT_ESC", "Lang_Word_Minutes",
        "Lang_Word_Jtzw", "Lang_WifiState", "Lang_WifiMode", "Lang_WifiName", "Lang_WifiDHCP",
        "Lang_Word_AdvancedSettings", "Lang_Word_AdvancedS1", "Lang_Word_SetBTFunction", "Lang_Word_BtState",
        "Lang_Word_BtName", "Lang_Word_SimplePairing", "Lang_Word_AppletFun", "Lang_Word_MacAddr", "Lang_BtPwdNums",
        "Lang_ShowPwd", "Lang_RestoreFNEsc", "FormPrinterManage_ConnectFailed", "_PaperType_Receipt",
        "_PaperType_BlackMark", "_PaperType_Label", "Lang_Word_cannotFindUSBPrinter",
        "Lang_Word_cannotConnectTCPIPPort", "Lang_Word_cannotFindLPTPort", "_MSG_Title_Message", "_OK", "_Cancel",
        "_Enable", "_Disable"};
    return keys;
}

TConstLangV::TConstLangV(const QString &commandLineCode, const QString &toolType, int systemLanguageId)
    : m_programFolder(platform::programFolder()), m_filesFolder(platform::filesFolder()),
      m_languageFile(language::languageFileNameFor(toolType))
{
    const QString path = m_filesFolder + m_languageFile;
    // Selection uses the same rule as start-up, but with this holder's own file name derived from
    // the tool type.
    m_code = language::select(commandLineCode, path, systemLanguageId).code;
    for (const QString &key : basicKeys()) {
        const QString v = platform::IniFile::read(path, m_code, key);
        // Only Lang_Word_Space goes through spaceText; every other value is stored as read, empty
        // when missing.
        m_texts.insert(key, key == u"Lang_Word_Space" ? language::spaceText(v) : v);
    }
}

} // namespace lu::app
