#include "settings/Windows.h"
#include "printers/WindowRegistry.h"
#include "settings/T_frmParaSet_Juniper.h"
#include "settings/T_frmParaSet_Pine.h"

namespace lu::settings {

namespace {
// A settings window lives for one modal showing.
template <typename Window>
void showModal(QWidget *parent)
{
    Window window(parent);
    window.exec();
}
} // namespace

void registerWindows()
{
    printers::registerWindow(QStringLiteral("T_frmParaSet_Pine"), showModal<T_frmParaSet_Pine>);
    printers::registerWindow(QStringLiteral("T_frmParaSet_Juniper"), showModal<T_frmParaSet_Juniper>);
}

} // namespace lu::settings
