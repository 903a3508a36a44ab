// The block families of layout A: Cedar, Fir, Beech, Willow, Birch, Acacia, Hazel, Myrtle, Spruce and Spruce
// Gannet. Density at 34, paper type at 58, power-on positioning at 83, the reprint switches at 100 and 113, the
// anti-stick time at 114, heat adjustment at 130 and speed at 132; the rest as each family shows it.
#include "settings/BlockBuilder.h"
#include "settings/BlockFamilies.h"
#include "app/mdlConst_FTNNo.h"
#include "settings/OptionTables.h"

namespace lu::settings {

using namespace block;

namespace {
FamilyDescription layoutA(const char *family, bool heatAndSpeed = true)
{
    FamilyDescription d;
    d.family = QLatin1String(family);
    d.windowClass = QStringLiteral("T_frmParaSet_") + d.family;
    d.transport = Transport::ParameterBlock;
    d.pages = {mainPage()};
    d.settings << density(34) << paperType(58, receiptLabelMark());
    if (heatAndSpeed)
        d.settings << speed(132) << heatAdjust(130);
    d.settings << autoPosition(83) << reprint(100) << printReprint(113) << antiStick(114);
    return d;
}

// The language group (code page, character set) is hidden for models that only print Chinese.
Rule notOnlyChinese() { return notInList(QStringLiteral("OnlyChinese"), true); }

void addLanguage(FamilyDescription &d, bool characterSet, Rule visible = {}, Rule enabled = {})
{
    d.settings << shownWhen(enabledWhen(codePage(55), enabled), visible);
    if (characterSet)
        d.settings << shownWhen(enabledWhen(block::characterSet(56), enabled), visible);
}

void addLengths(FamilyDescription &d, double min, double max)
{
    d.settings << length(QStringLiteral("txtMaxBlackMarkLen"), 68, min, max,
                         QStringLiteral("FormParaSet_Beech_lblMaxBlackMarkLen"))
               << length(QStringLiteral("txtMaxLabelLen"), 70, min, max, QStringLiteral("FormParaSet_Beech_lblMaxLabelLen"))
               << length(QStringLiteral("txtMinLabelLen"), 134, min, max, QStringLiteral("FormParaSet_Beech_lblMinLabelLen"));
}

// Serial port at 4, 105 and 107; DHCP at 84 and the three addresses from 88 on (boxes enabled for one DHCP row).
void addNetworkAndSerial(FamilyDescription &d, RowsSource dhcpRows, int fixedAddressRow)
{
    d.pages << networkPage() << serialPage();
    d.settings << baudRate(4) << parity(105) << stopBits(107) << dhcp(84, std::move(dhcpRows));
    const Rule fixed = rowIs(QStringLiteral("cmbDHCP"), fixedAddressRow);
    d.settings << address(QStringLiteral("IP"), 88, QStringLiteral("FormParaSet_Juniper_lblIP"), fixed)
               << address(QStringLiteral("Mask"), 92, QStringLiteral("FormParaSet_Juniper_lblMask"), fixed)
               << address(QStringLiteral("Gateway"), 96, QStringLiteral("FormParaSet_Juniper_lblGateway"), fixed);
}

RowsSource staticOrAutomatic()
{
    return textRows({QStringLiteral("FormParaSet_Alder_cmbDHCP_Item1"), QStringLiteral("FormParaSet_Alder_cmbDHCP_Item2")});
}

bool pineWithBt(const SettingsContext &c) { return c.has(QStringLiteral("PineWithBT")); }
} // namespace

BlockFamily cedarFamily()
{
    FamilyDescription d = layoutA("Cedar");
    addLanguage(d, false);
    // Without Bluetooth the group is not shown at all.
    d.settings << shownWhen(btName(9, 16, 10), bluetoothFlag()) << shownWhen(btPassword(25), bluetoothFlag())
               << shownWhen(pairing(31), bluetoothFlag());
    return {d, {pineWithBt}};
}

BlockFamily firFamily()
{
    FamilyDescription d = layoutA("Fir");
    d.settings << smallLabel(101);
    return {d, {}};
}

BlockFamily beechFamily()
{
    FamilyDescription d = layoutA("Beech");
    addLanguage(d, true, notOnlyChinese());
    addLengths(d, 0, 500);
    d.settings << smallLabel(101);
    return {d, {}};
}

BlockFamily willowFamily() { return {layoutA("Willow"), {}}; }

BlockFamily birchFamily()
{
    FamilyDescription d = layoutA("Birch");
    addLanguage(d, true, notOnlyChinese());
    // Without Bluetooth the fields stay in sight, disabled.
    d.settings << btName(199, 16, 10) << btPassword(20) << pairing(162);
    BlockBehaviour b;
    b.bluetooth = pineWithBt;
    b.resetAfterWrite = true;
    b.checkPassword = true;
    return {d, b};
}

BlockFamily acaciaFamily()
{
    FamilyDescription d = layoutA("Acacia");
    addLengths(d, 0, 500);
    d.settings << smallLabel(101);
    return {d, {}};
}

BlockFamily hazelFamily()
{
    FamilyDescription d = layoutA("Hazel");
    // The Sedge model keeps its language settings as they are.
    const Rule notSedge = [](const SettingsContext &c, const SettingsForm &) {
        return !app::isInListTrailing(QStringLiteral("Sedge,"), c.model);
    };
    addLanguage(d, true, notOnlyChinese(), notSedge);
    return {d, {}};
}

BlockFamily myrtleFamily()
{
    FamilyDescription d = layoutA("Myrtle");
    addLanguage(d, true, notOnlyChinese());
    addLengths(d, 38, 400);
    d.settings << smallLabel(101);
    addNetworkAndSerial(d, staticOrAutomatic(), 0);
    return {d, {}};
}

BlockFamily spruceFamily()
{
    FamilyDescription d = layoutA("Spruce", false);
    d.settings[0] = density(34, numberRowsSource(1, 7));
    addLanguage(d, true, notOnlyChinese());
    addLengths(d, 0, 500);
    d.settings << printType(76) << smallLabel(101);
    addNetworkAndSerial(d, fixedRows({"ON", "OFF"}), 1);
    return {d, {}};
}

BlockFamily spruceGannetFamily()
{
    FamilyDescription d = layoutA("Spruce_Gannet");
    addLanguage(d, true, notOnlyChinese());
    d.settings << printType(76) << smallLabel(101);
    addNetworkAndSerial(d, fixedRows({"ON", "OFF"}), 1);
    return {d, {}};
}

} // namespace lu::settings
