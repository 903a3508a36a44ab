/*
 * Maps the settings window class names to their sessions and descriptions. The class list is the
 * fixed set the main window offers. createSettingsSession() first matches the five families that
 * have their own session class and then falls back to the block families' table.
 * builtDescriptions() gathers the same families' descriptions, named ones first.
 */
#include "settings/Families.h"
#include "settings/BlockFamilies.h"
#include "settings/JuniperSettings.h"
#include "settings/OakSettings.h"
#include "settings/SequoiaSettings.h"
#include "settings/PineSettings.h"
#include "settings/YewSettings.h"

namespace lu::settings {

const QStringList &settingsWindowClasses()
{
    // Built once on first call and shared by every caller afterwards.
    static const QStringList classes = {
        QStringLiteral("T_frmParaSet_Pine"),          QStringLiteral("T_frmParaSet_Cedar"),
        QStringLiteral("T_frmParaSet_Fir"),           QStringLiteral("T_frmParaSet_Beech"),
        QStringLiteral("T_frmParaSet_Aspen"),         QStringLiteral("T_frmParaSet_Willow"),
        QStringLiteral("T_frmParaSet_Birch"),         QStringLiteral("T_frmParaSet_Acacia"),
        QStringLiteral("T_frmParaSet_Hazel"),         QStringLiteral("T_frmParaSet_Maple"),
        QStringLiteral("T_frmParaSet_Myrtle"),        QStringLiteral("T_frmParaSet_Spruce"),
        QStringLiteral("T_frmParaSet_Spruce_Gannet"), QStringLiteral("T_frmParaSet_Alder"),
        QStringLiteral("T_frmParaSet_Alder_Gannet"),  QStringLiteral("T_frmParaSet_Alder_Rowan"),
        QStringLiteral("T_frmParaSet_Cypress"),       QStringLiteral("T_frmParaSet_Cypress_Gannet"),
        QStringLiteral("T_frmParaSet_Yew"),           QStringLiteral("T_frmParaSet_Juniper"),
        QStringLiteral("T_frmParaSet_Sequoia"),       QStringLiteral("T_frmParaSet_Oak"),
    };
    return classes;
}

// Names are compared exactly, case included. The context is copied into the new session, so the
// caller's context can go away afterwards.
std::unique_ptr<SettingsSession> createSettingsSession(const QString &windowClass, const SettingsContext &context)
{
    if (windowClass == u"T_frmParaSet_Pine")
        return std::make_unique<PineSettings>(context);
    if (windowClass == u"T_frmParaSet_Juniper")
        return std::make_unique<JuniperSettings>(context);
    if (windowClass == u"T_frmParaSet_Yew")
        return std::make_unique<YewSettings>(context);
    if (windowClass == u"T_frmParaSet_Sequoia")
        return std::make_unique<SequoiaSettings>(context);
    if (windowClass == u"T_frmParaSet_Oak")
        return std::make_unique<OakSettings>(context);
    // Any class other than the five above is looked up among the block families.
    if (std::optional<BlockFamily> family = blockFamily(windowClass))
        return std::make_unique<BlockFamilySettings>(std::move(*family), context);
    // Reached for any class that matches neither a named family nor a block family; callers must
    // handle the null result.
    return nullptr;
}

// The five named families come first, then the block families in blockFamilies() order, each
// description as a copy.
QList<FamilyDescription> builtDescriptions()
{
    QList<FamilyDescription> out = {pineDescription(), juniperDescription(), yewDescription(), sequoiaDescription(), oakDescription()};
    for (const BlockFamily &f : blockFamilies())
        out << f.description;
    return out;
}

} // namespace lu::settings
