#pragma once
// The settings families by window class: the session (description and behaviour) of each family built so far.
//
// A family is added in four steps: its description (a function returning a FamilyDescription: transport, pages,
// one Setting per control with its store place, encoding, range and rules); its session (a BlockSettingsSession
// with the hooks it needs, such as afterFailedRead() and afterWrite(), or a JuniperSettings for a named-value
// family), with what is not a table in onChanged(), check() and its own read or write steps; a window class
// T_frmParaSet_<Family> over the common SettingsWindow, registered in Windows.cpp; and its line in
// createSettingsSession() and builtDescriptions(). The CLI and the tests then reach it by its class name; its
// control names go into docs/cli.md.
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
