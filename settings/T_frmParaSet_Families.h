#pragma once
// The settings windows of the families beyond Pine and Juniper: the common settings window over each family's
// session, with the handlers the family's window has. The block windows share one base; each is a class of its
// own name so the main window, the tests and the CLI meet the same classes.
#include "settings/SettingsWindow.h"

namespace lu::settings {

// A block window of layout A, B or C.
class BlockFamilyWindow : public SettingsWindow {
public:
    BlockFamilyWindow(const QString &windowClass, const SettingsContext &context, QWidget *parent);

    // Block to controls and controls to block, as the open sequence and "Set" use them.
    void SplitSetting();
    comm::ParameterBlock ReplacePrintSetting();
    // The DHCP row changed: the address boxes follow it (Myrtle, Spruce, Spruce Gannet, Alder, Alder Gannet).
    void cmbDHCPChange();
};

#define LU_BLOCK_FAMILY_WINDOW(Name)                                                                               \
    class T_frmParaSet_##Name : public BlockFamilyWindow {                                                         \
    public:                                                                                                        \
        explicit T_frmParaSet_##Name(QWidget *parent = nullptr)                                                   \
            : T_frmParaSet_##Name(SettingsContext::current(), parent) {}                                          \
        T_frmParaSet_##Name(const SettingsContext &context, QWidget *parent)                                       \
            : BlockFamilyWindow(QStringLiteral("T_frmParaSet_" #Name), context, parent) {}                        \
    };

LU_BLOCK_FAMILY_WINDOW(Cedar)
LU_BLOCK_FAMILY_WINDOW(Fir)
LU_BLOCK_FAMILY_WINDOW(Beech)
LU_BLOCK_FAMILY_WINDOW(Aspen)
LU_BLOCK_FAMILY_WINDOW(Willow)
LU_BLOCK_FAMILY_WINDOW(Birch)
LU_BLOCK_FAMILY_WINDOW(Acacia)
LU_BLOCK_FAMILY_WINDOW(Hazel)
LU_BLOCK_FAMILY_WINDOW(Maple)
LU_BLOCK_FAMILY_WINDOW(Myrtle)
LU_BLOCK_FAMILY_WINDOW(Spruce)
LU_BLOCK_FAMILY_WINDOW(Spruce_Gannet)
LU_BLOCK_FAMILY_WINDOW(Alder)
LU_BLOCK_FAMILY_WINDOW(Alder_Gannet)
LU_BLOCK_FAMILY_WINDOW(Alder_Rowan)
LU_BLOCK_FAMILY_WINDOW(Cypress)
LU_BLOCK_FAMILY_WINDOW(Cypress_Gannet)

#undef LU_BLOCK_FAMILY_WINDOW

// The named-value window of the Yew family.
class T_frmParaSet_Yew : public SettingsWindow {
public:
    explicit T_frmParaSet_Yew(QWidget *parent = nullptr);
    T_frmParaSet_Yew(const SettingsContext &context, QWidget *parent);

    void cmbDHCPChange();
    void cmbJudgePaperModeChange();
    void cmbProtocolChange();
    void cmbReleasePaperChange();
};

// The numbered-key windows.
class T_frmParaSet_Sequoia : public SettingsWindow {
public:
    explicit T_frmParaSet_Sequoia(QWidget *parent = nullptr);
    T_frmParaSet_Sequoia(const SettingsContext &context, QWidget *parent);

    void cmbReleasePaperChange();
    // Leaving the print-to-stop box clamps it (-99 to 99 on the Sequoia model).
    void txtPrintToStopExit();
};

class T_frmParaSet_Oak : public SettingsWindow {
public:
    explicit T_frmParaSet_Oak(QWidget *parent = nullptr);
    T_frmParaSet_Oak(const SettingsContext &context, QWidget *parent);

    void cmbReleasePaperChange();
};

} // namespace lu::settings
