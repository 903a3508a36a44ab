/*
 * Runs the window-independent steps of a settings session. applyText checks a text change against
 * the control's kind, visibility and enabled state, stores it in the form, then changed runs the
 * family's handler and reapplies the rules. The block session reads the whole parameter block on
 * open and decodes it into the form. Before Set it checks the Bluetooth texts, and on Set it
 * encodes the form over the block last read and writes it.
 */
#include "settings/SettingsSession.h"
#include "app/CommonTexts.h"
#include "platform/MessageService.h"

namespace lu::settings {

namespace {
// Boxes whose leaving clamps them to their range (CheckValue); the Bluetooth boxes only filter keys.
bool clamped(const Setting &s)
{
    // Bluetooth name and password boxes are never clamped, even when their filter is numeric; of
    // the rest, only edit boxes with a clamp and a digit or decimal filter are.
    if (s.kind != ControlKind::Edit || !s.clamp || s.encoding == Encoding::BtName || s.encoding == Encoding::BtPassword)
        return false;
    return s.filter == KeyFilter::Digits || s.filter == KeyFilter::SignedDigits || s.filter == KeyFilter::Decimal;
}
} // namespace

// m_form is built from the members m_description and m_context, not the moved-from parameters,
// which works because those two are declared before m_form.
SettingsSession::SettingsSession(FamilyDescription description, SettingsContext context)
    : m_description(std::move(description)), m_context(std::move(context)), m_form(m_description, m_context)
{
}

SettingsSession::~SettingsSession() = default;

void SettingsSession::changed(const QString &control)
{
    // The handler runs first so that the rules see whatever it changed in the form.
    onChanged(control);
    applyRules();
}

void SettingsSession::onChanged(const QString &) {}

bool SettingsSession::check() { return true; }

void SettingsSession::leaveBox(const QString &control)
{
    const Setting *s = m_description.find(control);
    if (s && clamped(*s))
        m_form.setText(control, clampText(*s, m_form.text(control)));
}

bool SettingsSession::applyText(const QString &control, const QString &value, QString *problem)
{
    auto refuse = [problem](const QString &why) {
        if (problem)
            *problem = why;
        return false;
    };
    const Setting *s = m_description.find(control);
    if (!s)
        return refuse(QStringLiteral("%1 has no control %2").arg(m_description.windowClass, control));
    const ControlState state = m_form.value(control);
    if (!state.visible)
        return refuse(QStringLiteral("%1 is hidden for the model %2").arg(control, m_context.model));
    if (!state.enabled)
        return refuse(QStringLiteral("%1 is disabled for the model %2").arg(control, m_context.model));

    switch (s->kind) {
    case ControlKind::List: {
        int row = -1;
        bool numbered = false;
        // "#2" selects row 2. A "#" without a valid number, or any other text, falls back to an
        // exact match and then a case-insensitive one; with rows Off and On, "on" gives row 1.
        if (value.startsWith(u'#'))
            row = value.mid(1).toInt(&numbered);
        if (!numbered)
            row = state.rows.indexOf(value);
        if (row < 0)
            for (int i = 0; i < state.rows.size() && row < 0; ++i)
                if (state.rows[i].compare(value, Qt::CaseInsensitive) == 0)
                    row = i;
        // This also refuses a numbered row out of range, such as "#5" with three rows or "#-1".
        if (row < 0 || row >= state.rows.size())
            return refuse(QStringLiteral("%1 has no row \"%2\" (rows: %3)")
                              .arg(control, value, state.rows.join(QStringLiteral(", "))));
        m_form.setIndex(control, row);
        break;
    }
    case ControlKind::Edit:
        if (!textAccepted(*s, value))
            return refuse(QStringLiteral("%1 does not take \"%2\"").arg(control, value));
        m_form.setText(control, value);
        // Clamps at once, as leaving the box in the window would; the clamped text is what the
        // form keeps.
        leaveBox(control);
        break;
    case ControlKind::Radio:
    case ControlKind::Check:
        if (value != u"0" && value != u"1")
            return refuse(QStringLiteral("%1 takes 0 or 1").arg(control));
        m_form.setIndex(control, value.toInt());
        break;
    case ControlKind::Display:
        return refuse(QStringLiteral("%1 only shows a text").arg(control));
    }
    // Reached only after an accepted change, so a refusal leaves both the form and the rules
    // untouched.
    changed(control);
    return true;
}

void SettingsSession::showError(const QString &text) const
{
    platform::MessageService::instance().error(app::CommonTexts::titleError(), text);
}

void SettingsSession::showInformation(const QString &text) const
{
    platform::MessageService::instance().information(app::CommonTexts::titleMessage(), text);
}

bool BlockSettingsSession::open()
{
    QString message;
    comm::ParameterBlock read{};
    if (!comm::ReadParameterBlock(read, &message)) {
        showError(message);
        // On a failed read the form keeps the rows and defaults from its construction; only
        // families choosing StaySetDisabled also lose the Set button.
        if (afterFailedRead() == AfterFailedRead::StaySetDisabled)
            m_setEnabled = false;
        applyRules();
        return false;
    }
    // The block is kept as read and is handed to encodeBlock as its base on Set.
    m_block = read;
    decodeBlock(m_description, m_block, m_context, m_form);
    applyRules();
    return true;
}

bool BlockSettingsSession::check()
{
    // A Bluetooth name or password is one byte per character: anything beyond printable ASCII (pasted) would
    // reach the printer cut to its low byte, so it is refused.
    for (const Setting &s : m_description.settings) {
        if (s.encoding != Encoding::BtName && s.encoding != Encoding::BtPassword)
            continue;
        // A setting whose io rule is false for the current form is not checked.
        if (s.io && !s.io(m_context, m_form))
            continue;
        // A name is checked trimmed, a password exactly as typed.
        const QString t = s.encoding == Encoding::BtName ? m_form.text(s.control).trimmed() : m_form.text(s.control);
        if (!printableAscii(t)) {
            showError(m_context.tr(QStringLiteral("_Err_BTText")));
            return false;
        }
    }
    return true;
}

bool BlockSettingsSession::write()
{
    const comm::ParameterBlock out = encodeBlock(m_description, m_form, m_context, m_block);
    // Because && short-circuits, afterWrite runs only when the write succeeded; either failure
    // leads to the single error box.
    const bool ok = comm::WriteParameterBlock(out) && afterWrite();
    if (ok)
        showInformation(m_context.tr(QStringLiteral("_ParaSet_OK")));
    else
        showError(m_context.tr(QStringLiteral("_Err_ParaSet")));
    return ok;
}

} // namespace lu::settings
