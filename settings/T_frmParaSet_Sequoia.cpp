/*
 * Sequoia's settings window over a Sequoia session. The release-paper combo goes through the
 * session and a redraw, while leaving the print-to-stop box goes to CheckValue with that box's
 * name.
 */
#include "settings/T_frmParaSet_Sequoia.h"
#include "settings/SequoiaSettings.h"

namespace lu::settings {

namespace {
// Session first, so that showForm draws the updated form.
void change(SettingsWindow &w, const char *control)
{
    w.session().changed(QLatin1String(control));
    w.showForm();
}
} // namespace

T_frmParaSet_Sequoia::T_frmParaSet_Sequoia(QWidget *parent) : T_frmParaSet_Sequoia(SettingsContext::current(), parent) {}
T_frmParaSet_Sequoia::T_frmParaSet_Sequoia(const SettingsContext &context, QWidget *parent)
    : SettingsWindow(std::make_unique<SequoiaSettings>(context), parent)
{
}
void T_frmParaSet_Sequoia::cmbReleasePaperChange() { change(*this, "cmbReleasePaper"); }
void T_frmParaSet_Sequoia::txtPrintToStopExit() { CheckValue(QStringLiteral("txtPrintToStop")); }

} // namespace lu::settings
