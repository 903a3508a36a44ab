#include "settings/Windows.h"
#include "printers/WindowRegistry.h"
#include "settings/Families.h"
#include "settings/SettingsWindow.h"
#include "settings/T_frmParaSet_Juniper.h"
#include "settings/T_frmParaSet_Pine.h"
#include "settings/TfrmAdvancedSettings.h"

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
    printers::registerWindow(QStringLiteral("TfrmAdvancedSettings"), showModal<TfrmAdvancedSettings>);
    // The other families are the common window over their session.
    for (const QString &name : settingsWindowClasses()) {
        if (name == u"T_frmParaSet_Pine" || name == u"T_frmParaSet_Juniper")
            continue;
        printers::registerWindow(name, [name](QWidget *parent) {
            std::unique_ptr<SettingsSession> session = createSettingsSession(name, SettingsContext::current());
            if (!session)
                return;
            SettingsWindow window(std::move(session), parent);
            window.exec();
        });
    }
}

} // namespace lu::settings
