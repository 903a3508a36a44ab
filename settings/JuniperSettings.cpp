/*
 * Reads and writes a printer's settings as named values over the port of the selected printer, on
 * top of the table-driven decodeNamed and encodeNamed. open() picks the lid-close key from the
 * firmware version, fills the density list from the ppl answer and then decodes every setting,
 * sending ppl, code_page and stickers_times through the read handlers. writes() builds the list of
 * named sets; check() validates the Bluetooth fields and dry-runs every set before write() sends
 * them. The printer's ppl and code_page answers are kept in m_protocolText and m_codePageText so
 * that protocolChanged() can restore the read code page.
 */
#include "settings/JuniperSettings.h"
#include "app/CommonTexts.h"
#include "comm/KeyValueFrames.h"
#include "comm/mdlDevBasePrt.h"
#include "comm/mdlPrinterLib.h"
#include "printers/PrinterSelection.h"
#include "settings/OptionTables.h"

namespace lu::settings {

using comm::PrinterLib;

namespace {
const QString kProtocol = QStringLiteral("cmbProtocol");
const QString kCodepage = QStringLiteral("cmbCodepage");
const QString kDensity = QStringLiteral("cmbDensity");
const QString kRelease = QStringLiteral("cmbReleasePaper");
const QString kReleasePermission = QStringLiteral("0135000001");

// The port of the selected printer, with the printer object made again when a key command released it.
bool openPort()
{
    PrinterLib &lib = PrinterLib::instance();
    // A key command can release the printer object, so it is made again before the port is opened;
    // open() and write() both go through here.
    printers::ensurePrinterObject(lib.dispatched());
    return lib.OpenOrWarn();
}
} // namespace

JuniperSettings::JuniperSettings(SettingsContext context) : JuniperSettings(juniperDescription(), std::move(context)) {}

JuniperSettings::JuniperSettings(FamilyDescription description, SettingsContext context)
    : SettingsSession(std::move(description), std::move(context))
{
    // Only a permission value of exactly 1 selects the first text; any other value, including an
    // unset one, selects the second.
    const bool release = m_context.permissionValue(kReleasePermission) == 1;
    m_form.setText(QStringLiteral("txtReleasePaperState"),
                   m_context.tr(release ? QStringLiteral("Lang_Pos_00010004_11") : QStringLiteral("Lang_Pos_00010003_11")));
    // The tip is built from the release list's current row, so with no row chosen yet it comes out
    // empty.
    updateReleaseTip();
    applyRules();
}

QStringList JuniperSettings::protocolRows(const SettingsContext &c)
{
    // These defaults apply only when JuniperParaSetProList is missing or empty; a listed value
    // such as "TSPL,ZPL" replaces them, and empty pieces like ",," are dropped.
    QStringList rows = {QStringLiteral("TSPL"), QStringLiteral("ZPL")};
    const QString listed = c.listText ? c.listText(QStringLiteral("JuniperParaSetProList")) : QString();
    if (!listed.isEmpty())
        rows = listed.split(u',', Qt::SkipEmptyParts);
    if (c.hasTrailing(QStringLiteral("HaveEPL")))
        rows << QStringLiteral("EPL");
    return rows;
}

QStringList JuniperSettings::releasePaperRows(const SettingsContext &c)
{
    // Only a permission value of 1 lifts the last number from 127 to 255; row 0 is always the off
    // text, so each row's index equals the number it shows.
    const int last = c.permissionValue(QStringLiteral("0135000052")) == 1 ? 255 : 127;
    QStringList rows = {c.tr(QStringLiteral("Lang_All_00210026_11"))};
    rows << numberRows(1, last);
    return rows;
}

QString JuniperSettings::shownBluetoothName(const QString &answer)
{
    // Example: "Printer-AB12" has 12 characters and '-' at index 7, so "Printer" is shown; "-AB12"
    // is too short (5 characters) and is returned unchanged.
    if (answer.size() >= 6 && answer.at(answer.size() - 5) == u'-')
        return answer.left(answer.size() - 5);
    return answer;
}

QString JuniperSettings::normalizedProtocol(const QString &text)
{
    const QString p = text.trimmed().toUpper();
    // Example: " tsc " becomes "TSPL", and every other word is returned upper-cased and trimmed,
    // so callers can compare against "TSPL" and "ZPL" only.
    return p == u"TSC" ? QStringLiteral("TSPL") : p;
}

QStringList JuniperSettings::densityRowsFor(const QString &ppl) const
{
    const QString p = ppl.trimmed().toLower();
    // The wider 0 to 30 range is used for both zpl and epl; any other answer, including an empty
    // one, gives 0 to 15.
    return numberRows(0, p == u"zpl" || p == u"epl" ? 30 : 15);
}

QStringList JuniperSettings::codePagesFor(const QString &protocol) const
{
    const QString p = normalizedProtocol(protocol);
    if (p == u"TSPL")
        return tsplCodePageList();
    if (p == u"ZPL")
        return zplCodePageList();
    // Every word other than TSPL, TSC and ZPL, including an empty one, gets the EPL list.
    return eplCodePageList();
}

void JuniperSettings::setLidCloseKey(const QString &key)
{
    // Every setting on control g5 is switched to the new key, so the lid-close box reads and
    // writes the key the firmware understands.
    for (Setting &s : m_description.settings)
        if (s.control == u"g5")
            s.key = key;
    // replaceInStrings swaps the old key inside each write-order entry; m_lidKey is updated only
    // afterwards so the next call still finds the key currently in use.
    m_description.writeOrder.replaceInStrings(m_lidKey, key);
    m_lidKey = key;
}

bool JuniperSettings::open()
{
    PrinterLib &lib = PrinterLib::instance();
    if (!openPort())
        return false;
    // Firmware whose version starts with "1.00" uses platenin_locat; any other version, including
    // an empty answer, keeps platenin_enter_pause.
    setLidCloseKey(comm::GetVal(QStringLiteral("version")).left(4) == u"1.00" ? QStringLiteral("platenin_locat")
                                                                            : QStringLiteral("platenin_enter_pause"));
    m_form.setRows(kDensity, densityRowsFor(comm::GetVal(QStringLiteral("ppl"))));

    // Bluetooth: name and password only when the printer has a Bluetooth address.
    if (alwaysBluetooth() ||
        (!m_context.has(QStringLiteral("NotHaveBT")) && !comm::GetVal(QStringLiteral("bt_mac")).isEmpty())) {
        // The name is shown without its "-xxxx" ending; writes() sends the trimmed box text back
        // as it stands.
        m_form.setText(QStringLiteral("txtBTName"), shownBluetoothName(comm::GetVal(QStringLiteral("bt_name"))));
        m_form.setText(QStringLiteral("txtBTPWD"), comm::GetVal(QStringLiteral("bt_pwd")));
    }
    const auto read = [](const QString &key) {
        // bt_name and bt_pwd read as empty here so the decode step does not overwrite the boxes
        // filled above, or fill them on printers without Bluetooth.
        return key == u"bt_name" || key == u"bt_pwd" ? QString() : comm::GetVal(key);
    };
    const auto custom = [this](const Setting &s, const QString &answer) {
        if (s.key == u"ppl")
            readProtocol(answer);
        else if (s.key == u"code_page")
            readCodePage(answer);
        else if (s.key == u"stickers_times")
            readReleasePaper(answer);
    };
    // The port stays open only for the reads; it is closed before applyRules so the rules work on
    // the decoded form alone.
    decodeNamed(m_description, m_context, m_form, read, custom);
    lib.CloseAndRelease();
    applyRules();
    return true;
}

void JuniperSettings::readProtocol(const QString &answer)
{
    // "tsc" in any case and with spaces is stored as "tspl", so the protocol row and a later
    // comparison in protocolChanged match a TSPL row.
    m_protocolText = answer.trimmed().compare(QStringLiteral("tsc"), Qt::CaseInsensitive) == 0 ? QStringLiteral("tspl")
                                                                                             : answer;
    m_form.setIndex(kProtocol, SelectByText(m_form.value(kProtocol).rows, m_protocolText));
    // The code-page rows depend on the protocol row just chosen, so this must follow setIndex;
    // readCodePage then only finds its row if ppl was decoded before code_page.
    m_form.setRows(kCodepage, codePagesFor(m_form.rowText(kProtocol)));
}

void JuniperSettings::readCodePage(const QString &answer)
{
    m_codePageText = answer;
    m_form.setIndex(kCodepage, SelectByInnerText(m_form.value(kCodepage).rows, answer));
}

void JuniperSettings::readReleasePaper(const QString &answer)
{
    if (answer.isEmpty()) {
        // An empty answer leaves the release list and its tip as they were and only tells the user
        // the value could not be read.
        showInformation(app::replaceFirstPlaceholder(m_context.tr(QStringLiteral("Lang_All_00010011_11")),
                                                     m_context.tr(QStringLiteral("Lang_All_00210024_11"))));
        return;
    }
    // The printer stores the entry's name: "0", "1", ... which is the row number.
    bool number = false;
    const int row = answer.trimmed().toInt(&number);
    // An answer that is not a number or lies outside the list, such as "300" when rows run only to
    // 127, is ignored without a message.
    if (number && row >= 0 && row < m_form.value(kRelease).rows.size()) {
        m_form.setIndex(kRelease, row);
        updateReleaseTip();
    }
}

QString JuniperSettings::releaseTip(const SettingsContext &c, const ControlState &release)
{
    // Also covers an empty row list or index -1, which yields an empty tip.
    if (release.index < 0 || release.index >= release.rows.size())
        return QString();
    QString tip = c.tr(QStringLiteral("Lang_All_00210024_11")) + c.tr(QStringLiteral("Lang_All_00010002_11"));
    // Row 0 uses the off text; for row 3 the placeholder in the second text is filled with "3",
    // the row's own label.
    tip += release.index == 0 ? c.tr(QStringLiteral("Lang_All_00210026_11"))
                              : app::replaceFirstPlaceholder(c.tr(QStringLiteral("Lang_All_00210027_11")),
                                                             release.rows[release.index]);
    return tip;
}

void JuniperSettings::updateReleaseTip()
{
    m_form.setText(QStringLiteral("txtReleasePaperTip"), releaseTip(m_context, m_form.value(kRelease)));
}

void JuniperSettings::onChanged(const QString &control)
{
    if (control == kProtocol)
        protocolChanged();
    else if (control == u"cmbJudgePaperMode")
        // Label paper is found through the paper (transmissive); marks and continuous paper by reflection.
        m_form.setIndex(QStringLiteral("RadioGroup1"), m_form.index(control) == 0 ? 1 : 0);
    else if (control == kRelease)
        updateReleaseTip();
}

void JuniperSettings::protocolChanged()
{
    const QString chosen = normalizedProtocol(m_form.rowText(kProtocol));
    const bool zpl = chosen == u"ZPL";
    // Only ZPL widens the density list here, while densityRowsFor also widens it for EPL; the
    // default row becomes "15" for ZPL and "7" otherwise.
    m_form.setRows(kDensity, numberRows(0, zpl ? 30 : 15));
    m_form.setIndex(kDensity, SelectExact(m_form.value(kDensity).rows, zpl ? QStringLiteral("15") : QStringLiteral("7")));
    m_form.setRows(kCodepage, codePagesFor(chosen));
    // Back to the printer's own language: its code page again.
    if (!m_protocolText.isEmpty() && chosen == normalizedProtocol(m_protocolText))
        m_form.setIndex(kCodepage, SelectByInnerText(m_form.value(kCodepage).rows, m_codePageText));
}

QList<NamedWrite> JuniperSettings::writes() const
{
    const auto custom = [this](const Setting &s) -> std::optional<NamedWrite> {
        if (s.key == u"ppl") {
            const QString p = m_form.rowText(kProtocol);
            // Mirrors readProtocol: a chosen TSPL row is sent back as "tsc", any other row text
            // unchanged.
            return NamedWrite{s.key, p.compare(QStringLiteral("tspl"), Qt::CaseInsensitive) == 0 ? QStringLiteral("tsc") : p};
        }
        if (s.key == u"bt_name")
            return NamedWrite{s.key, m_form.text(s.control).trimmed(), false};
        if (s.key == u"bt_pwd")
            return NamedWrite{s.key, m_form.text(s.control).trimmed()};
        if (s.key == u"code_page")
            return NamedWrite{s.key, innerValue(m_form.rowText(kCodepage))};
        // The release value is the row index itself; with no row chosen the setting falls back to
        // std::nullopt and is left to encodeNamed.
        if (s.key == u"stickers_times" && m_form.index(kRelease) >= 0)
            return NamedWrite{s.key, QString::number(m_form.index(kRelease))};
        return std::nullopt;
    };
    // An address travels with a dot after its fourth octet too ("192.168.0.5."): printers take it so.
    return encodeNamed(m_description, m_form, m_context, true, custom);
}

bool JuniperSettings::check()
{
    if (alwaysBluetooth() || !m_context.has(QStringLiteral("NotHaveBT"))) {
        // The trimmed password must be exactly 4 characters, so an empty box fails too whenever
        // Bluetooth applies.
        if (m_form.text(QStringLiteral("txtBTPWD")).trimmed().size() != 4) {
            showError(m_context.tr(QStringLiteral("_Err_BTPWD_Len")));
            return false;
        }
        if (!printableAscii(m_form.text(QStringLiteral("txtBTName")).trimmed()) ||
            !printableAscii(m_form.text(QStringLiteral("txtBTPWD")).trimmed())) {
            showError(m_context.tr(QStringLiteral("_Err_BTText")));
            return false;
        }
    }
    // A text that cannot stand between double quotes stops the whole write before anything is sent.
    for (const NamedWrite &w : writes()) {
        QString error;
        // BuildSetVal runs for every write without sending anything; an empty result means the
        // value cannot be encoded and its error text is shown.
        if (comm::BuildSetVal(w.key, w.value, w.lower, &error).isEmpty()) {
            showError(error);
            return false;
        }
    }
    return true;
}

bool JuniperSettings::write()
{
    PrinterLib &lib = PrinterLib::instance();
    if (!openPort())
        return false;
    bool failed = false;
    for (const NamedWrite &w : writes()) {
        // Each set is sent even after an earlier one failed; a true result from any send marks the
        // whole write as failed.
        const bool f = w.lower ? comm::SendSetValLower(w.key, w.value) : comm::SendSetVal(w.key, w.value);
        if (f && w.key == u"stickers_times")
            showInformation(app::replaceFirstPlaceholder(m_context.tr(QStringLiteral("Lang_All_00010013_11")),
                                                         m_context.tr(QStringLiteral("Lang_All_00210024_11"))));
        failed = failed || f;
    }
    lib.CloseAndRelease();
    // CloseAndRelease may drop the printer object, so it is made again before the key command
    // reset_printer.
    printers::ensurePrinterObject(lib.dispatched());
    // reset_printer is sent whatever the sets returned, and its own result is joined into the
    // outcome.
    failed = comm::SendDoKey(QStringLiteral("reset_printer")) || failed;
    return !failed;
}

} // namespace lu::settings
