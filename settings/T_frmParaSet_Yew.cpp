/*
 * Yew's settings window over a Yew session; its four combo handlers each report one control name
 * to the session and then redraw the form.
 */
#include "settings/T_frmParaSet_Yew.h"
#include "settings/YewSettings.h"

namespace lu::settings {

namespace {
// The form is drawn only after changed() has updated it; reversing the two calls would show the
// old state.
void change(SettingsWindow &w, const char *control)
{
    w.session().changed(QLatin1String(control));
    w.showForm();
}
} // namespace

T_frmParaSet_Yew::T_frmParaSet_Yew(QWidget *parent) : T_frmParaSet_Yew(SettingsContext::current(), parent) {}
T_frmParaSet_Yew::T_frmParaSet_Yew(const SettingsContext &context, QWidget *parent)
    : SettingsWindow(std::make_unique<YewSettings>(context), parent)
{
}
void T_frmParaSet_Yew::cmbDHCPChange() { change(*this, "cmbDHCP"); }
void T_frmParaSet_Yew::cmbJudgePaperModeChange() { change(*this, "cmbJudgePaperMode"); }
void T_frmParaSet_Yew::cmbProtocolChange() { change(*this, "cmbProtocol"); }
void T_frmParaSet_Yew::cmbReleasePaperChange() { change(*this, "cmbReleasePaper"); }

} // namespace lu::settings
