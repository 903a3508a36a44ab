#include "download/FirmwareOutcome.h"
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
        boxes.error(app::CommonTexts::titleError(), outcome.text);
        break;
    case FirmwareOutcome::Result::Stopped:
        break;
    }
}

} // namespace lu::download
