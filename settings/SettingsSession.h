#pragma once
// One use of a settings window without the window: the family's description, the shown values, the printer
// exchanges of "show" and "Set", the change handlers and the checks. The window mirrors the form in widgets; the
// CLI prints and changes the form; both call the same steps, so they send the same bytes. Message boxes go
// through the message service, as every printer function's do.
#include "settings/SettingsCodec.h"
#include "settings/SettingsContext.h"
#include "settings/SettingsDescription.h"
#include "settings/SettingsForm.h"

#include <QString>

namespace lu::settings {

class SettingsSession {
public:
    // What the window does when the read on show failed.
    enum class AfterFailedRead { Stay, StaySetDisabled, CloseSoon };

    SettingsSession(FamilyDescription description, SettingsContext context);
    virtual ~SettingsSession();
    SettingsSession(const SettingsSession &) = delete;
    SettingsSession &operator=(const SettingsSession &) = delete;

    const FamilyDescription &description() const { return m_description; }
    const SettingsContext &context() const { return m_context; }
    SettingsForm &form() { return m_form; }
    const SettingsForm &form() const { return m_form; }

    // The printer part of the open sequence: read and show. False when the read failed (its box was shown).
    virtual bool open() = 0;
    // After the user changed a control: the family's change handlers, then the rules.
    void changed(const QString &control);
    // The checks of "Set" that keep the window open (a box is shown): false when the write must not happen.
    virtual bool check();
    // The write sequence of "Set" with its boxes; true when everything was written.
    virtual bool write() = 0;

    bool setEnabled() const { return m_setEnabled; }
    virtual AfterFailedRead afterFailedRead() const { return AfterFailedRead::CloseSoon; }

    // A user's change made from text, as the CLI gives it: a list row's text or "#N", a box's text (refused when
    // the key filter would not let it through, clamped when outside the range), a radio or check item 0 or 1.
    // Refused (false, *problem says why) for an unknown, hidden or disabled control; nothing changes then.
    bool applyText(const QString &control, const QString &value, QString *problem);
    // The clamp of leaving an edit box.
    void leaveBox(const QString &control);

protected:
    virtual void onChanged(const QString &control);
    void applyRules() { m_form.applyRules(m_description, m_context); }
    void showError(const QString &text) const;
    void showInformation(const QString &text) const;

    FamilyDescription m_description;
    SettingsContext m_context;
    SettingsForm m_form;
    bool m_setEnabled = true;
};

// Block families: read the whole block on show, write it whole on "Set".
class BlockSettingsSession : public SettingsSession {
public:
    using SettingsSession::SettingsSession;
    bool open() override;
    bool check() override;
    bool write() override;
    const comm::ParameterBlock &block() const { return m_block; }

protected:
    // After a successful write, before the success box (key actions of some families); false: failure box.
    virtual bool afterWrite() { return true; }
    comm::ParameterBlock m_block{};
};

} // namespace lu::settings
