#include "download/FirmwareOutcome.h"
#include "comm/mdlPrinterLib.h"
#include "app/CommonTexts.h"
#include "platform/MessageService.h"

namespace lu::download {

void showFirmwareOutcome(const FirmwareOutcome &outcome)
{
    auto &boxes = platform::MessageService::instance();
    switch (outcome.result) {
    case FirmwareOutcome::Result::Success:
        boxes.information(app::CommonTexts::titleMessage(), outcome.text);
        break;
    case FirmwareOutcome::Result::Failed:
        // A failed open, write or read says why on a second line, as every box with a port result does.
        boxes.error(app::CommonTexts::titleError(), comm::PrinterLib::withReason(outcome.text, outcome.port));
        break;
    case FirmwareOutcome::Result::Stopped:
        break;
    }
}

} // namespace lu::download
