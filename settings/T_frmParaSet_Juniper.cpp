/*
 * Juniper's settings window: the constructor gives SettingsWindow a Juniper session, and each
 * combo handler reports its control's name through change().
 */
#include "settings/T_frmParaSet_Juniper.h"
#include "settings/JuniperSettings.h"

namespace lu::settings {

T_frmParaSet_Juniper::T_frmParaSet_Juniper(QWidget *parent) : T_frmParaSet_Juniper(SettingsContext::current(), parent) {}

T_frmParaSet_Juniper::T_frmParaSet_Juniper(const SettingsContext &context, QWidget *parent)
    : SettingsWindow(std::make_unique<JuniperSettings>(context), parent)
{
}

// The session must hear of the change before showForm, which draws the form the session has just
// updated.
void T_frmParaSet_Juniper::change(const QString &control)
{
    session().changed(control);
    showForm();
}

void T_frmParaSet_Juniper::cmbDHCPChange() { change(QStringLiteral("cmbDHCP")); }
void T_frmParaSet_Juniper::cmbJudgePaperModeChange() { change(QStringLiteral("cmbJudgePaperMode")); }
void T_frmParaSet_Juniper::cmbProtocolChange() { change(QStringLiteral("cmbProtocol")); }
void T_frmParaSet_Juniper::cmbReleasePaperChange() { change(QStringLiteral("cmbReleasePaper")); }

} // namespace lu::settings
