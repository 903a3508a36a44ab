#include "settings/T_frmParaSet_Oak.h"
#include "settings/OakSettings.h"

namespace lu::settings {

T_frmParaSet_Oak::T_frmParaSet_Oak(QWidget *parent) : T_frmParaSet_Oak(SettingsContext::current(), parent) {}
T_frmParaSet_Oak::T_frmParaSet_Oak(const SettingsContext &context, QWidget *parent)
    : SettingsWindow(std::make_unique<OakSettings>(context), parent)
{
}
void T_frmParaSet_Oak::cmbReleasePaperChange() { runChange(QStringLiteral("cmbReleasePaper")); }

} // namespace lu::settings
