// T_frmParaSet_Sequoia: numbered keys read in a chain on a port opened once; the reprint, paper and release-paper
// keys are guarded by permissions, travel with the command flag byte and report their own failures.
#include "settings/SequoiaSettings.h"
#include "app/CommonTexts.h"
#include "comm/mdlDevBasePrt.h"
#include "comm/mdlPrinterLib.h"
#include "printers/PrinterSelection.h"
#include "settings/BlockBuilder.h"
#include "settings/OptionTables.h"

namespace lu::settings {

namespace {
// Every key list here passes offset -1; the key number is what readKey and writeKey use to reach
// the printer.
Setting keyList(const char *control, int keyNumber, RowsSource rows, const QString &caption)
{
    Setting s = block::list(QLatin1String(control), Encoding::ListRow, -1, std::move(rows), caption);
    s.keyNumber = keyNumber;
    return s;
}

// The name a guarded key's messages give it.
QString guardedName(int keyNumber)
{
    // A non-empty name marks a key as guarded: 236 is reprint, 206 paper mode and 416 release
    // paper. flagOf, open and write all branch on this.
    switch (keyNumber) {
    case 236: return QStringLiteral("Lang_All_00210109_11");
    case 206: return QStringLiteral("Lang_All_00210093_11");
    case 416: return QStringLiteral("Lang_All_00210024_11");
    default: return QString();
    }
}
} // namespace

bool SequoiaSettings::isSequoiaModel(const SettingsContext &c) { return c.model == u"Sequoia"; }

FamilyDescription sequoiaDescription()
{
    FamilyDescription d;
    d.windowClass = QStringLiteral("T_frmParaSet_Sequoia");
    d.family = QStringLiteral("Sequoia");
    d.transport = Transport::NumberedKeys;
    d.pages = {block::mainPage()};
    d.settings << keyList("cmbDensity", 203, numberRowsSource(0, 15), QStringLiteral("FormParaSet_Pine_lblDensity"));
    Setting speed = keyList("cmbPrintSpeed", 202, numberRowsSource(5, 10), QStringLiteral("FormParaSet_Pine_lblPrintSpeed"));
    speed.encoding = Encoding::Speed;
    // The rows run from 5 to 10, matching the base of 5.
    speed.base = 5;
    d.settings << speed;
    // These lists use ListRow, so the row number is what is stored: 9600 travels as 1.
    d.settings << keyList("cmbComBaud", 108, fixedRows({"4800", "9600", "19200", "38400", "57600", "115200"}),
                          QStringLiteral("FormParaSet_Juniper_lblComBaud"))
               << keyList("cmbBuzzer", 404, numberRowsSource(0, 3), QStringLiteral("FormParaSet_Cypress_lblBuzzer"))
               << keyList("cmbBacklight", 414, numberRowsSource(0, 3), QStringLiteral("FormParaSet_Cypress_lblBacklight"));
    // A signed 16-bit number as it stands: -99 to 99 on the Sequoia model, the whole range elsewhere.
    Setting stop = block::box(QStringLiteral("txtPrintToStop"), Encoding::SignedWord, -1, -32768, 32767,
                              QStringLiteral("FormParaSet_Pine_lblPrintToStop"));
    stop.keyNumber = 208;
    stop.filter = KeyFilter::SignedDigits;
    stop.maxLength = 6;
    d.settings << stop;
    Setting reprint = keyList("cmbReprint", 236,
                              textRows({QStringLiteral("Lang_All_00210107_11"), QStringLiteral("Lang_All_00210108_11")}),
                              QStringLiteral("Lang_All_00210109_11"));
    reprint.encoding = Encoding::RowMap;
    // The two rows are stored swapped, row 0 as 1 and row 1 as 0.
    reprint.valueMap = {1, 0};
    // Unless permission 0125000001 is 1, the reprint key is neither shown nor transferred; paper
    // mode follows 0121000001 the same way.
    reprint.io = permissionIs(QStringLiteral("0125000001"), 1);
    reprint.visible = reprint.io;
    Setting paper = keyList("cmbPaperMode", 206,
                            textRows({QStringLiteral("Lang_All_00210094_11"), QStringLiteral("Lang_All_00210094_13"),
                                      QStringLiteral("Lang_All_00210094_12")}),
                            QStringLiteral("Lang_All_00210093_11"));
    paper.io = permissionIs(QStringLiteral("0121000001"), 1);
    paper.visible = paper.io;
    d.settings << reprint << paper << keyReleasePaper(416);
    return d;
}

SequoiaSettings::SequoiaSettings(SettingsContext context) : NumberedKeySettings(sequoiaDescription(), std::move(context))
{
    // Only the Sequoia model narrows print-to-stop to -99 to 99, with three characters to fit
    // "-99".
    if (isSequoiaModel(m_context))
        for (Setting &s : m_description.settings)
            if (s.control == u"txtPrintToStop") {
                s.min = -99;
                s.max = 99;
                s.maxLength = 3;
            }
    updateReleaseTip();
    applyRules();
}

uint8_t SequoiaSettings::flagOf(int keyNumber) const
{
    // Guarded keys travel with the command flag; every other key uses flag 1.
    return guardedName(keyNumber).isEmpty() ? 1 : comm::commandFlag();
}

bool SequoiaSettings::openPort()
{
    comm::PrinterLib &lib = comm::PrinterLib::instance();
    // The printer object is ensured before its current port is opened.
    printers::ensurePrinterObject(lib.dispatched());
    const int32_t r = lib.OpenPort(lib.CurrentPort);
    if (!printers::isOpenResult(r)) {
        showError(comm::PrinterLib::portErrorMessage(r));
        return false;
    }
    return true;
}

bool SequoiaSettings::travels(const Setting &s) const
{
    // A key with a negative number never travels, nor does one whose io rule returns false for the
    // current form.
    return s.keyNumber >= 0 && (!s.io || s.io(m_context, m_form));
}

bool SequoiaSettings::open()
{
    if (!openPort())
        return false;
    comm::PrinterLib &lib = comm::PrinterLib::instance();
    bool ok = true;
    for (const Setting &s : m_description.settings) {
        if (!travels(s))
            continue;
        const std::optional<QByteArray> value = readKey(s);
        // A failing unguarded key stops the whole read with an error. A failing guarded key is
        // reported by name and skipped, and its control keeps its previous value.
        if (!value && guardedName(s.keyNumber).isEmpty()) {
            // The chain stops at the first failing key.
            showError(m_context.tr(QStringLiteral("_Err_ReadData")));
            ok = false;
            break;
        }
        if (!value) {
            showInformation(app::replaceFirstPlaceholder(m_context.tr(QStringLiteral("Lang_All_00010011_11")),
                                                         m_context.tr(guardedName(s.keyNumber))));
            continue;
        }
        decodeBytes(s, *value, 0, m_form);
    }
    // The port closes on both the break path and the normal path, and the tip and rules then
    // reflect whatever was decoded.
    lib.ClosePort();
    updateReleaseTip();
    applyRules();
    return ok;
}

bool SequoiaSettings::write()
{
    if (!openPort())
        return false;
    comm::PrinterLib &lib = comm::PrinterLib::instance();
    bool ok = true;
    bool guardedFailed = false;
    for (const Setting &s : m_description.settings) {
        if (!travels(s))
            continue;
        const bool guarded = !guardedName(s.keyNumber).isEmpty();
        // Once a guarded key fails, later guarded keys are skipped, but unguarded keys are still
        // written.
        if (guarded && guardedFailed)
            continue;
        if (writeKey(s))
            continue;
        ok = false;
        if (guarded) {
            // A failed guarded key ends the guarded part of the write.
            guardedFailed = true;
            showInformation(app::replaceFirstPlaceholder(m_context.tr(QStringLiteral("Lang_All_00010013_11")),
                                                         m_context.tr(guardedName(s.keyNumber))));
        }
    }
    // The port is closed and released and the printer object ensured again before the reset
    // command goes out.
    lib.CloseAndRelease();
    printers::ensurePrinterObject(lib.dispatched());
    // The reset is sent even after failed writes, and a nonzero return counts against ok.
    ok = !comm::SendDoKey(QStringLiteral("reset_printer")) && ok;
    // The confirmation is shown whether or not every key was written.
    showInformation(m_context.tr(QStringLiteral("msgSRP")));
    return ok;
}

} // namespace lu::settings
