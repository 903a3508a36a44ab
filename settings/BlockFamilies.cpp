/*
 * Lists the block families and runs the settings window session of any one of them. blockFamily()
 * finds a family by window class. A BlockFamilySettings then takes that family's description to
 * the shared block session, first working out the Bluetooth flag into the context, and keeps the
 * family's behaviour for its hooks. Those hooks can re-detect the command language before the
 * read, check the password length before the write, and send the reset key action after it.
 */
#include "settings/BlockFamilies.h"
#include "comm/PrinterQueries.h"
#include "comm/mdlDevBasePrt.h"
#include "comm/mdlPrinterLib.h"

namespace lu::settings {

QList<BlockFamily> blockFamilies()
{
    return {cedarFamily(),       firFamily(),          beechFamily(),   willowFamily(),      birchFamily(),
            acaciaFamily(),      hazelFamily(),        myrtleFamily(),  spruceFamily(),      spruceGannetFamily(),
            mapleFamily(),       aspenFamily(),        alderFamily(),   alderGannetFamily(), alderRowanFamily(),
            cypressFamily(),     cypressGannetFamily()};
}

// The whole list is built again on each call and searched in order; the first family whose
// description has that window class is returned as a copy.
std::optional<BlockFamily> blockFamily(const QString &windowClass)
{
    for (BlockFamily &f : blockFamilies())
        if (f.description.windowClass == windowClass)
            return f;
    return std::nullopt;
}

namespace {
// An empty Bluetooth function gives false. Otherwise it is evaluated once, here, with the context
// as passed in.
SettingsContext withFlag(SettingsContext c, const BlockBehaviour &b)
{
    c.bluetooth = b.bluetooth && b.bluetooth(c);
    return c;
}
} // namespace

// The base class is built before m_behaviour, so withFlag() still reads family.behaviour before it
// is moved into the member.
BlockFamilySettings::BlockFamilySettings(BlockFamily family, SettingsContext context)
    : BlockSettingsSession(std::move(family.description), withFlag(std::move(context), family.behaviour)),
      m_behaviour(std::move(family.behaviour))
{
    applyRules();
}

bool BlockFamilySettings::open()
{
    if (m_behaviour.detectProtocol) {
        // The window asks again which language the printer speaks; the block read follows it.
        comm::PrinterLib &lib = comm::PrinterLib::instance();
        // The result of DetectProtocol() replaces the 1 set just before it.
        lib.ProtocolType = 1;
        lib.ProtocolType = comm::DetectProtocol();
    }
    return BlockSettingsSession::open();
}

// Only with the password check and the Bluetooth flag both on. The first BtPassword control whose
// trimmed text does not have 4 characters stops the check with an error, and the base check does
// not run: " 123 " trims to "123" and fails.
bool BlockFamilySettings::check()
{
    if (m_behaviour.checkPassword && m_context.bluetooth) {
        for (const Setting &s : m_description.settings)
            if (s.encoding == Encoding::BtPassword && m_form.text(s.control).trimmed().size() != 4) {
                showError(m_context.tr(QStringLiteral("_Err_BTPWD_Len")));
                return false;
            }
    }
    return BlockSettingsSession::check();
}

// Without resetAfterWrite this always returns true; with it, the result is false when the reset
// key action did not go out.
bool BlockFamilySettings::afterWrite()
{
    // SendDoKey reports true when the key action did not go out.
    return !m_behaviour.resetAfterWrite || !comm::SendDoKey(QStringLiteral("reset_printer"));
}

} // namespace lu::settings
