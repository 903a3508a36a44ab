#pragma once
// The numbered-key families: Sequoia and Oak read and write their settings as getkey/setkey frames on a port they
// hold open. This base reads one key's value and writes one key the way its setting stores it (a byte, a
// little-endian word, or a text of N bytes); which flag byte goes with a key is the family's.
#include "settings/SettingsSession.h"

#include <optional>

namespace lu::settings {

class NumberedKeySettings : public SettingsSession {
public:
    using SettingsSession::SettingsSession;

protected:
    // The flag byte of a key's frames.
    virtual uint8_t flagOf(int keyNumber) const = 0;
    // How many bytes a key is asked for (the setting's size unless the family asks more).
    virtual int readSize(const Setting &s) const { return s.size; }
    // The value of a key on the open port; nothing when the write or read failed or the answer is short.
    std::optional<QByteArray> readKey(const Setting &s);
    // One key from the form on the open port; true when written.
    bool writeKey(const Setting &s);
    // The release-paper tip follows the chosen row.
    void onChanged(const QString &control) override;
    void updateReleaseTip();
};

// The release-paper list of the key windows (the Juniper rows), read and written as the row number, with its tip.
QList<Setting> keyReleasePaper(int keyNumber);

} // namespace lu::settings
