/*
 * Opens the first USB device with a printer-class interface that has a bulk OUT endpoint, claims
 * that interface through libusb and moves bytes over its bulk endpoints. The transport owns the
 * libusb context from the start, so on any failed open its destructor ends the context. close
 * releases the interface, gives a detached kernel driver back and closes the handle. writeAll and
 * readSome translate libusb results through usbErrorToCode, clearing a halted endpoint before
 * reporting the error.
 */
#include "libs/portsdk/UsbTransport.h"
#include "libs/portsdk/PortSdkCodes.h"

#include <algorithm>

namespace lu::portsdk {

// Codes not listed, such as LIBUSB_ERROR_PIPE, become kIoError.
int32_t usbErrorToCode(int error)
{
    switch (error) {
    case LIBUSB_SUCCESS: return kOk;
    case LIBUSB_ERROR_ACCESS: return kPermissionDenied;
    case LIBUSB_ERROR_BUSY: return kBusy;
    case LIBUSB_ERROR_NO_DEVICE: return kDisconnected;
    case LIBUSB_ERROR_NOT_FOUND: return kNoSuchDevice;
    case LIBUSB_ERROR_TIMEOUT: return kTimeout;
    default: return kIoError;
    }
}

namespace {
struct PrinterInterface {
    int interfaceNumber = -1;
    int altSetting = 0;
    unsigned char out = 0;
    unsigned char in = 0;
    int inPacket = 64;
};

// The first printer-class alternate setting of the device with a bulk OUT endpoint.
bool findPrinterInterface(libusb_device *dev, PrinterInterface *found)
{
    libusb_config_descriptor *config = nullptr;
    // Falls back to the first configuration descriptor when the active one cannot be read.
    if (libusb_get_active_config_descriptor(dev, &config) != 0 && libusb_get_config_descriptor(dev, 0, &config) != 0)
        return false;
    bool ok = false;
    for (int i = 0; i < config->bNumInterfaces && !ok; ++i) {
        const libusb_interface &itf = config->interface[i];
        for (int a = 0; a < itf.num_altsetting && !ok; ++a) {
            const libusb_interface_descriptor &alt = itf.altsetting[a];
            if (alt.bInterfaceClass != LIBUSB_CLASS_PRINTER)
                continue;
            PrinterInterface p;
            p.interfaceNumber = alt.bInterfaceNumber;
            p.altSetting = alt.bAlternateSetting;
            for (int e = 0; e < alt.bNumEndpoints; ++e) {
                const libusb_endpoint_descriptor &ep = alt.endpoint[e];
                if ((ep.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) != LIBUSB_TRANSFER_TYPE_BULK)
                    continue;
                if ((ep.bEndpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN) {
                    // Only the first bulk IN and the first bulk OUT endpoint are kept. A setting
                    // without OUT is skipped; one without IN is accepted with in left at 0.
                    if (!p.in) {
                        p.in = ep.bEndpointAddress;
                        // The size is masked and raised to at least 8, e.g. a reported 0 becomes
                        // 8, so readSome never divides by zero.
                        p.inPacket = std::max<int>(ep.wMaxPacketSize & 0x7FF, 8);
                    }
                } else if (!p.out) {
                    p.out = ep.bEndpointAddress;
                }
            }
            if (p.out) {
                *found = p;
                ok = true;
            }
        }
    }
    libusb_free_config_descriptor(config);
    return ok;
}
} // namespace

int32_t UsbTransport::openFirstPrinter(std::unique_ptr<Transport> *out)
{
    std::unique_ptr<UsbTransport> t(new UsbTransport);
    if (libusb_init(&t->m_context) != 0) {
        t->m_context = nullptr;
        return kNoSuchDevice;
    }
    libusb_device **list = nullptr;
    const ssize_t count = libusb_get_device_list(t->m_context, &list);
    int32_t result = kNoSuchDevice;
    // A negative count from a libusb error skips the loop, and the result stays kNoSuchDevice.
    for (ssize_t i = 0; i < count; ++i) {
        PrinterInterface p;
        if (!findPrinterInterface(list[i], &p))
            continue;
        libusb_device_handle *h = nullptr;
        int r = libusb_open(list[i], &h);
        if (r != 0) {
            result = usbErrorToCode(r);
            break; // the first printer is the one the user means; do not silently take another
        }
        // The driver is detached only when it is active. NOT_FOUND from the detach is accepted,
        // and m_reattach records only a detach that succeeded.
        if (libusb_kernel_driver_active(h, p.interfaceNumber) == 1) {
            r = libusb_detach_kernel_driver(h, p.interfaceNumber);
            if (r != 0 && r != LIBUSB_ERROR_NOT_FOUND) {
                libusb_close(h);
                result = usbErrorToCode(r);
                break;
            }
            t->m_reattach = r == 0;
        }
        r = libusb_claim_interface(h, p.interfaceNumber);
        if (r == 0 && p.altSetting != 0)
            r = libusb_set_interface_alt_setting(h, p.interfaceNumber, p.altSetting);
        if (r != 0) {
            if (t->m_reattach)
                libusb_attach_kernel_driver(h, p.interfaceNumber);
            libusb_close(h);
            result = usbErrorToCode(r);
            break;
        }
        t->m_handle = h;
        t->m_interface = p.interfaceNumber;
        t->m_out = p.out;
        t->m_in = p.in;
        t->m_inPacket = p.inPacket;
        result = kOk;
        break;
    }
    if (list)
        libusb_free_device_list(list, 1);
    // out is set only on success; otherwise t is destroyed here, which ends the libusb context.
    if (result == kOk)
        *out = std::move(t);
    return result;
}

UsbTransport::~UsbTransport()
{
    close();
    if (m_context)
        libusb_exit(m_context);
}

int32_t UsbTransport::writeAll(const uint8_t *data, size_t count)
{
    if (!m_handle)
        return kNotOpen;
    size_t done = 0;
    while (done < count) {
        // Each transfer is at most 64 KiB. Example: 100000 bytes start with 65536; a timeout after
        // 30000 sent makes done 30000, and the loop goes on with the next 65536.
        const int chunk = static_cast<int>(std::min<size_t>(count - done, 64 * 1024));
        int sent = 0;
        const int r = libusb_bulk_transfer(m_handle, m_out, const_cast<unsigned char *>(data + done), chunk, &sent,
                                           kWriteStallMs);
        done += static_cast<size_t>(std::max(sent, 0));
        if (r == LIBUSB_ERROR_TIMEOUT && sent > 0)
            continue; // progress within the stall bound: keep going
        // The halt is cleared so that the next call can use the endpoint, but this write still
        // reports kIoError.
        if (r == LIBUSB_ERROR_PIPE)
            libusb_clear_halt(m_handle, m_out);
        if (r != 0)
            return usbErrorToCode(r);
    }
    return kOk;
}

int32_t UsbTransport::readSome(uint8_t *buffer, size_t max, int timeoutMs, size_t *got)
{
    *got = 0;
    if (!m_handle)
        return kNotOpen;
    // Without an IN endpoint every read ends as a timeout with no bytes.
    if (!m_in)
        return kTimeout;
    // A bulk read must ask for whole packets, or a long answer overflows the transfer.
    const size_t packets = std::max<size_t>(max / static_cast<size_t>(m_inPacket), 1);
    if (max < static_cast<size_t>(m_inPacket))
        return kInvalidArgument;
    const auto deadline = deadlineIn(timeoutMs);
    for (;;) {
        int received = 0;
        // libusb takes 0 as "wait forever": ask for at least 1 ms.
        const int r = libusb_bulk_transfer(m_handle, m_in, buffer, static_cast<int>(packets * m_inPacket), &received,
                                           std::max(msUntil(deadline), 1));
        // Received bytes take priority over the error code of the same transfer.
        if (received > 0) {
            *got = static_cast<size_t>(received);
            return kOk;
        }
        if (r == LIBUSB_ERROR_PIPE)
            libusb_clear_halt(m_handle, m_in);
        if (r != 0)
            return usbErrorToCode(r);
        // A successful transfer with 0 bytes loops again until the deadline.
        if (msUntil(deadline) <= 0) // only empty packets so far
            return kTimeout;
    }
}

void UsbTransport::close()
{
    // A second close, or a close after the handle was never set, does nothing.
    if (!m_handle)
        return;
    libusb_release_interface(m_handle, m_interface);
    if (m_reattach)
        libusb_attach_kernel_driver(m_handle, m_interface);
    libusb_close(m_handle);
    m_handle = nullptr;
}

} // namespace lu::portsdk
