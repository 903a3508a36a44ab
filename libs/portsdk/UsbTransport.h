#pragma once
// The first USB printer-class interface (class 7) through libusb-1.0, with its bulk endpoints. The kernel's
// printer driver (usblp) is detached while we hold the interface and attached again when we let it go.
#include "libs/portsdk/Transport.h"

#include <libusb.h>
#include <memory>

namespace lu::portsdk {

class UsbTransport : public Transport {
public:
    // kOk and the transport, kNoSuchDevice when no printer interface is attached, or the open's failure code.
    static int32_t openFirstPrinter(std::unique_ptr<Transport> *out);
    ~UsbTransport() override;

    int32_t writeAll(const uint8_t *data, size_t count) override;
    int32_t readSome(uint8_t *buffer, size_t max, int timeoutMs, size_t *got) override;
    void close() override;

private:
    UsbTransport() = default;
    libusb_context *m_context = nullptr;
    libusb_device_handle *m_handle = nullptr;
    int m_interface = -1;
    bool m_reattach = false;
    unsigned char m_out = 0;
    unsigned char m_in = 0; // 0: the printer has no way back
    int m_inPacket = 64;
};

// Maps a libusb error to a result code.
int32_t usbErrorToCode(int error);

} // namespace lu::portsdk
