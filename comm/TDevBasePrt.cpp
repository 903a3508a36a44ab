/*
 * Builds the base device command object: the constructor fills the key/value constants, wrapping
 * each key name in double quotes, copies three reserved codes from TConstVar and creates the pair
 * of TDevData records. Its port operations are defaults that report 0 and receive nothing, left
 * for descendants to override.
 */
#include "comm/TDevBasePrt.h"
#include "app/TConstVar.h"

namespace lu::comm {

namespace {
// E.g. wifi_name becomes "wifi_name", with the quotes, as keys travel in frames.
QByteArray quotedKey(const char *key) { return '"' + QByteArray(key) + '"'; }
} // namespace

// The public constructor uses command language 0.
TDevBasePrt::TDevBasePrt() : TDevBasePrt(0) {}

TDevBasePrt::TDevBasePrt(int32_t commandLanguage)
    : framePrefix(QByteArray("\x1B\x1C", 2) + "& V1 "),
      lineEnd("\r\n"),
      readVerb("getkey"),
      writeVerb("setkey"),
      wifiNameKey(quotedKey("wifi_name")),
      actionKeys{quotedKey("reset_printer"), quotedKey("reset_wifi"), quotedKey("bt_para_reset"),
                 quotedKey("reset_bt"), quotedKey("save_param_zone"), quotedKey("unlock_para")},
      moduleCommands{QByteArray("R-SELFPRINT"), QByteArray("R-REST_WIFI"), QByteArray("R-REST_BT")},
      reservedCodes{app::TConstVar::value(3), app::TConstVar::value(8), app::TConstVar::value(18)},
      m_commandLanguage(commandLanguage),
      m_data{std::make_unique<TDevData>(), std::make_unique<TDevData>()}
{
}

TDevBasePrt::~TDevBasePrt() = default;

int32_t TDevBasePrt::ReservedOp(const QString &) { return 0; }
void TDevBasePrt::SetHandle(void *handle) { m_handle = handle; }
void TDevBasePrt::Close() {}
int32_t TDevBasePrt::Open(const QString &) { return 0; }
int32_t TDevBasePrt::Write(const uint8_t *, int32_t) { return 0; }

int32_t TDevBasePrt::Read(uint8_t *, int32_t, int32_t *received)
{
    // The count is zeroed so a caller never reads an unset value.
    if (received)
        *received = 0;
    return 0;
}

int32_t TDevBasePrt::ReadUntilEnd(uint8_t *, int32_t, int32_t, int32_t, uint8_t, int32_t *received)
{
    if (received)
        *received = 0;
    return 0;
}

} // namespace lu::comm
