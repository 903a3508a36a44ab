#pragma once
// The numbered-key settings window of the Sequoia family.
#include "settings/SettingsWindow.h"

namespace lu::settings {

class T_frmParaSet_Sequoia : public SettingsWindow {
public:
    explicit T_frmParaSet_Sequoia(QWidget *parent = nullptr);
    T_frmParaSet_Sequoia(const SettingsContext &context, QWidget *parent);

    void cmbReleasePaperChange();
    // Leaving the print-to-stop box clamps it (-99 to 99 on the Sequoia model).
    void txtPrintToStopExit();
};

} // namespace lu::settings
