#pragma once
// The shown values of a settings window without the window: per control its rows (lists), its row or item
// (lists, radio groups, check boxes), its text (edit boxes and tips) and whether it is enabled and visible. The
// codec fills it from the printer's store and reads it back; the window mirrors it in widgets, the CLI prints it.
#include <QMap>
#include <QString>
#include <QStringList>

namespace lu::settings {

struct FamilyDescription;
struct SettingsContext;

struct ControlState {
    QStringList rows;
    int index = 0;   // row, radio item or check state; -1 for a list without a selected row
    QString text;    // edit boxes and tips
    bool enabled = true;
    bool visible = true;
};

class SettingsForm {
public:
    SettingsForm() = default;
    // Every control of the description with its rows and row 0 (or item 0, empty text).
    SettingsForm(const FamilyDescription &description, const SettingsContext &context);

    bool contains(const QString &control) const { return m_controls.contains(control); }
    ControlState &operator[](const QString &control) { return m_controls[control]; }
    ControlState value(const QString &control) const { return m_controls.value(control); }

    int index(const QString &control) const { return m_controls.value(control).index; }
    QString text(const QString &control) const { return m_controls.value(control).text; }
    // The text of the selected row ("" when none).
    QString rowText(const QString &control) const;
    void setIndex(const QString &control, int index) { m_controls[control].index = index; }
    void setText(const QString &control, const QString &text) { m_controls[control].text = text; }
    // New rows, row 0 selected.
    void setRows(const QString &control, const QStringList &rows);

    // Applies the visible and enabled rules of the description (group and page rules included).
    void applyRules(const FamilyDescription &description, const SettingsContext &context);

private:
    QMap<QString, ControlState> m_controls;
};

} // namespace lu::settings
