#pragma once
// The settings window of the Pine family: the common settings window over the family's session.
#include "settings/SettingsWindow.h"

namespace lu::settings {

class T_frmParaSet_Pine : public SettingsWindow {
public:
    explicit T_frmParaSet_Pine(QWidget *parent = nullptr);
    T_frmParaSet_Pine(const SettingsContext &context, QWidget *parent);

    // Block to controls and controls to block, as "Set" and the open sequence use them.
    void SplitSetting();
    void ReplacePrintSetting();
    // Paper type changed: the reprint groups follow it.
    void cmbDetectModeChange();

private:
    comm::ParameterBlock replaced();
};

} // namespace lu::settings
