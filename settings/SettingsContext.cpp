/*
 * Builds a SettingsContext from the running tool's state. The model names and the debug flag are
 * copied once. Feature lists, permissions and texts are lambdas that query the feature table or
 * the language on each call. bluetooth is left false.
 */
#include "settings/SettingsContext.h"
#include "app/CommonTexts.h"
#include "app/TFTNVar.h"
#include "app/mdlConstLangVar.h"
#include "app/mdlConst_FTNNo.h"
#include "app/mdlGlobal.h"

namespace lu::settings {

SettingsContext SettingsContext::current()
{
    SettingsContext c;
    c.model = app::state().baseModelName;
    c.listedName = app::state().rawModelName;
    c.debug = app::isDebugMode();
    c.inList = [](const QString &key, bool trailing) {
        const app::TFTNVar &t = app::featureTable();
        // Reads the base model name at call time rather than the copied c.model, so a later model
        // change is seen here but not in c.model.
        return trailing ? t.hasTrailing(key, app::state().baseModelName) : t.has(key, app::state().baseModelName);
    };
    c.listText = [](const QString &key) { return app::featureTable().list(key); };
    c.permission = [](const QString &number) { return app::featureTable().permissionValue(number); };
    c.text = [](const QString &key) {
        // Shared texts and the numbered general texts are held since start; window texts are read when needed.
        const QString held = app::CommonTexts::get(key);
        // An empty shared text counts as absent, so the language lookup answers instead.
        return held.isEmpty() ? app::language::text(key) : held;
    };
    return c;
}

} // namespace lu::settings
