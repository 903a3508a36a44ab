/*
 * Oak's settings window, whose only handler reports the release-paper combo to the Oak session and
 * redraws the form.
 */
#include "settings/T_frmParaSet_Oak.h"
#include "settings/OakSettings.h"

namespace lu::settings {

namespace {
// The session updates the form first; only then does showForm draw it.
void change(SettingsWindow &w, const char *control)
{
    w.session().changed(QLatin1String(control));
    w.showForm();
}
} // namespace

T_frmParaSet_Oak::T_frmParaSet_Oak(QWidget *parent) : T_frmParaSet_Oak(SettingsContext::current(), parent) {}
T_frmParaSet_Oak::T_frmParaSet_Oak(const SettingsContext &context, QWidget *parent)
    : SettingsWindow(std::make_unique<OakSettings>(context), parent)
{
}
void T_frmParaSet_Oak::cmbReleasePaperChange() { change(*this, "cmbReleasePaper"); }

} // namespace lu::settings
