// The block families of layout B: Maple, Aspen and the Alder family. Density at 34 and code page at 55 for all;
// Maple and the Alder family keep the paper type twice, as a row at 59 and as a sensor code at 58.
#include "settings/BlockBuilder.h"
#include "settings/BlockFamilies.h"
#include "settings/OptionTables.h"

namespace lu::settings {

using namespace block;

namespace {
// Every layout-B family starts from this: one main page, parameter-block transport and no
// settings; callers add pages and settings after it.
FamilyDescription layoutB(const char *family)
{
    FamilyDescription d;
    d.family = QLatin1String(family);
    d.windowClass = QStringLiteral("T_frmParaSet_") + d.family;
    d.transport = Transport::ParameterBlock;
    d.pages = {mainPage()};
    return d;
}

Rule notOnlyChinese() { return notInList(QStringLiteral("OnlyChinese"), true); }

// The paper row at 59 (plus base) and the sensor code the printer derives its detection from at 58.
void addPaper(FamilyDescription &d, const QStringList &rowKeys, int base, const QList<int> &sensorCodes)
{
    // The row setting at 59 carries the list and the base; everything else about the sensor code
    // is copied from it.
    Setting row = paperType(59, rowKeys);
    row.base = base;
    // The copy shares the control and rows, so one list choice writes both bytes: only offset,
    // encoding, value map and the secondary flag differ.
    Setting code = row;
    code.offset = 58;
    code.encoding = Encoding::RowMap;
    // The map is indexed by the chosen row; in Alder, choosing _PaperType_Receipt (row 1) writes
    // sensor code 0 at 58, and _PaperType_BlackMark (row 2) writes 2.
    code.valueMap = sensorCodes;
    code.secondary = true;
    d.settings << row << code;
}

Setting protocolRow(int offset)
{
    // The row index is written at the given offset: row 0 for the first protocol, row 1 for the
    // second.
    return list(QStringLiteral("cmbProtocol"), Encoding::ListRow, offset, fixedRows({"ESC Protocol", "TSC Protocol"}),
                QStringLiteral("FormParaSet_Juniper_lblProtocol"));
}

FamilyDescription alderBase(const char *family)
{
    FamilyDescription d = layoutB(family);
    // Alder models offer densities 0 to 4 instead of the default density rows.
    d.settings << density(34, numberRowsSource(0, 4));
    d.settings << shownWhen(codePage(55), notOnlyChinese());
    addPaper(d,
             {QStringLiteral("_PaperType_Label"), QStringLiteral("_PaperType_Receipt"),
              QStringLiteral("_PaperType_BlackMark")},
             1, {1, 0, 2});
    // The anti-stick time sits at 104 in this layout; heat, speed and maximum label length are
    // left to each Alder variant.
    d.settings << printType(76) << autoPosition(83) << reprint(100) << smallLabel(101) << antiStick(104);
    return d;
}

void addNetwork(FamilyDescription &d)
{
    d.pages << networkPage();
    d.settings << dhcp(84, textRows({QStringLiteral("FormParaSet_Alder_cmbDHCP_Item1"),
                                     QStringLiteral("FormParaSet_Alder_cmbDHCP_Item2")}));
    // The three address boxes are enabled only while the DHCP list is on row 0, its first item.
    const Rule fixed = rowIs(QStringLiteral("cmbDHCP"), 0);
    // Each address starts four bytes after the previous one: IP at 88, mask at 92 and gateway at
    // 96.
    d.settings << address(QStringLiteral("IP"), 88, QStringLiteral("FormParaSet_Juniper_lblIP"), fixed)
               << address(QStringLiteral("Mask"), 92, QStringLiteral("FormParaSet_Juniper_lblMask"), fixed)
               << address(QStringLiteral("Gateway"), 96, QStringLiteral("FormParaSet_Juniper_lblGateway"), fixed);
}

Setting maxLabelLength(double min, double max)
{
    // Shared by Maple (38 to 400) and Alder and Alder_Rowan (0 to 500); only the range differs.
    return length(QStringLiteral("txtMaxLabelLen"), 70, min, max, QStringLiteral("FormParaSet_Beech_lblMaxLabelLen"));
}
} // namespace

BlockFamily mapleFamily()
{
    FamilyDescription d = layoutB("Maple");
    d.pages << serialPage();
    d.settings << density(34) << shownWhen(codePage(55), notOnlyChinese())
               << shownWhen(characterSet(56), notOnlyChinese());
    // Maple puts an Auto row first with base 0; both Auto and Receipt map to sensor code 0.
    addPaper(d,
             {QStringLiteral("_PaperType_Auto"), QStringLiteral("_PaperType_Label"), QStringLiteral("_PaperType_Receipt"),
              QStringLiteral("_PaperType_BlackMark")},
             0, {0, 1, 0, 2});
    // Models of the Maple list itself have no protocol choice.
    d.settings << shownWhen(protocolRow(61), notInList(QStringLiteral("Maple_ParameterSetting"), true));
    // The voltage box accepts 0 to 3.3 and the noise threshold 0 to 100; the length boxes accept
    // 38 to 400.
    d.settings << box(QStringLiteral("txtVoltage"), Encoding::Voltage, 62, 0, 3.3,
                      QStringLiteral("FormParaSet_Maple_lblVoltage"))
               << length(QStringLiteral("txtMinLabelLen"), 64, 38, 400, QStringLiteral("FormParaSet_Beech_lblMinLabelLen"))
               << box(QStringLiteral("txtNoiseThreshold"), Encoding::SmallNumber, 66, 0, 100,
                      QStringLiteral("FormParaSet_Maple_lblNoiseThreshold"))
               << length(QStringLiteral("txtMaxBlackMarkLen"), 68, 38, 400,
                         QStringLiteral("FormParaSet_Beech_lblMaxBlackMarkLen"))
               << maxLabelLength(38, 400) << autoPosition(82) << heatAdjust(90) << speed(92) << baudRate(4);
    BlockBehaviour b;
    // A failed read keeps the window open instead of closing it.
    b.failedRead = SettingsSession::AfterFailedRead::Stay;
    b.detectProtocol = true;
    return {d, b};
}

BlockFamily aspenFamily()
{
    FamilyDescription d = layoutB("Aspen");
    d.settings << density(34) << codePage(55) << characterSet(56) << paperType(58, receiptLabelMark());
    // The protocol list is always shown but enabled only for models in
    // Aspen_ParameterSetting_WithProtocol.
    d.settings << enabledWhen(protocolRow(61), inList(QStringLiteral("Aspen_ParameterSetting_WithProtocol")));
    d.settings << list(QStringLiteral("cmbCharacterMode"), Encoding::ListRow, 67,
                       fixedRows({QStringLiteral("韩语"), QStringLiteral("Codepage")}),
                       QStringLiteral("FormParaSet_Aspen_lblCharacterMode"));
    // Speed here offers only the rows "2", "3" and "4".
    d.settings << autoPosition(82) << heatAdjust(90) << speed(92, fixedRows({"2", "3", "4"}));
    // The name field runs over the password: the name's 16 bytes go first, the password is written over 20 to 23.
    d.settings << btName(10, 16, 9) << btPassword(20);
    BlockBehaviour b;
    // Bluetooth applies only to models in Aspen_ParameterSetting_WithBT.
    b.bluetooth = [](const SettingsContext &c) { return c.has(QStringLiteral("Aspen_ParameterSetting_WithBT")); };
    b.resetAfterWrite = true;
    b.checkPassword = true; // only models with Bluetooth: without it the box is empty and disabled
    return {d, b};
}

BlockFamily alderFamily()
{
    FamilyDescription d = alderBase("Alder");
    // Alder adds the maximum label length and the network page but keeps the shared heat and speed
    // out.
    d.settings << maxLabelLength(0, 500);
    addNetwork(d);
    return {d, {}};
}

BlockFamily alderGannetFamily()
{
    FamilyDescription d = alderBase("Alder_Gannet");
    // Alder_Gannet has heat at 128 and speed at 126 and a network page, but no maximum label
    // length.
    d.settings << heatAdjust(128) << speed(126);
    addNetwork(d);
    return {d, {}};
}

BlockFamily alderRowanFamily()
{
    FamilyDescription d = alderBase("Alder_Rowan");
    // Alder_Rowan has no network page: only the length, heat and speed are added to the shared
    // base.
    d.settings << maxLabelLength(0, 500) << heatAdjust(128) << speed(126);
    return {d, {}};
}

} // namespace lu::settings
