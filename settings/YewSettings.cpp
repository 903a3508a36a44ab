/*
 * Derives Yew from Juniper. yewDescription copies Juniper's description and edits its settings,
 * pages and write order. YewSettings then sets the tear-off limits from the context before
 * applying the rules. The overrides pick the density rows from the ppl text and the code-page rows
 * from the protocol text, and protocolChanged resets both lists when the protocol row changes.
 */
#include "settings/YewSettings.h"
#include "settings/OptionTables.h"

namespace lu::settings {

FamilyDescription yewDescription()
{
    FamilyDescription d = juniperDescription();
    d.windowClass = QStringLiteral("T_frmParaSet_Yew");
    d.family = QStringLiteral("Yew");
    // Drops the print-type setting entirely; the other settings keep Juniper's entries.
    d.settings.removeIf([](const Setting &s) { return s.control == u"gpbPrintType"; });
    // The two Bluetooth boxes lose their io entry, and the loop below clears the visibility entry
    // of the Bluetooth page.
    for (Setting &s : d.settings)
        if (s.control == u"txtBTName" || s.control == u"txtBTPWD")
            s.io = {};
    for (PageDescription &p : d.pages)
        if (p.name == u"tabBT")
            p.visible = {};
    // The range the tear-off box takes, as a hint next to it.
    Setting range;
    // A display-only control with custom encoding on the basic page; the constructor sets its text
    // from the chosen limit.
    range.control = QStringLiteral("txtTearOffRange");
    range.kind = ControlKind::Display;
    range.encoding = Encoding::Custom;
    range.page = QStringLiteral("tabBasic");
    d.settings << range;
    // sw_ribbon leaves the write order for good; ppl is moved, not dropped.
    d.writeOrder.removeAll(QStringLiteral("sw_ribbon"));
    d.writeOrder.removeAll(QStringLiteral("ppl"));
    // ppl lands right after speed, so [speed, x, ppl] becomes [speed, ppl, x]; without speed,
    // indexOf gives -1 and ppl goes first.
    d.writeOrder.insert(d.writeOrder.indexOf(QStringLiteral("speed")) + 1, QStringLiteral("ppl"));
    return d;
}

YewSettings::YewSettings(SettingsContext context) : JuniperSettings(yewDescription(), std::move(context))
{
    // Only the key's presence decides: 90 when present, 120 otherwise, giving a range text of
    // "-90~+90" or "-120~+120".
    const int limit = m_context.has(QStringLiteral("IsTealOff90")) ? 90 : 120;
    for (Setting &s : m_description.settings)
        if (s.control == u"txtTearOff") {
            s.min = -limit;
            s.max = limit;
        }
    m_form.setText(QStringLiteral("txtTearOffRange"), QStringLiteral("-%1~+%1").arg(limit));
    // The rules run after the limits and the range text are in place, so they see Yew's values.
    applyRules();
}

QStringList YewSettings::densityRowsFor(const QString &ppl) const
{
    // Trimmed and case-blind: " Zpl " gets numberRows(0, 30), and any other text gets
    // numberRows(0, 15).
    return numberRows(0, ppl.trimmed().compare(QStringLiteral("zpl"), Qt::CaseInsensitive) == 0 ? 30 : 15);
}

QStringList YewSettings::codePagesFor(const QString &protocol) const
{
    // The row's own text decides: "TSPL" and "ZPL" have their lists, any other word the EPL list.
    const QString p = protocol.trimmed().toUpper();
    if (p == u"TSPL")
        return tsplCodePageList();
    if (p == u"ZPL")
        return zplCodePageList();
    return eplCodePageList();
}

void YewSettings::protocolChanged()
{
    // Row 0 is TSPL with densities to 15 ("7"); rows 1 (ZPL) and 2 (EPL) go to 30 ("15").
    const int row = m_form.index(QStringLiteral("cmbProtocol"));
    // Any row other than 0 or 1, such as -1 with nothing chosen, takes the EPL code pages, but
    // only rows 1 and 2 take the wide density list.
    const bool wide = row == 1 || row == 2;
    m_form.setRows(QStringLiteral("cmbDensity"), numberRows(0, wide ? 30 : 15));
    m_form.setIndex(QStringLiteral("cmbDensity"), wide ? 15 : 7);
    const QString language = row == 0 ? QStringLiteral("TSPL") : row == 1 ? QStringLiteral("ZPL") : QStringLiteral("EPL");
    m_form.setRows(QStringLiteral("cmbCodepage"), codePagesFor(language));
    // Back to the printer's own language: its code page again.
    if (!m_protocolText.isEmpty() && normalizedProtocol(language) == normalizedProtocol(m_protocolText))
        m_form.setIndex(QStringLiteral("cmbCodepage"), SelectByInnerText(m_form.value(QStringLiteral("cmbCodepage")).rows,
                                                                         m_codePageText));
}

} // namespace lu::settings
