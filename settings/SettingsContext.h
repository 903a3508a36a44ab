#pragma once
// What the settings of a window depend on besides the printer's answers: the selected model, its feature lists
// and permission values, the Bluetooth flag decided on show, debug mode and the language texts. The tool fills it
// from the run state; tests fill it by hand.
#include <QString>
#include <functional>

namespace lu::settings {

struct SettingsContext {
    QString model;          // base model name of the selected printer
    QString listedName;     // the printer's listed (raw) model name
    bool bluetooth = false; // decided by the family when the window opens
    bool debug = false;
    // ",M," (or "M," when trailing) occurs in the feature list.
    std::function<bool(const QString &key, bool trailing)> inList;
    // A feature list's text (JuniperParaSetProList holds protocol words rather than models).
    std::function<QString(const QString &key)> listText;
    std::function<int(const QString &number)> permission;
    std::function<QString(const QString &key)> text; // a language text (window key or shared key)

    bool has(const QString &key) const { return inList && inList(key, false); }
    bool hasTrailing(const QString &key) const { return inList && inList(key, true); }
    int permissionValue(const QString &number) const { return permission ? permission(number) : 0; }
    QString tr(const QString &key) const { return text ? text(key) : key; }

    // The context of the selected printer of the running tool.
    static SettingsContext current();
};

} // namespace lu::settings
