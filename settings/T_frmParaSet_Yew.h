#pragma once
// The named-value settings window of the Yew family.
#include "settings/SettingsWindow.h"

namespace lu::settings {

class T_frmParaSet_Yew : public SettingsWindow {
public:
    explicit T_frmParaSet_Yew(QWidget *parent = nullptr);
    T_frmParaSet_Yew(const SettingsContext &context, QWidget *parent);

    void cmbDHCPChange();
    void cmbJudgePaperModeChange();
    void cmbProtocolChange();
    void cmbReleasePaperChange();
};

} // namespace lu::settings
