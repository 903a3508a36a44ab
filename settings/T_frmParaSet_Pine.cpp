/*
 * Pine's settings window over a Pine session: it moves the parameter block into the form and back,
 * and it redraws after a paper-type change.
 */
#include "settings/T_frmParaSet_Pine.h"
#include "settings/PineSettings.h"

namespace lu::settings {

T_frmParaSet_Pine::T_frmParaSet_Pine(QWidget *parent) : T_frmParaSet_Pine(SettingsContext::current(), parent) {}

T_frmParaSet_Pine::T_frmParaSet_Pine(const SettingsContext &context, QWidget *parent)
    : SettingsWindow(std::make_unique<PineSettings>(context), parent)
{
}

void T_frmParaSet_Pine::SplitSetting()
{
    auto &s = static_cast<PineSettings &>(session());
    decodeBlock(s.description(), s.block(), s.context(), s.form());
    // Replays a paper-type change after the decode, so the groups that depend on it match the
    // decoded value before the form is shown.
    s.changed(QStringLiteral("cmbDetectMode"));
    showForm();
}

comm::ParameterBlock T_frmParaSet_Pine::replaced()
{
    auto &s = static_cast<PineSettings &>(session());
    return encodeBlock(s.description(), s.form(), s.context(), s.block());
}

// Runs the same encoding as replaced(); the block it returns goes no further than here.
void T_frmParaSet_Pine::ReplacePrintSetting() { replaced(); }

void T_frmParaSet_Pine::cmbDetectModeChange()
{
    session().changed(QStringLiteral("cmbDetectMode"));
    showForm();
}

} // namespace lu::settings
