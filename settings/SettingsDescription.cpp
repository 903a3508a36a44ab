/*
 * Lookups over a family description, plus factories for the rules and row sources that settings
 * carry. Each rule takes both the context and the form but reads only what it needs. Arguments are
 * captured by value, so a rule keeps them after the caller's strings are gone.
 */
#include "settings/SettingsDescription.h"
#include "settings/OptionTables.h"
#include "settings/SettingsForm.h"

namespace lu::settings {

const Setting *FamilyDescription::find(const QString &control) const
{
    // Returns the first non-secondary setting for the control, or nullptr when there is none.
    for (const Setting &s : settings)
        if (s.control == control && !s.secondary)
            return &s;
    return nullptr;
}

QString FamilyDescription::storeOf(const QString &control) const
{
    QStringList places;
    // Includes secondary settings, so Maple's paper type gives "59;58"; a setting with no store
    // place adds nothing.
    for (const Setting &s : settings)
        if (s.control == control && !storeText(s).isEmpty())
            places << storeText(s);
    return places.join(u';');
}

QString FamilyDescription::storeText(const Setting &s)
{
    // A key comes before a key number, and a key number before an offset: key "ip" with part 2
    // gives "ip[2]".
    if (!s.key.isEmpty())
        return s.part >= 0 ? QStringLiteral("%1[%2]").arg(s.key).arg(s.part) : s.key;
    if (s.keyNumber >= 0)
        return QStringLiteral("key %1").arg(s.keyNumber);
    if (s.offset < 0)
        return QString();
    if (s.size == 1)
        return QString::number(s.offset);
    if (s.size == 2)
        return QStringLiteral("%1,%2").arg(s.offset).arg(s.offset + 1);
    // Offset 10 with size 4 gives "10-13".
    return QStringLiteral("%1-%2").arg(s.offset).arg(s.offset + s.size - 1);
}

Rule always()
{
    return [](const SettingsContext &, const SettingsForm &) { return true; };
}

Rule bluetoothFlag()
{
    return [](const SettingsContext &c, const SettingsForm &) { return c.bluetooth; };
}

Rule inList(const QString &featureKey, bool trailing)
{
    return [featureKey, trailing](const SettingsContext &c, const SettingsForm &) {
        return trailing ? c.hasTrailing(featureKey) : c.has(featureKey);
    };
}

Rule notInList(const QString &featureKey, bool trailing)
{
    const Rule r = inList(featureKey, trailing);
    // The negation is built over inList, so the list lookup itself stays in one place.
    return [r](const SettingsContext &c, const SettingsForm &f) { return !r(c, f); };
}

Rule permissionIs(const QString &number, int value)
{
    return [number, value](const SettingsContext &c, const SettingsForm &) {
        return c.permissionValue(number) == value;
    };
}

Rule allOf(QList<Rule> rules)
{
    return [rules](const SettingsContext &c, const SettingsForm &f) {
        for (const Rule &r : rules)
            if (r && !r(c, f))
                return false;
        return true;
    };
}

Rule rowIsNot(const QString &control, int row)
{
    // No selection has index -1 in the check, so it counts as differing from every real row.
    return [control, row](const SettingsContext &, const SettingsForm &f) { return f.index(control) != row; };
}

Rule rowIs(const QString &control, int row)
{
    return [control, row](const SettingsContext &, const SettingsForm &f) { return f.index(control) == row; };
}

RowsSource fixedRows(const QStringList &rows)
{
    return [rows](const SettingsContext &) { return rows; };
}

RowsSource textRows(const QStringList &languageKeys)
{
    // The keys are translated each time the rows are asked for, in the language current at that
    // moment.
    return [languageKeys](const SettingsContext &c) {
        QStringList out;
        for (const QString &k : languageKeys)
            out << c.tr(k);
        return out;
    };
}

RowsSource numberRowsSource(int from, int to)
{
    return [from, to](const SettingsContext &) { return numberRows(from, to); };
}

} // namespace lu::settings
