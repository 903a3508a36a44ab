/*
 * Reads ToolType and OemCo once from section Option of files/Option.ini. An empty ToolType becomes
 * "Label", while an empty OemCo stays empty. The OEM profile is a plain TOemClass until setOem()
 * replaces it.
 */
#include "app/TKoltVar.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace lu::app {

TKoltVar::TKoltVar(bool factoryMode, uint8_t commandFlagByte)
    : m_optionFile(platform::filesFolder() + QStringLiteral("Option.ini")), m_factoryMode(factoryMode),
      m_commandFlagByte(commandFlagByte), m_oem(std::make_unique<TOemClass>())
{
    m_toolType = platform::IniFile::read(m_optionFile, QStringLiteral("Option"), QStringLiteral("ToolType"));
    if (m_toolType.isEmpty())
        m_toolType = QStringLiteral("Label");
    m_oemCo = platform::IniFile::read(m_optionFile, QStringLiteral("Option"), QStringLiteral("OemCo"));
}

} // namespace lu::app
