#pragma once
// The BIN download of the BIN window and of `firmware bin`: the printer goes into its update mode (do
// "enter_ota" and reopening until it takes the port again, or 1D 75 55 AA and a 4 s wait), tells its packet
// length (getval "pack_length", 4 bytes little-endian), and takes the image in packets that it answers with
// 8 bytes each. Runs on any thread and shows no boxes: every failure is the FormDownloadFont_ErrIO text.
#include "download/FirmwareBinPacket.h"
#include "download/FirmwareOutcome.h"

#include <QByteArray>

namespace lu::download {

class FirmwareBinDownload {
public:
    // Pauses of the protocol.
    static constexpr int kStepPauseMs = 10;           // between two packets
    static constexpr int kReopenPauseMs = 1000;       // enter_ota: between the reopen attempts ...
    static constexpr int kReopenLimitMs = 15000;      // ... for at most this long
    static constexpr int kUpdateModePauseMs = 4000;   // 1D 75 55 AA: the printer restarts
    static constexpr int kPackLengthPauseMs = 50;
    static constexpr int kAnswerPauseMs = 10;
    static constexpr int kAnswerTries = 5;
    static constexpr int kAnswerTryPauseMs = 150;
    static constexpr int kLastAnswerReads = 30;       // after the last packet the printer checks the image
    static constexpr int kLastAnswerPauseMs = 500;

    // enterOtaByCommand: the feature FTNNo_Dfu_Head_BinType1 applies to the model.
    FirmwareBinDownload(QByteArray image, bool enterOtaByCommand)
        : m_image(std::move(image)), m_byCommand(enterOtaByCommand) {}

    // The whole download from the open of the port to the last answer; the port is closed at the end.
    FirmwareOutcome run(const StopFlag &stop, const FirmwareObserver &observer);

    quint32 packetLength() const { return m_packetLength; }

private:
    bool enterUpdateMode(const StopFlag &stop, int32_t *port);
    bool askPacketLength(int32_t *port);
    bool readAnswer(bool last, const StopFlag &stop, QByteArray *answer);

    QByteArray m_image;
    bool m_byCommand;
    quint32 m_packetLength = 0;
};

} // namespace lu::download
