#include "settings/T_frmParaSet_Yew.h"
#include "settings/YewSettings.h"

namespace lu::settings {

T_frmParaSet_Yew::T_frmParaSet_Yew(QWidget *parent) : T_frmParaSet_Yew(SettingsContext::current(), parent) {}
T_frmParaSet_Yew::T_frmParaSet_Yew(const SettingsContext &context, QWidget *parent)
    : SettingsWindow(std::make_unique<YewSettings>(context), parent)
{
}
void T_frmParaSet_Yew::cmbDHCPChange() { runChange(QStringLiteral("cmbDHCP")); }
void T_frmParaSet_Yew::cmbJudgePaperModeChange() { runChange(QStringLiteral("cmbJudgePaperMode")); }
void T_frmParaSet_Yew::cmbProtocolChange() { runChange(QStringLiteral("cmbProtocol")); }
void T_frmParaSet_Yew::cmbReleasePaperChange() { runChange(QStringLiteral("cmbReleasePaper")); }

} // namespace lu::settings
