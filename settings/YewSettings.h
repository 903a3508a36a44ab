#pragma once
// T_frmParaSet_Yew: the named-value window of the Yew family. It is Juniper's window without the print type, with
// the Bluetooth fields always read, written and checked, ppl written after speed, a tear-off range of -90 to 90
// for the models in IsTealOff90, and its own protocol rule: the density and code-page lists follow the protocol
// row (0 TSPL with 0 to 15, 1 ZPL and 2 EPL with 0 to 30).
#include "settings/JuniperSettings.h"

namespace lu::settings {

FamilyDescription yewDescription();

class YewSettings : public JuniperSettings {
public:
    explicit YewSettings(SettingsContext context);

protected:
    QStringList densityRowsFor(const QString &ppl) const override;
    QStringList codePagesFor(const QString &protocol) const override;
    void protocolChanged() override;
    bool alwaysBluetooth() const override { return true; }
};

} // namespace lu::settings
