// T_frmParaSet_Oak: numbered keys with the command flag byte, the Bluetooth group for models in Oak_WithBT, the
// speed rows the printer reports (permission 0123000053), print-to-stop in millimetres over dots, and the key
// actions save_param_zone and reset_printer after a write.
#include "settings/OakSettings.h"
#include "app/Logging.h"
#include "app/mdlGlobal.h"
#include "comm/mdlDevBasePrt.h"
#include "comm/mdlPrinterLib.h"
#include "platform/Sleep.h"
#include "printers/PrinterSelection.h"
#include "settings/BlockBuilder.h"
#include "settings/OptionTables.h"

namespace lu::settings {

using comm::PrinterLib;

namespace {
Setting keyed(Setting s, int keyNumber)
{
    s.offset = -1;
    s.keyNumber = keyNumber;
    return s;
}

// Whatever answer is still waiting on the open port is read and thrown away (into the log). Only what is there
// or arrives within a short grace is taken: with nothing waiting there is nothing to wait for.
void drain()
{
    QByteArray dropped;
    PrinterLib::instance().DrainBytes(comm::kDrainMax, comm::kDrainGraceMs, &dropped);
    if (!dropped.isEmpty())
        app::logging::write(QStringLiteral("T_frmParaSet_Oak drop:") + QString::fromLatin1(dropped.toHex(' ').toUpper()));
}

// The answer of a key action is read, so that it is not left for a later read, and thrown away.
void dropAnswer()
{
    uint8_t scratch[comm::kDrainMax] = {};
    int32_t received = 0;
    PrinterLib::instance().ReadBytes(scratch, comm::kDrainMax, &received);
}

bool openOakPort(const std::function<void(const QString &)> &error)
{
    PrinterLib &lib = PrinterLib::instance();
    // The key frames go through the library of the printer's protocol, as every key command does.
    if (!lib.CurrentHandle()) {
        const int32_t created = lib.CreatePrinter(app::state().portPrinterName);
        if (created != comm::kPortOk) {
            error(PrinterLib::createErrorMessage(created));
            return false;
        }
    }
    const int32_t r = lib.OpenPort(lib.CurrentPort);
    if (!printers::isOpenResult(r)) {
        error(PrinterLib::portErrorMessage(r));
        return false;
    }
    return true;
}
} // namespace

FamilyDescription oakDescription()
{
    using namespace block;
    FamilyDescription d;
    d.windowClass = QStringLiteral("T_frmParaSet_Oak");
    d.family = QStringLiteral("Oak");
    d.transport = Transport::NumberedKeys;
    d.pages = {mainPage()};
    // Without Bluetooth the group is not shown.
    d.settings << shownWhen(keyed(btName(-1, 12, 12), 104), bluetoothFlag())
               << shownWhen(keyed(btPassword(-1), 105), bluetoothFlag());
    Setting pairing = shownWhen(keyed(block::pairing(-1), 106), bluetoothFlag());
    pairing.encoding = Encoding::InvertedPairing;
    d.settings << pairing;
    // Stored 0, 1, 2 are shown as rows 0, 2, 1.
    Setting paper = keyed(paperType(-1, {QStringLiteral("FormParaSet_Pine_cmbDetectMode_Item1"),
                                         QStringLiteral("FormParaSet_Pine_cmbDetectMode_Item2"),
                                         QStringLiteral("FormParaSet_Pine_cmbDetectMode_Item3")}),
                          206);
    paper.encoding = Encoding::RowMap;
    paper.valueMap = {0, 2, 1};
    Setting dens = keyed(density(-1), 203);
    dens.encoding = Encoding::Speed;
    Setting spd = keyed(speed(-1, numberRowsSource(4, 7)), 202);
    spd.encoding = Encoding::Speed;
    Setting stop = keyed(box(QStringLiteral("txtPrintToStop"), Encoding::SignedLength, -1, -10, 10,
                             QStringLiteral("FormParaSet_Pine_lblPrintToStop")),
                         208);
    stop.filter = KeyFilter::SignedDigits;
    d.settings << paper << dens << spd << stop << keyReleasePaper(416);
    return d;
}

OakSettings::OakSettings(SettingsContext context)
    : NumberedKeySettings(oakDescription(), [&context] {
          context.bluetooth = context.has(QStringLiteral("Oak_WithBT"));
          return context;
      }())
{
    updateReleaseTip();
    applyRules();
}

uint8_t OakSettings::flagOf(int) const { return comm::commandFlag(); }

int OakSettings::readSize(const Setting &s) const
{
    // The password is asked with six bytes and written with four.
    return s.keyNumber == 105 ? 6 : s.size;
}

bool OakSettings::open()
{
    PrinterLib &lib = PrinterLib::instance();
    const auto error = [this](const QString &text) { showError(text); };
    if (!openOakPort(error) && !m_context.debug)
        return false;
    if (m_context.permissionValue(QStringLiteral("0123000053")) == 1) {
        // The printer reports the speeds it can print at.
        bool okMax = false, okMin = false;
        const int max = comm::GetVal(QStringLiteral("max_speed")).trimmed().toInt(&okMax);
        const int min = comm::GetVal(QStringLiteral("min_speed")).trimmed().toInt(&okMin);
        if (okMax && okMin && max >= min)
            m_form.setRows(QStringLiteral("cmbPrintSpeed"), numberRows(min, max));
    }
    drain();
    const int failed = decodeNumbered(m_description, m_context, m_form,
                                      [this](int keyNumber, int) -> std::optional<QByteArray> {
                                          for (const Setting &s : m_description.settings)
                                              if (s.keyNumber == keyNumber)
                                                  return readKey(s);
                                          return std::nullopt;
                                      });
    lib.ClosePort();
    updateReleaseTip();
    applyRules();
    if (failed >= 0) {
        showError(m_context.tr(QStringLiteral("_Err_ReadData")));
        return false;
    }
    return true;
}

bool OakSettings::check()
{
    if (m_context.bluetooth) {
        const QString pwd = m_form.text(QStringLiteral("txtBTPWD")).trimmed();
        if (pwd.size() != 4) {
            showError(m_context.tr(QStringLiteral("_Err_BTPWD_Len")));
            return false;
        }
        if (!printableAscii(pwd) || !printableAscii(m_form.text(QStringLiteral("txtBTName")).trimmed())) {
            showError(m_context.tr(QStringLiteral("_Err_BTText")));
            return false;
        }
    }
    return true;
}

bool OakSettings::write()
{
    PrinterLib &lib = PrinterLib::instance();
    const auto error = [this](const QString &text) { showError(text); };
    if (!openOakPort(error))
        return false;
    drain();
    bool ok = true;
    for (const Setting &s : m_description.settings)
        if (s.keyNumber >= 0 && (!s.io || s.io(m_context, m_form)))
            ok = writeKey(s) && ok;
    // The printer keeps the values once told to save them; its answer is read and dropped.
    ok = !comm::SendDoBody(QStringLiteral("save_param_zone"), false) && ok;
    platform::sleepMs(comm::kAnswerPauseMs);
    dropAnswer();
    ok = !comm::SendDoBody(QStringLiteral("reset_printer"), false) && ok;
    showInformation(m_context.tr(QStringLiteral("_ParaSet_OK")));
    lib.ClosePort();
    return ok;
}

} // namespace lu::settings
