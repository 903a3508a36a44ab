#pragma once
// The numbered-key settings window of the Oak family.
#include "settings/SettingsWindow.h"

namespace lu::settings {

class T_frmParaSet_Oak : public SettingsWindow {
public:
    explicit T_frmParaSet_Oak(QWidget *parent = nullptr);
    T_frmParaSet_Oak(const SettingsContext &context, QWidget *parent);

    void cmbReleasePaperChange();
};

} // namespace lu::settings
