// The readers of printer answers, on whatever a printer (or something pretending to be one) sends back: the
// firmware version, the 256-byte parameter block, key/value text answers and numbered (getkey) answers. The first
// byte picks the reader; the next bytes script the answers of the scripted port libraries (tests/fakes).
#include "fuzz/FuzzChecks.h"
#include "comm/PrinterQueries.h"
#include "comm/mdlDevBasePrt.h"
#include "comm/mdlPrinterLib.h"
#include "fuzz/FuzzInput.h"
#include "platform/MessageService.h"
#include "tests/fakes/FakePortLibrary.h"

#include <cstdlib>

using lu::comm::PortSet;
using lu::comm::PrinterLib;

namespace {
// Boxes go nowhere (the recording default would keep every one of them).
class SilentMessages : public lu::platform::MessageService {
public:
    void error(const QString &, const QString &) override {}
    void information(const QString &, const QString &) override {}
    bool question(const QString &, const QString &) override { return true; }
};

// Up to four answers: a result code, a delay step and the bytes of each.
void scriptAnswers(lu::fuzz::FuzzInput &in, lu::test::FakePortLibrary &fake)
{
    const int count = in.byte() % 5;
    for (int i = 0; i < count; ++i) {
        const int32_t result = static_cast<int8_t>(in.byte()) % 16;
        const int readyAt = (in.byte() % 8) * 50;
        const size_t length = size_t(in.byte()) * (1 + in.byte() % 4);
        fake.queueAnswer(in.take(length), readyAt, result);
    }
}
} // namespace

void lu::fuzz::checkAnswers(const uint8_t *data, size_t size)
{
    SilentMessages silent;
    const lu::platform::ScopedMessageService scoped(&silent);

    lu::fuzz::FuzzInput in(data, size);
    const uint8_t reader = in.byte();
    lu::test::FakePortLibrary fake;
    PrinterLib &lib = PrinterLib::instance();
    lib.ProtocolType = (reader >> 4) % 6;
    fake.createPrinter(lib.dispatched(), QStringLiteral("USB"));
    fake.createPrinter(PortSet::TSPL, QStringLiteral("USB"));
    if (in.byte() & 1)
        fake.queueOpenResult(static_cast<int8_t>(in.byte()) % 16);
    switch (reader % 4) {
    case 0: { // firmware version: the exchange, then the comparison with a minimum from the input
        const QString minimum = QString::fromLatin1(in.piece());
        scriptAnswers(in, fake);
        QByteArray answer;
        lu::comm::ExchangeFirmwareVersion(&answer);
        if (answer.size() > 4)
            std::abort(); // one read of at most four bytes
        lu::comm::firmwareAtLeast(answer, minimum);
        lu::comm::firmwareAtLeast(in.rest(), minimum);
        lu::comm::QueryFirmwareAtLeast(minimum);
        break;
    }
    case 1: { // parameter block
        scriptAnswers(in, fake);
        lu::comm::ParameterBlock block{};
        block.fill(0xA5);
        QString message;
        if (lu::comm::ReadParameterBlock(block, &message)) {
            if (block[0] != lu::comm::kParameterBlockMark || lu::comm::withChecksum(block) != block)
                std::abort(); // only a marked block with a good checksum is taken
        } else {
            lu::comm::ParameterBlock untouched{};
            untouched.fill(0xA5);
            if (block != untouched)
                std::abort(); // a refused block leaves the caller's as it was
        }
        break;
    }
    case 2: { // key/value text answers
        const int maxCount = in.byte() * 3;
        scriptAnswers(in, fake);
        const QString ppl = lu::comm::GetVal(QStringLiteral("ppl"));
        if (ppl.size() > 512 || ppl.contains(QChar(0)))
            std::abort();
        lu::comm::protocolFromPpl(ppl);
        lu::comm::GetValAfter(QStringLiteral("bt_name"), 100);
        QByteArray bytes;
        const int n = lu::comm::GetValBytes(QStringLiteral("ppl"), &bytes, maxCount);
        if (n > maxCount || bytes.size() > maxCount)
            std::abort();
        lu::comm::BytesToText(bytes, in.byte() - 128, in.byte() - 128);
        break;
    }
    default: { // numbered answers
        const uint8_t wanted = in.byte();
        scriptAnswers(in, fake);
        const QString text = lu::comm::GetKeyText(1, 0x0168, wanted);
        if (text.size() > 128)
            std::abort();
        uint8_t buffer[256];
        const int got = lu::comm::GetKeyBytes(1, 0x01A0, buffer, wanted);
        if (got > int(wanted))
            std::abort();
        uint8_t byte = 0;
        lu::comm::GetKeyByte(1, 0x01A0, &byte, in.byte() & 1);
        uint16_t word = 0;
        lu::comm::GetKeyWord(1, 0x01D0, &word);
        break;
    }
    }
}
