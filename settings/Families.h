#pragma once
// The settings families by window class: the session (description and behaviour) of each family built so far.
#include "settings/SettingsSession.h"

#include <QStringList>
#include <memory>

namespace lu::settings {

// The 22 window classes the main window may choose.
const QStringList &settingsWindowClasses();
// The session of a window class for the selected printer; empty for a family not built yet.
std::unique_ptr<SettingsSession> createSettingsSession(const QString &windowClass, const SettingsContext &context);
// Every built family's description (documentation, tests).
QList<FamilyDescription> builtDescriptions();

} // namespace lu::settings
