#pragma once
// The block settings windows of layouts A, B and C beside Pine: the common settings window over each family's
// session. They share one base with their handlers; each is a class of its own name, as the main window opens it.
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

} // namespace lu::settings
