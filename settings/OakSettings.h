#pragma once
// T_frmParaSet_Oak's session: numbered keys with the command flag byte, the Bluetooth group for Oak_WithBT models,
// the speeds the printer reports, and the key actions save_param_zone and reset_printer after a write.
#include "settings/NumberedKeySettings.h"

namespace lu::settings {

FamilyDescription oakDescription();

class OakSettings : public NumberedKeySettings {
public:
    explicit OakSettings(SettingsContext context);
    bool open() override;
    bool check() override;
    bool write() override;
    AfterFailedRead afterFailedRead() const override { return AfterFailedRead::CloseSoon; }

protected:
    uint8_t flagOf(int keyNumber) const override;
    int readSize(const Setting &s) const override;
};

} // namespace lu::settings
