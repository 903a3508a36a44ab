/*
 * Reads three values from the selected printer and turns the raw answers into the texts of the
 * information lines. readInformation opens the TSPL port set, then lets produceDate, printLength
 * and firmwareVersion run in that order on one shared KeyValuePort, and closes the TSPL set when
 * they are done. For each value, the model's entries in the feature table choose the path: either
 * a key/value getval through the KeyValuePort, or a raw request on the TSPL set followed by a
 * pause and a single read. The answer conversions at the end depend only on their arguments.
 */
#include "diag/PrinterInformation.h"
#include "app/CommonTexts.h"
#include "app/TFTNVar.h"
#include "app/mdlGlobal.h"
#include "comm/KeyValueFrames.h"
#include "comm/PrinterQueries.h"
#include "comm/mdlDevBasePrt.h"
#include "comm/mdlPrinterLib.h"
#include "diag/DiagPort.h"
#include "platform/Sleep.h"

#include <cmath>

namespace lu::diag {

using comm::PortSet;
using comm::PrinterLib;

namespace {

constexpr int kProduceDateLength = 8;
// Wait between sending the journey request and reading its 4-byte answer.
constexpr int kJourneyPauseMs = 600;
constexpr int kVersionPauseMs = 100;
constexpr int kTypeOneVersionPauseMs = 200;

// The one model that reads its production date with a plain 8-byte read.
bool readsProduceDateDirectly(const QString &model) { return model == u"Pine"; }

// Read again on every call, so each feature test uses the model that is selected at that moment.
QString model() { return app::state().baseModelName; }
bool in(const char *list) { return app::featureTable().has(QString::fromLatin1(list), model()); }
// GDS and VersionLength4 are tested with "M," alone.
bool inTrailing(const char *list) { return app::featureTable().hasTrailing(QString::fromLatin1(list), model()); }

QString readErrorText() { return app::CommonTexts::get(QStringLiteral("_Err_ReadData")); }

// A missing value becomes the _Err_ReadData text with readError set. The line stays visible either
// way.
InfoLine valueLine(const std::optional<QString> &text)
{
    InfoLine line;
    if (text) {
        line.text = *text;
    } else {
        line.text = readErrorText();
        line.readError = true;
    }
    return line;
}

// A raw request on the open TSPL port, the pause, one read of at most maxCount bytes.
QByteArray rawExchange(const QByteArray &request, int pauseMs, int maxCount)
{
    // Returns an empty array when either the write or the read fails. The result is cut to the
    // received count, clamped to 0..maxCount, so a bad count cannot reach past the buffer. With
    // maxCount 4 and 3 bytes received, 3 bytes come back, and journeyText then rejects them.
    PrinterLib &ports = PrinterLib::instance();
    if (ports.WriteBytes(PortSet::TSPL, request) != comm::kPortOk)
        return {};
    platform::sleepMs(pauseMs);
    QByteArray buffer(maxCount, '\0');
    int32_t received = 0;
    if (ports.ReadBytes(PortSet::TSPL, reinterpret_cast<uint8_t *>(buffer.data()), maxCount, &received) !=
        comm::kPortOk)
        return {};
    return buffer.left(qBound(0, int(received), maxCount));
}

// The production date of the one model that reads it directly: getval, 50 ms, at most 8 bytes, the characters of
// the non-NUL bytes; empty when nothing came.
QString directProduceDate()
{
    PrinterLib &ports = PrinterLib::instance();
    if (ports.WriteBytes(comm::BuildGetVal(QStringLiteral("factory_produce_time"))) != comm::kPortOk)
        return QString();
    platform::sleepMs(comm::kAnswerPauseMs);
    QByteArray buffer(kProduceDateLength, '\0');
    int32_t received = 0;
    const int32_t r = ports.ReadBytes(reinterpret_cast<uint8_t *>(buffer.data()), kProduceDateLength, &received);
    // A failed read or an empty one gives an empty text, not the read error. This answer also
    // skips the 8-character check of produceDateText, so a shorter date is shown as it came.
    if (r != comm::kPortOk || received <= 0)
        return QString();
    return comm::BytesToText(buffer, 0, int(received));
}

InfoLine produceDate(KeyValuePort &kv)
{
    InfoLine line;
    // A model that is not in GetProduceDateByGDS hides the line. It is also the only reader that
    // ever clears visible.
    if (!in("GetProduceDateByGDS")) {
        line.visible = false;
        return line;
    }
    // The KeyValuePort is opened even for the model that reads the date directly, and a failed
    // opening shows the read error.
    if (!kv.open())
        return valueLine(std::nullopt);
    if (readsProduceDateDirectly(model())) {
        line.text = directProduceDate();
        return line;
    }
    return valueLine(produceDateText(comm::GetVal(QStringLiteral("factory_produce_time"))));
}

InfoLine printLength(KeyValuePort &kv, const QLocale &locale)
{
    // Models listed in Oak_Mileage or ending in GDS use the mileage getval. Every other model gets
    // the raw journey request: a 600 ms pause, at most 4 bytes, with JourneyMM deciding the unit.
    if (in("Oak_Mileage") || inTrailing("GDS")) {
        if (!kv.open())
            return valueLine(std::nullopt);
        return valueLine(mileageText(comm::GetVal(QStringLiteral("mileage")), locale));
    }
    const QByteArray answer = rawExchange(QByteArrayLiteral("ZZZGETJOURNEY\r\n"), kJourneyPauseMs, 4);
    return valueLine(journeyText(answer, in("JourneyMM"), locale));
}

InfoLine firmwareVersion(KeyValuePort &kv)
{
    // The Type1 feature reads printer_version after 200 ms. When the KeyValuePort does not open,
    // the text stays empty and readError is not set, which is also true of the GDS branch below.
    if (app::featureTable().featureGranted(QStringLiteral("FTNNo_GetFirmwareVer_Type1"))) {
        InfoLine line;
        if (kv.open())
            line.text = comm::GetValAfter(QStringLiteral("printer_version"), kTypeOneVersionPauseMs);
        return line;
    }
    if (!inTrailing("GDS")) {
        // Without GDS, the raw version request reads 4 bytes for VersionLength4 models and 3 for
        // all others.
        const int wanted = inTrailing("VersionLength4") ? 4 : 3;
        return valueLine(versionText(rawExchange(comm::versionRequest(), kVersionPauseMs, wanted)));
    }
    InfoLine line;
    if (kv.open())
        line.text = comm::GetVal(QStringLiteral("version"));
    return line;
}

} // namespace

PrinterInformation readInformation()
{
    PrinterInformation info;
    const int32_t r = openTsplPort();
    // A port that is already open counts as success. On any other failure the three lines keep
    // their defaults (visible, empty text), and only openError is filled.
    if (r != comm::kPortOk && r != comm::kPortAlreadyOpen) {
        info.openError = PrinterLib::portErrorMessage(r);
        return info;
    }
    const QLocale locale = interfaceLocale();
    {
        KeyValuePort kv;
        info.produceDate = produceDate(kv);
        info.printLength = printLength(kv, locale);
        info.firmwareVersion = firmwareVersion(kv);
    }
    PrinterLib::instance().ClosePort(PortSet::TSPL);
    return info;
}

QLocale interfaceLocale()
{
    // A language code that is not listed, or that is not a number (toInt gives 0), falls back to
    // English for the United States.
    const int code = app::state().languageCode.toInt();
    switch (code) {
    case 2052: return QLocale(QLocale::Chinese, QLocale::China);
    case 1028: return QLocale(QLocale::Chinese, QLocale::Taiwan);
    case 1041: return QLocale(QLocale::Japanese, QLocale::Japan);
    case 1049: return QLocale(QLocale::Russian, QLocale::Russia);
    case 1046: return QLocale(QLocale::Portuguese, QLocale::Brazil);
    case 1034: return QLocale(QLocale::Spanish, QLocale::Spain);
    default: return QLocale(QLocale::English, QLocale::UnitedStates);
    }
}

QString shortestNumber(double value, const QLocale &locale)
{
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    // Examples: 12.50 gives "12.5" and 1234.5 gives "1234.5", since group separators are switched
    // off.
    return l.toString(value, 'f', QLocale::FloatingPointShortest);
}

std::optional<QString> mileageText(const QString &answer, const QLocale &locale)
{
    bool ok = false;
    // Signed decimal parse: "-5" is accepted, while "abc" or "" gives no value.
    const qlonglong v = answer.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    // Worked example: "123" gives 123 × 2.54 / 100 = 3.1242, which times 100 is 312.42, rounds to
    // 312, and divided by 100 is 3.12, so the text is "3.12m". "1000" gives "25.4m".
    const double metres = std::round(double(v) * 2.54 / 100.0 * 100.0) / 100.0;
    return shortestNumber(metres, locale) + u'm';
}

std::optional<QString> journeyText(const QByteArray &answer, bool millimetres, const QLocale &locale)
{
    if (answer.size() != 4)
        return std::nullopt;
    const auto u = [&answer](int i) { return quint32(uchar(answer.at(i))); };
    // The bytes are joined most significant first into a signed value, so a first byte of 0x80 or
    // above gives a negative length. Example: 00 00 03 E8 gives 1000.
    const qint32 v = qint32((u(0) << 24) | (u(1) << 16) | (u(2) << 8) | u(3));
    // Continuing with 1000: in millimetres it is 1000 / 1000 = 1, giving "1 (m)". Otherwise it is
    // 1000 / 10 × 3 / 100 = 3, giving "3 (m)".
    const double metres = millimetres ? double(v) / 1000.0 : double(v) / 10.0 * 3.0 / 100.0;
    return shortestNumber(metres, locale) + QStringLiteral(" (m)");
}

std::optional<QString> versionText(const QByteArray &answer)
{
    if (answer.size() != 3 && answer.size() != 4)
        return std::nullopt;
    const auto b = [&answer](int i) { return QString::number(uchar(answer.at(i))); };
    // Example: bytes 01 02 03 give "V 1.2.3", and a fourth byte 05 gives "V 1.2.3.Beta5". A fourth
    // byte of 0 leaves "V 1.2.3".
    QString text = QStringLiteral("V ") + b(0) + u'.' + b(1) + u'.' + b(2);
    if (answer.size() == 4 && answer.at(3) != 0)
        text += QStringLiteral(".Beta") + b(3);
    return text;
}

std::optional<QString> produceDateText(const QString &answer)
{
    // Only the length is checked: any 8 characters pass unchanged.
    if (answer.size() != kProduceDateLength)
        return std::nullopt;
    return answer;
}

} // namespace lu::diag
