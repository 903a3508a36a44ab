#pragma once
// The settings window of the Juniper family: the common settings window over the family's session.
#include "settings/SettingsWindow.h"

namespace lu::settings {

class T_frmParaSet_Juniper : public SettingsWindow {
public:
    explicit T_frmParaSet_Juniper(QWidget *parent = nullptr);
    T_frmParaSet_Juniper(const SettingsContext &context, QWidget *parent);

    // Printer to controls is the session's open; these run the change handlers as a user's change would.
    void cmbDHCPChange();
    void cmbJudgePaperModeChange();
    void cmbProtocolChange();
    void cmbReleasePaperChange();

private:
    void change(const QString &control);
};

} // namespace lu::settings
