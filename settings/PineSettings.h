#pragma once
// T_frmParaSet_Pine: the reference member of the block families (layout C with print speed, heat adjustment,
// paper type and the Bluetooth fields at 215 to 236).
#include "settings/SettingsSession.h"

namespace lu::settings {

FamilyDescription pineDescription();

class PineSettings : public BlockSettingsSession {
public:
    // The Bluetooth flag is decided here: PineWithBT, else the built-in list of Bluetooth label models.
    explicit PineSettings(SettingsContext context);
    // A failed read keeps the window open with "Set" disabled.
    AfterFailedRead afterFailedRead() const override { return AfterFailedRead::StaySetDisabled; }

    static bool hasBluetooth(const SettingsContext &context);
};

} // namespace lu::settings
