#pragma once
// What the settings tests without a window or a printer share: a context made of feature lists and permission
// values, and a parameter block whose every byte differs.
#include "comm/PrinterQueries.h"
#include "settings/SettingsContext.h"

#include <QHash>
#include <QStringList>

namespace lu::test {

// A context for model with the given feature lists (model names per key) and permission values; texts are their
// keys.
inline settings::SettingsContext context(const QString &model, const QHash<QString, QStringList> &lists = {},
                                         const QHash<QString, int> &permissions = {})
{
    settings::SettingsContext c;
    c.model = model;
    c.listedName = model;
    c.inList = [lists, model](const QString &key, bool) { return lists.value(key).contains(model); };
    c.listText = [](const QString &) { return QString(); };
    c.permission = [permissions](const QString &n) { return permissions.value(n); };
    c.text = [](const QString &key) { return key; };
    return c;
}

// Every byte different, so a byte written by mistake shows.
inline comm::ParameterBlock patterned()
{
    comm::ParameterBlock b{};
    for (int i = 0; i < 256; ++i)
        b[i] = uint8_t(i * 7 + 3);
    b[0] = 0x78;
    return b;
}

} // namespace lu::test
