// The block families of layout C beside Pine: Cypress and Cypress Gannet. Start positions at 8, 12 and 14,
// serial baud rate at 52, density at 57, code page at 58, buzzer and backlight at 68 and 69, the reprint switches at
// 76 and 80, the sensor location at 79 and the anti-stick time at 82; Gannet adds speed, heat and power protection.
#include "settings/BlockBuilder.h"
#include "settings/BlockFamilies.h"
#include "settings/OptionTables.h"

namespace lu::settings {

using namespace block;

namespace {
FamilyDescription layoutC(const char *family, RowsSource densityRows)
{
    FamilyDescription d;
    d.family = QLatin1String(family);
    d.windowClass = QStringLiteral("T_frmParaSet_") + d.family;
    d.transport = Transport::ParameterBlock;
    d.pages = {mainPage(), serialPage()};
    d.settings << density(57, std::move(densityRows));
    // Models that only print Chinese keep the code page list in sight, disabled.
    d.settings << enabledWhen(codePage(58), notInList(QStringLiteral("OnlyChinese"), true));
    d.settings << list(QStringLiteral("cmbBuzzer"), Encoding::ListRow, 68, numberRowsSource(0, 3),
                       QStringLiteral("FormParaSet_Cypress_lblBuzzer"))
               << list(QStringLiteral("cmbBacklight"), Encoding::ListRow, 69, numberRowsSource(0, 3),
                       QStringLiteral("FormParaSet_Cypress_lblBacklight"))
               << list(QStringLiteral("cmbSenserLoaction"), Encoding::ListRow, 79,
                       textRows({QStringLiteral("FormParaSet_Cypress_cmbSenserLoaction_Item1"),
                                 QStringLiteral("FormParaSet_Cypress_cmbSenserLoaction_Item2")}),
                       QStringLiteral("FormParaSet_Cypress_lblSenserLoaction"));
    d.settings << startPosition(QStringLiteral("txtHOrigin"), 12) << startPosition(QStringLiteral("txtVOrigin"), 14)
               << startPosition(QStringLiteral("txtPrintToStop"), 8);
    d.settings << reprint(76) << printReprint(80) << antiStick(82);
    Setting baud = baudRate(52);
    d.settings << baud;
    return d;
}
} // namespace

BlockFamily cypressFamily()
{
    // Five densities and an empty sixth row.
    return {layoutC("Cypress", fixedRows({"1", "2", "3", "4", "5", ""})), {}};
}

BlockFamily cypressGannetFamily()
{
    FamilyDescription d = layoutC("Cypress_Gannet", numberRowsSource(0, 15));
    d.settings << speed(78) << heatAdjust(84)
               << onOff(QStringLiteral("RadioGroup1"), 81, QStringLiteral("FormParaSet_Cypress_gpbPowerProtect"));
    return {d, {}};
}

} // namespace lu::settings
