/*
 * Reads and writes one numbered key through the comm key calls, taking the flag byte and the read
 * size from the family's overrides. It also keeps the release-paper tip in step with the chosen
 * row. readKey asks for readSize bytes and accepts a short answer only for the Bluetooth name and
 * password. writeKey sends a trimmed text, a little-endian word or a single byte, depending on the
 * encoding and size. keyReleasePaper builds the release-paper list and its display-only tip, and
 * shows both only where permission 0135000001 is 1.
 */
#include "settings/NumberedKeySettings.h"
#include "comm/mdlDevBasePrt.h"
#include "settings/JuniperSettings.h"

namespace lu::settings {

namespace {
// Bluetooth name and password are the two encodings handled as text; every other encoding goes out
// as a byte or a word.
bool isText(const Setting &s) { return s.encoding == Encoding::BtName || s.encoding == Encoding::BtPassword; }
} // namespace

std::optional<QByteArray> NumberedKeySettings::readKey(const Setting &s)
{
    const int wanted = readSize(s);
    // The buffer starts zero-filled, so a short text answer leaves zeros after its last byte.
    QByteArray buffer(wanted, '\0');
    // The count is narrowed to uint8_t, so readSize must stay at or below 255; a negative count is
    // taken as a failed call.
    const int got = comm::GetKeyBytes(flagOf(s.keyNumber), uint16_t(s.keyNumber),
                                      reinterpret_cast<uint8_t *>(buffer.data()), uint8_t(wanted));
    // A text may come shorter (its end is then zeros); a number must come whole.
    if (got < 0 || (!isText(s) && got < wanted))
        return std::nullopt;
    return buffer;
}

bool NumberedKeySettings::writeKey(const Setting &s)
{
    const uint8_t flag = flagOf(s.keyNumber);
    const uint16_t key = uint16_t(s.keyNumber);
    if (isText(s))
        return comm::SetKeyText(flag, key, m_form.text(s.control).trimmed(), s.size) == 0;
    QByteArray value;
    // encodeBytes fills value from position 0, and the resize pads a short encoding with zeros so
    // that value[0] and value[1] exist below.
    encodeBytes(s, m_form, value, 0);
    value.resize(s.size, '\0');
    // A size of 2 is sent low byte first: bytes 0x34, 0x12 become the word 0x1234. Any other size
    // sends only the first byte.
    if (s.size == 2)
        return comm::SetKeyWord(flag, key, uint16_t(uint8_t(value[0]) | (uint8_t(value[1]) << 8))) == 0;
    return comm::SetKeyByte(flag, key, uint8_t(value[0])) == 0;
}

void NumberedKeySettings::onChanged(const QString &control)
{
    if (control == u"cmbReleasePaper")
        updateReleaseTip();
}

void NumberedKeySettings::updateReleaseTip()
{
    // Forms without the tip control are left alone, so the call is harmless for families that lack
    // it.
    if (m_form.contains(QStringLiteral("txtReleasePaperTip")))
        m_form.setText(QStringLiteral("txtReleasePaperTip"),
                       JuniperSettings::releaseTip(m_context, m_form.value(QStringLiteral("cmbReleasePaper"))));
}

QList<Setting> keyReleasePaper(int keyNumber)
{
    Setting release;
    release.control = QStringLiteral("cmbReleasePaper");
    release.encoding = Encoding::ListRow;
    release.keyNumber = keyNumber;
    release.rows = [](const SettingsContext &c) { return JuniperSettings::releasePaperRows(c); };
    release.caption = QStringLiteral("FormParaSet_Juniper_lblReleasePaper");
    release.page = QStringLiteral("tabsA");
    // Only printers with the release feature keep the setting.
    release.io = permissionIs(QStringLiteral("0135000001"), 1);
    release.visible = release.io;
    Setting tip;
    tip.control = QStringLiteral("txtReleasePaperTip");
    // The tip is display-only and takes the list's page and visibility, so the two appear and
    // disappear together.
    tip.kind = ControlKind::Display;
    tip.encoding = Encoding::Custom;
    tip.page = release.page;
    tip.visible = release.io;
    return {release, tip};
}

} // namespace lu::settings
