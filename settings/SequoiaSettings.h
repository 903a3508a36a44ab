#pragma once
// T_frmParaSet_Sequoia's session: numbered keys read in a chain on a port opened once; the reprint, paper and
// release-paper keys are guarded by permissions, travel with the command flag byte and report their own failures.
#include "settings/NumberedKeySettings.h"

namespace lu::settings {

FamilyDescription sequoiaDescription();

class SequoiaSettings : public NumberedKeySettings {
public:
    explicit SequoiaSettings(SettingsContext context);
    bool open() override;
    bool write() override;
    AfterFailedRead afterFailedRead() const override { return AfterFailedRead::Stay; }
    // Whether the printer is the Sequoia model itself (print-to-stop -99 to 99).
    static bool isSequoiaModel(const SettingsContext &c);

protected:
    uint8_t flagOf(int keyNumber) const override;
};

} // namespace lu::settings
