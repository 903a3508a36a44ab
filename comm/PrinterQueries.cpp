/*
 * Carries out the printer exchanges that sit outside the key/value commands: choosing the command
 * language, comparing the firmware version with a minimum, and reading and writing the 256-byte
 * parameter block. Every exchange goes through the process-wide PrinterLib on the TSPL port set.
 * QueryFirmwareAtLeast, ReadParameterBlock and WriteParameterBlock open lib().CurrentPort
 * themselves, store the open result in LastPortResult and close the port again, while
 * DetectProtocol and ExchangeFirmwareVersion expect a port the caller opened. The checksum helpers
 * serve both the read check and the write path, so both agree on bytes 254 and 255.
 */
#include "comm/PrinterQueries.h"
#include "app/CommonTexts.h"
#include "app/TFTNVar.h"
#include "app/mdlConst_FTNNo.h"
#include "app/mdlGlobal.h"
#include "comm/mdlDevBasePrt.h"
#include "comm/mdlPrinterLib.h"
#include "platform/MessageService.h"
#include "platform/Sleep.h"

#include <QStringList>

namespace lu::comm {

namespace {

constexpr int kBlockSize = 256;

PrinterLib &lib() { return PrinterLib::instance(); }

// An already-open port counts as opened, so an exchange can run on a port a previous step left
// open.
bool opened(int32_t result) { return result == kPortOk || result == kPortAlreadyOpen; }

// The port error box of the query and block-write exchanges: the code first, then the text.
void showCodeFirstPortError(int32_t code)
{
    platform::MessageService::instance().error(
        app::CommonTexts::titleError(),
        PrinterLib::withReason(QString::number(code) + u':' + app::CommonTexts::get(QStringLiteral("_Err_OpenPort")),
                               code));
}

} // namespace

// The sum runs in 32 bits and keeps only its low 16 bits; e.g. a block of 0x78 followed by zeros
// sums to 0x0078, and 254 bytes of 0xFF give 64770 (0xFD02).
uint16_t parameterBlockChecksum(const ParameterBlock &block)
{
    uint32_t sum = 0;
    for (int i = 0; i < kBlockSize - 2; ++i)
        sum += block[i];
    return uint16_t(sum & 0xFFFF);
}

ParameterBlock withChecksum(const ParameterBlock &block)
{
    ParameterBlock copy = block;
    const uint16_t sum = parameterBlockChecksum(copy);
    // Low byte first: a sum of 0x1234 puts 0x34 in byte 254 and 0x12 in byte 255.
    copy[254] = uint8_t(sum & 0xFF);
    copy[255] = uint8_t(sum >> 8);
    return copy;
}

QByteArray blockRequest(int32_t protocolType)
{
    // Only protocol code 1 gets the text request; every other code, including 0 and 3, gets the
    // two-byte 12 62 request.
    return protocolType == kProtocolTspl ? QByteArray("ZZZCR\n") : QByteArray("\x12\x62", 2);
}

QByteArray blockWriteHeader(int32_t protocolType)
{
    return protocolType == kProtocolTspl ? QByteArray("ZZZCW ") : QByteArray("\x12\x63", 2);
}

QByteArray protocolRequest() { return QByteArray("\x1B\x1B\x08", 3); }
QByteArray versionRequest() { return QByteArray("ZZZGETVERSION\r\n"); }
QByteArray BuildClear() { return QByteArray("CLS\r\n"); }
QByteArray BuildPrint() { return QByteArray("PRINT\r\n"); }

int32_t protocolFromLists(const QString &model)
{
    const app::RunState &s = app::state();
    // The lists are tried in a fixed order, so a model named in several lists takes the first
    // match.
    if (app::isInList(s.protocolListCPCL, model))
        return kProtocolCpcl;
    if (app::isInList(s.protocolListTSPL, model))
        return kProtocolTspl;
    if (app::isInList(s.protocolListESC, model))
        return kProtocolEsc;
    if (app::isInList(s.protocolListZPL, model))
        return kProtocolZpl;
    return kProtocolTspl;
}

int32_t protocolFromPpl(const QString &answer)
{
    // E.g. " tsc\r\n" becomes "TSC" and gives 1; "ZPL" and any unrecognised answer both give 4.
    const QString ppl = answer.trimmed().toUpper();
    if (ppl == QLatin1String("TSC"))
        return kProtocolTspl;
    if (ppl == QLatin1String("EPL"))
        return kProtocolEpl;
    return kProtocolZpl;
}

int32_t DetectProtocol()
{
    const QString model = app::state().baseModelName;
    const app::TFTNVar &features = app::featureTable();
    // Models without HaveTwoProtocol are answered from the lists and never touch the port.
    if (!features.has(QStringLiteral("HaveTwoProtocol"), model))
        return protocolFromLists(model);
    if (features.has(QStringLiteral("GDS"), model))
        return protocolFromPpl(GetVal(QStringLiteral("ppl")));

    // A failed write counts as an ESC printer, as does a missing answer below.
    if (lib().WriteBytes(PortSet::TSPL, protocolRequest()) != kPortOk)
        return kProtocolEsc;
    platform::sleepMs(100);
    uint8_t code = 0;
    int32_t received = 0;
    const int32_t result = lib().ReadBytes(PortSet::TSPL, &code, 1, &received);
    // The answer byte is taken as the protocol code as it stands, without checking it against the
    // known codes.
    return result == kPortOk && received == 1 ? int32_t(code) : kProtocolEsc;
}

bool firmwareAtLeast(const QByteArray &answer, const QString &minimum)
{
    if (answer.size() < 3)
        return false;
    const QStringList parts = minimum.trimmed().split(u'.');
    QList<int> wanted;
    for (const QString &part : parts) {
        bool ok = false;
        const int n = part.toInt(&ok);
        // A part that is empty (as in "1..0"), not a number or negative makes the whole comparison
        // false.
        if (!ok || n < 0)
            return false;
        wanted << n;
    }
    const int count = qMax(3, int(wanted.size()));
    for (int i = 0; i < count; ++i) {
        // The uint8_t cast keeps bytes above 127 as 128 to 255 instead of negative values.
        const int have = i < 3 ? uint8_t(answer[i]) : 0;
        const int need = i < wanted.size() ? wanted[i] : 0;
        if (have != need)
            return have > need;
    }
    return true;
}

bool QueryFirmwareAtLeast(const QString &minimum)
{
    const int32_t openResult = lib().OpenPort(PortSet::TSPL, lib().CurrentPort);
    lib().LastPortResult = openResult;
    if (!opened(openResult)) {
        showCodeFirstPortError(openResult);
        return false;
    }
    QByteArray answer;
    ExchangeFirmwareVersion(&answer); // only the first three bytes count here
    // The exchange result is not checked: a failed exchange leaves the answer empty, and
    // firmwareAtLeast then gives false.
    lib().ClosePort(PortSet::TSPL);
    return firmwareAtLeast(answer, minimum);
}

int32_t ExchangeFirmwareVersion(QByteArray *answer)
{
    // Cleared first so a failed write or read leaves an empty answer.
    answer->clear();
    int32_t r = lib().WriteBytes(PortSet::TSPL, versionRequest());
    if (r != kPortOk)
        return r;
    platform::sleepMs(100);
    QByteArray buffer(4, '\0');
    int32_t received = 0;
    r = lib().ReadBytes(PortSet::TSPL, reinterpret_cast<uint8_t *>(buffer.data()), 4, &received);
    if (r == kPortOk)
        *answer = buffer.left(qBound(0, int(received), 4));
    return r;
}

bool ReadParameterBlock(ParameterBlock &block, QString *message)
{
    auto setMessage = [message](const QString &text) {
        if (message)
            *message = text;
    };
    // Starts as "OK" and is overwritten by the first failure found.
    setMessage(QStringLiteral("OK"));
    const int32_t openResult = lib().OpenPort(PortSet::TSPL, lib().CurrentPort);
    lib().LastPortResult = openResult;
    if (!opened(openResult)) {
        setMessage(app::CommonTexts::get(QStringLiteral("_Err_OpenPort")));
        return false;
    }

    bool ok = false;
    if (lib().WriteBytes(PortSet::TSPL, blockRequest(lib().ProtocolType)) != kPortOk) {
        setMessage(app::CommonTexts::get(QStringLiteral("_Err_WriteData")));
    } else {
        // Zero-initialised, so bytes that never arrive read as 0; the second-read test and the
        // checksum both depend on that.
        ParameterBlock read{};
        platform::sleepMs(200);
        int32_t received = 0;
        lib().ReadWithRetry(PortSet::TSPL, read.data(), kBlockSize, &received, 2, 100);
        // Clamped so the offset and remaining size used below stay within the 256 bytes.
        received = qBound(0, int(received), kBlockSize);
        platform::sleepMs(50);
        // The block may arrive in two pieces; ask once more for the rest.
        if (received < kBlockSize && read[254] == 0 && read[255] == 0) {
            int32_t more = 0;
            // The rest is read in after the bytes already received, asking only for the space
            // left.
            lib().ReadWithRetry(PortSet::TSPL, read.data() + received, kBlockSize - received, &more, 2, 100);
            received += qBound(0, int(more), kBlockSize - received);
        }
        const uint16_t sum = parameterBlockChecksum(read);
        // The mark is checked before the checksum, and the length last, so a block without 0x78
        // reports _Err_ReadData even when its checksum is also wrong.
        if (read[0] != kParameterBlockMark) {
            setMessage(app::CommonTexts::get(QStringLiteral("_Err_ReadData")));
        } else if (read[254] != uint8_t(sum & 0xFF) || read[255] != uint8_t(sum >> 8)) {
            setMessage(app::CommonTexts::get(QStringLiteral("_Err_CheckSum")));
        } else if (received < kBlockSize) {
            // A short block never counts, even when its zero padding happens to match the checksum.
            setMessage(app::CommonTexts::get(QStringLiteral("_Err_ReadData")));
        } else {
            // The caller's block is changed only here, after all three checks pass.
            block = read;
            ok = true;
        }
    }
    // The port is closed on every path once the open succeeded.
    lib().ClosePort(PortSet::TSPL);
    return ok;
}

bool WriteParameterBlock(const ParameterBlock &block)
{
    const int32_t openResult = lib().OpenPort(PortSet::TSPL, lib().CurrentPort);
    lib().LastPortResult = openResult;
    if (!opened(openResult)) {
        showCodeFirstPortError(openResult);
        return false;
    }
    // The checksum goes into a copy, leaving the caller's block as it is.
    const ParameterBlock copy = withChecksum(block);
    bool ok = false;
    // If the header write fails the block itself is never sent; otherwise a 20 ms pause separates
    // header and block.
    if (lib().WriteBytes(PortSet::TSPL, blockWriteHeader(lib().ProtocolType)) == kPortOk) {
        platform::sleepMs(20);
        ok = lib().WriteBytes(PortSet::TSPL, copy.data(), kBlockSize) == kPortOk;
    }
    lib().ClosePort(PortSet::TSPL);
    return ok;
}

} // namespace lu::comm
