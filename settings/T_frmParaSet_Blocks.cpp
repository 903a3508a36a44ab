/*
 * Creates the window for block families. It looks up the family for the window class, wraps it in
 * a BlockFamilySettings session, and adds handlers that decode the held block into the form,
 * encode the form over it, and react to the DHCP list.
 */
#include "settings/T_frmParaSet_Blocks.h"
#include "settings/BlockFamilies.h"

namespace lu::settings {

namespace {
std::unique_ptr<SettingsSession> blockSession(const QString &windowClass, const SettingsContext &context)
{
    std::optional<BlockFamily> family = blockFamily(windowClass);
    Q_ASSERT(family);
    return std::make_unique<BlockFamilySettings>(std::move(*family), context);
}

void change(SettingsWindow &w, const char *control)
{
    w.session().changed(QLatin1String(control));
    w.showForm();
}
} // namespace

BlockFamilyWindow::BlockFamilyWindow(const QString &windowClass, const SettingsContext &context, QWidget *parent)
    : SettingsWindow(blockSession(windowClass, context), parent)
{
}

void BlockFamilyWindow::SplitSetting()
{
    // The constructor always creates a BlockFamilySettings session, so this downcast matches.
    auto &s = static_cast<BlockFamilySettings &>(session());
    decodeBlock(s.description(), s.block(), s.context(), s.form());
    // The empty control name runs the change handler with no particular control, then the rules,
    // for the freshly decoded values.
    s.changed(QString());
    showForm();
}

comm::ParameterBlock BlockFamilyWindow::ReplacePrintSetting()
{
    auto &s = static_cast<BlockFamilySettings &>(session());
    // Only encodes the form; nothing is written, and the block last read is the base.
    return encodeBlock(s.description(), s.form(), s.context(), s.block());
}

void BlockFamilyWindow::cmbDHCPChange() { change(*this, "cmbDHCP"); }

} // namespace lu::settings
