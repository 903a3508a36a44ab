/*
 * Maps a model to its paper width text by checking feature-table entries in a fixed order, falling
 * back to "48" when none lists the model. The parameterless form uses the current base model name
 * from the application state.
 */
#include "settings/PaperWidth.h"
#include "app/TFTNVar.h"
#include "app/mdlGlobal.h"

namespace lu::settings {

QString PaperWidthText() { return PaperWidthText(app::state().baseModelName); }

QString PaperWidthText(const QString &model)
{
    const app::TFTNVar &table = app::featureTable();
    // First match wins.
    if (table.hasTrailing(QStringLiteral("FTN_PaperWidth_1"), model))
        return app::isDebugMode() ? QStringLiteral("720") : QStringLiteral("72");
    if (table.hasTrailing(QStringLiteral("PaperWidth56"), model))
        return QStringLiteral("56");
    if (table.hasTrailing(QStringLiteral("PaperWidth80"), model))
        return QStringLiteral("80");
    if (table.hasTrailing(QStringLiteral("PaperWidth108"), model))
        return QStringLiteral("108");
    return QStringLiteral("48");
}

} // namespace lu::settings
