/*
 * Keeps one ControlState per non-secondary setting, keyed by control name. The constructor seeds
 * each state with its rows from the setting's rows callback. applyRules later recomputes the
 * visible and enabled flags from the setting and page predicates, which may read this form.
 */
#include "settings/SettingsForm.h"
#include "settings/SettingsDescription.h"

namespace lu::settings {

SettingsForm::SettingsForm(const FamilyDescription &description, const SettingsContext &context)
{
    for (const Setting &s : description.settings) {
        if (s.secondary)
            continue;
        ControlState c;
        if (s.rows)
            c.rows = s.rows(context);
        m_controls.insert(s.control, c);
    }
}

QString SettingsForm::rowText(const QString &control) const
{
    // Both lookups fall back safely: an unknown control gives a default state, and
    // QStringList::value gives "" for index -1 or past the end, so a list with no selected row
    // yields "".
    const ControlState c = m_controls.value(control);
    return c.rows.value(c.index);
}

void SettingsForm::setRows(const QString &control, const QStringList &rows)
{
    ControlState &c = m_controls[control];
    c.rows = rows;
    c.index = 0;
}

void SettingsForm::applyRules(const FamilyDescription &description, const SettingsContext &context)
{
    for (const Setting &s : description.settings) {
        if (s.secondary)
            continue;
        ControlState &c = m_controls[s.control];
        bool visible = !s.visible || s.visible(context, *this);
        // A page whose visible rule is false hides every setting placed on it, whatever the
        // setting's own rule says.
        for (const PageDescription &p : description.pages)
            if (p.name == s.page && p.visible && !p.visible(context, *this))
                visible = false;
        c.visible = visible;
        c.enabled = !s.enabled || s.enabled(context, *this);
    }
}

} // namespace lu::settings
