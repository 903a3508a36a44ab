/*
 * Sends the test text of the three print text windows. printTextFor picks the sender by window
 * class, and each sender opens a port, refuses text it cannot print and builds its writes with the
 * PrintTextJobs builders. It then writes them in order and closes the port. The model's feature
 * table entries choose the variants, while printTextType and the paper-mode state decide the plain
 * window's job type. Each failure shows its own box, so callers only get false.
 */
#include "diag/PrintTextSender.h"
#include "app/CommonTexts.h"
#include "app/TFTNVar.h"
#include "app/mdlConstLangVar.h"
#include "app/mdlGlobal.h"
#include "comm/KeyValueFrames.h"
#include "comm/mdlDevBasePrt.h"
#include "comm/mdlPrinterLib.h"
#include "platform/MessageService.h"
#include "platform/Sleep.h"
#include "platform/SystemLanguage.h"
#include "printers/PrinterSelection.h"

namespace lu::diag {

using app::CommonTexts;
using app::featureTable;
using comm::PortSet;
using comm::PrinterLib;

namespace {
platform::MessageService &msg() { return platform::MessageService::instance(); }
const QString &model() { return app::state().baseModelName; }
bool in(const char *key) { return featureTable().has(QString::fromLatin1(key), model()); }
bool granted(const char *ftnNo) { return featureTable().featureGranted(QString::fromLatin1(ftnNo)); }

void errorBox(const char *key) { msg().error(CommonTexts::titleError(), CommonTexts::get(QString::fromLatin1(key))); }

// Opens the current port on one library; 0 and 5 are open, anything else shows the port error box.
bool openPort(PortSet set)
{
    PrinterLib &ports = PrinterLib::instance();
    const int32_t r = ports.OpenPort(set, ports.CurrentPort);
    // Every port result, success or not, is stored in LastPortResult.
    ports.LastPortResult = r;
    if (printers::isOpenResult(r))
        return true;
    msg().error(CommonTexts::titleError(), PrinterLib::portErrorMessage(r));
    return false;
}

// Writes in order; the first failed write shows the _Err_WriteData box and ends the writing.
bool writeAll(PortSet set, const QList<QByteArray> &writes)
{
    PrinterLib &ports = PrinterLib::instance();
    for (const QByteArray &w : writes) {
        const int32_t r = ports.WriteBytes(set, w);
        ports.LastPortResult = r;
        if (r != comm::kPortOk) {
            errorBox("_Err_WriteData");
            return false;
        }
    }
    return true;
}

// The TSPL part shared by both label windows (steps 3 to 8), on the open TSPL port.
bool labelTsplJob(const PrintTextRequest &request)
{
    // The port is already open here; on refusal the caller still closes it.
    if (request.text.trimmed().isEmpty()) {
        errorBox("_Err_ImportNull");
        return false;
    }
    const bool utf8 = utf8Chosen(request) && in("Bramble_PrintText");
    QList<QByteArray> writes;
    if (utf8)
        writes << vietModeFrame();
    // UTF-8 on a Bramble model wins over the vector font; models with neither get font "0".
    const TsplFont font = utf8 ? TsplFont::Utf8
                          : featureTable().hasTrailing(QStringLiteral("UseVectorFont"), model()) ? TsplFont::Vector
                                                                                                 : TsplFont::Plain;
    writes << tsplLabelJob(printTextLines(request.text), request.width, request.height, font,
                           requestCodePage(request));
    return writeAll(PortSet::TSPL, writes);
}

bool refuseControlCharacters(const QString &text)
{
    if (!hasControlCharacters(text))
        return false;
    msg().error(CommonTexts::titleError(), app::language::text(QStringLiteral("FormPrintText_MSGControlChar")));
    return true;
}
} // namespace

int toolAnsiCodePage() { return platform::ansiCodePage(app::state().languageCode.toInt()); }

int requestCodePage(const PrintTextRequest &request)
{
    // No ticked language, or a ticked one without a positive code, falls back to the ANSI code
    // page of the tool's language.
    if (request.languageTicked && request.codePage > 0)
        return request.codePage;
    return toolAnsiCodePage();
}

bool utf8Chosen(const PrintTextRequest &request) { return request.languageTicked && request.codePage == 65001; }

PaperModeState paperModeStateFor(const QString &model)
{
    // The compiled-in paper-mode lists name models of the mobile tool only; no label model asks.
    Q_UNUSED(model);
    return PaperModeState{};
}

PrintTextType printTextType(int32_t protocolType, PaperModeState *state)
{
    // A Nettle_PrintText model gets the TrueType ZPL job whatever its protocol.
    if (in("Nettle_PrintText"))
        return PrintTextType::ZplTrueType;
    switch (protocolType) {
    case 4: return PrintTextType::Zpl;
    case 5: return PrintTextType::Epl;
    case 3: break;
    // Protocols 4 and 5 map straight to ZPL and EPL and any other protocol but 3 to plain LF; only
    // 3 goes on to the paper-mode query.
    default: return PrintTextType::PlainLf;
    }
    if (!state->queryEnabled)
        return PrintTextType::PlainCrLf;
    uint8_t answer = 0;
    // Anything but exactly one byte counts as a failed query: a message names the protocol type
    // and the job falls back to plain CR LF.
    if (comm::GetKeyBytes(state->flag, state->key, &answer, 1) != 1) {
        const QString text = app::replaceFirstPlaceholder(
            app::language::text(QStringLiteral("FormPrintText_MSGReadPaperMode")),
            CommonTexts::get(QStringLiteral("Lang_Word_ProtocolType")));
        msg().information(CommonTexts::titleMessage(), text);
        return PrintTextType::PlainCrLf;
    }
    // Selector 1 treats answer 1 as label mode and anything else as ZPL; any other selector treats
    // answer 0 as label mode and anything else as line-feed mode. Example: selector 2, answer 3
    // gives code 0, so lineFeedMode is set and the type is PlainCrLf.
    const int code = state->selector == 1 ? (answer == 1 ? 3 : 4) : (answer == 0 ? 3 : 0);
    if (code == 3) {
        // Label mode also zeroes feedCount, so no empty CPCL jobs follow for this click.
        state->labelMode = true;
        state->feedCount = 0;
        return PrintTextType::CpclLabel;
    }
    if (code == 4)
        return PrintTextType::Zpl;
    state->lineFeedMode = true;
    return PrintTextType::PlainCrLf;
}

bool printTextLabel(const PrintTextRequest &request)
{
    PrinterLib &ports = PrinterLib::instance();
    if (!openPort(PortSet::TSPL))
        return false;
    bool ok = false;
    // Refused text leaves ok false but still reaches ClosePort below, like every other branch once
    // the port is open.
    if (refuseControlCharacters(request.text))
        ok = false;
    else if (granted("FTNNo_PrintText_Type1"))
        ok = writeAll(PortSet::TSPL, cpclLineJobs(printTextLines(request.text), requestCodePage(request)));
    else
        ok = labelTsplJob(request);
    ports.ClosePort(PortSet::TSPL);
    return ok;
}

bool printTextLabelCpclOakbt(const PrintTextRequest &request)
{
    PrinterLib &ports = PrinterLib::instance();
    if (!openPort(PortSet::TSPL))
        return false;
    bool ok = false;
    if (refuseControlCharacters(request.text)) {
        ok = false;
    } else if (granted("FTNNo_PrintText_Type1")) {
        bool formFeed = false;
        if (granted("FTNNo_PrintText_GetPaperMode")) {
            // The port of this window is the TSPL one, so the paper mode is asked there.
            const QByteArray frame = comm::BuildGetKey(1, 206, 1);
            // A failed write or read, or no byte received, leaves formFeed false; a nonzero byte
            // adds FORM to the job.
            if (ports.WriteBytes(PortSet::TSPL, frame) == comm::kPortOk) {
                platform::sleepMs(comm::kAnswerPauseMs);
                uint8_t byte = 0;
                int32_t received = 0;
                if (ports.ReadBytes(PortSet::TSPL, &byte, 1, &received) == comm::kPortOk && received == 1)
                    formFeed = byte != 0;
            }
        }
        ok = writeAll(PortSet::TSPL, cpclPaperJob(printTextLines(request.text), request.width, request.height,
                                                  formFeed, requestCodePage(request)));
    } else {
        ok = labelTsplJob(request);
    }
    ports.ClosePort(PortSet::TSPL);
    return ok;
}

bool printTextPlain(const PrintTextRequest &request, std::optional<PaperModeState> paperMode)
{
    PrinterLib &ports = PrinterLib::instance();
    const bool debug = app::isDebugMode();
    QString printerName = app::state().portPrinterName;
    // Debug mode lets the printer name and, further down, the job type be typed in, and skips the
    // empty-text check.
    if (debug)
        printerName = msg().input(QStringLiteral("set PrinterModel"), QStringLiteral("PrinterModel"), printerName);
    ports.CreatePrinter(ports.dispatched(), printerName);
    if (!openPort(ports.dispatched()))
        return false;
    // fail closes the port on every later exit; nullptr is passed where a box was already shown.
    auto fail = [&ports](const char *key) {
        if (key)
            errorBox(key);
        ports.ClosePort();
        return false;
    };
    if (!debug && request.text.trimmed().isEmpty())
        return fail("_Err_ImportNull");
    if (refuseControlCharacters(request.text))
        return fail(nullptr);

    const bool bramble = utf8Chosen(request) && in("Bramble_PrintText");
    // The state is the model's own; what the query changes holds for this click only.
    PaperModeState state = paperMode.value_or(paperModeStateFor(model()));
    PrintTextType type = printTextType(ports.ProtocolType, &state);
    if (debug) {
        bool ok = false;
        const int answer = msg().input(QStringLiteral("PrintTextType:"), QStringLiteral("Title:Test - PrintTextType"),
                                       QString::number(int(type)))
                               .trimmed()
                               .toInt(&ok);
        // Only 1 to 6, the enum's values, are taken; anything else keeps the detected type.
        if (ok && answer >= 1 && answer <= 6)
            type = PrintTextType(answer);
    }

    QList<QByteArray> writes;
    // Write order: the send1B53 bytes for Send1B53First models, the viet_mode frame for Bramble
    // ZPL, then the converted job.
    if (featureTable().hasTrailing(QStringLiteral("Send1B53First"), model()))
        writes << send1B53();
    if (type == PrintTextType::Zpl && bramble)
        writes << vietModeFrame();
    writes << platform::toCodePage(plainWindowJob(type, request.text, bramble), requestCodePage(request));
    if (!writeAll(ports.dispatched(), writes))
        return fail(nullptr);

    QList<QByteArray> completion;
    // Each of the feedCount rounds adds CR LF in line-feed mode or an empty CPCL job in label
    // mode; line-feed mode is checked first, and with neither mode set nothing is added.
    for (int i = 0; i < state.feedCount; ++i) {
        if (state.lineFeedMode)
            completion << QByteArray("\r\n");
        else if (state.labelMode)
            completion << cpclEmptyJob();
    }
    const bool ok = writeAll(ports.dispatched(), completion);
    // The port is closed even when a completion write failed, and ok still reports that failure.
    ports.ClosePort();
    return ok;
}

} // namespace lu::diag

namespace lu::diag {

bool printTextFor(const QString &windowClass, const PrintTextRequest &request)
{
    if (windowClass == kPrintTextLabelWindow)
        return printTextLabel(request);
    if (windowClass == kPrintTextLabelCpclOakbtWindow)
        return printTextLabelCpclOakbt(request);
    if (windowClass == kPrintTextWindow)
        return printTextPlain(request);
    // An unknown window class sends nothing and shows no box.
    return false;
}

bool printTextHasSizeFields(const QString &windowClass)
{
    if (windowClass != kPrintTextLabelWindow && windowClass != kPrintTextLabelCpclOakbtWindow)
        return false;
    return !featureTable().featureGranted(QStringLiteral("FTNNo_PrintableWidth_NotVisible"));
}

bool printTextLanguageUsable(const QString &windowClass)
{
    // Oak_PrintTextLanguageDisable turns the language choice off for every window; otherwise the
    // plain window always has it, and the label windows have it unless
    // FTNNo_PrintTextLanguage_NotVisible is granted.
    if (featureTable().has(QStringLiteral("Oak_PrintTextLanguageDisable"), app::state().baseModelName))
        return false;
    if (windowClass == kPrintTextWindow)
        return true;
    return !featureTable().featureGranted(QStringLiteral("FTNNo_PrintTextLanguage_NotVisible"));
}

} // namespace lu::diag
