/*
 * Registers each settings window under a class name so the main window can open it by that name.
 * Each registered function builds the window on the stack with the given parent, runs it modally
 * and destroys it on return. A session window therefore starts every showing with a new session
 * built from SettingsContext::current() at that moment. For the block windows, the key is the same
 * text the class passes to its base as its window class, and that text is also the name used to
 * look up its family description, so a key and its class must change together. Registration has to
 * happen before any window is opened by name.
 */
#include "settings/Windows.h"
#include "printers/WindowRegistry.h"
#include "settings/T_frmParaSet_Blocks.h"
#include "settings/T_frmParaSet_Juniper.h"
#include "settings/T_frmParaSet_Oak.h"
#include "settings/T_frmParaSet_Pine.h"
#include "settings/T_frmParaSet_Sequoia.h"
#include "settings/T_frmParaSet_Yew.h"
#include "settings/TfrmAdvancedSettings.h"

namespace lu::settings {

namespace {
// A settings window lives for one modal showing.
template <typename Window>
void showModal(QWidget *parent)
{
    // Only the parent-only constructor is used here; for the session windows it takes
    // SettingsContext::current().
    Window window(parent);
    window.exec();
}
} // namespace

void registerWindows()
{
    printers::registerWindow(QStringLiteral("T_frmParaSet_Pine"), showModal<T_frmParaSet_Pine>);
    printers::registerWindow(QStringLiteral("T_frmParaSet_Juniper"), showModal<T_frmParaSet_Juniper>);
    printers::registerWindow(QStringLiteral("TfrmAdvancedSettings"), showModal<TfrmAdvancedSettings>);
    // From here on, the keys match the class names made by the block macro: "T_frmParaSet_"
    // followed by the name given to it.
    printers::registerWindow(QStringLiteral("T_frmParaSet_Cedar"), showModal<T_frmParaSet_Cedar>);
    printers::registerWindow(QStringLiteral("T_frmParaSet_Fir"), showModal<T_frmParaSet_Fir>);
    printers::registerWindow(QStringLiteral("T_frmParaSet_Beech"), showModal<T_frmParaSet_Beech>);
    printers::registerWindow(QStringLiteral("T_frmParaSet_Aspen"), showModal<T_frmParaSet_Aspen>);
    printers::registerWindow(QStringLiteral("T_frmParaSet_Willow"), showModal<T_frmParaSet_Willow>);
    printers::registerWindow(QStringLiteral("T_frmParaSet_Birch"), showModal<T_frmParaSet_Birch>);
    printers::registerWindow(QStringLiteral("T_frmParaSet_Acacia"), showModal<T_frmParaSet_Acacia>);
    printers::registerWindow(QStringLiteral("T_frmParaSet_Hazel"), showModal<T_frmParaSet_Hazel>);
    printers::registerWindow(QStringLiteral("T_frmParaSet_Maple"), showModal<T_frmParaSet_Maple>);
    printers::registerWindow(QStringLiteral("T_frmParaSet_Myrtle"), showModal<T_frmParaSet_Myrtle>);
    printers::registerWindow(QStringLiteral("T_frmParaSet_Spruce"), showModal<T_frmParaSet_Spruce>);
    printers::registerWindow(QStringLiteral("T_frmParaSet_Spruce_Gannet"), showModal<T_frmParaSet_Spruce_Gannet>);
    printers::registerWindow(QStringLiteral("T_frmParaSet_Alder"), showModal<T_frmParaSet_Alder>);
    printers::registerWindow(QStringLiteral("T_frmParaSet_Alder_Gannet"), showModal<T_frmParaSet_Alder_Gannet>);
    printers::registerWindow(QStringLiteral("T_frmParaSet_Alder_Rowan"), showModal<T_frmParaSet_Alder_Rowan>);
    printers::registerWindow(QStringLiteral("T_frmParaSet_Cypress"), showModal<T_frmParaSet_Cypress>);
    printers::registerWindow(QStringLiteral("T_frmParaSet_Cypress_Gannet"), showModal<T_frmParaSet_Cypress_Gannet>);
    printers::registerWindow(QStringLiteral("T_frmParaSet_Yew"), showModal<T_frmParaSet_Yew>);
    printers::registerWindow(QStringLiteral("T_frmParaSet_Sequoia"), showModal<T_frmParaSet_Sequoia>);
    printers::registerWindow(QStringLiteral("T_frmParaSet_Oak"), showModal<T_frmParaSet_Oak>);
}

} // namespace lu::settings
