/*
 * Watches udev for USB devices being added or removed and hands each to the arrival or removal
 * callback as DBT_DEVICEARRIVAL or DBT_DEVICEREMOVECOMPLETE. The constructor creates the udev
 * context, a monitor filtered to usb_device and a socket notifier on its descriptor. Without
 * libudev, or when any of these steps fails, no notifier is made and nothing watches the monitor.
 * readMonitor drains the queued events, eventForAction maps each action and deliver picks the
 * callback.
 */
#include "comm/USBUnit.h"

#include <QSocketNotifier>
#include <cstring>

#ifdef LU_HAVE_LIBUDEV
#include <libudev.h>
#endif

namespace lu::comm {

TUSB::TUSB(QObject *parent) : QObject(parent)
{
#ifdef LU_HAVE_LIBUDEV
    m_udev = udev_new();
    if (!m_udev)
        return;
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    // If the filter or enabling fails, the monitor is released and no notifier is made.
    if (m_monitor && (udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "usb", "usb_device") < 0 ||
                      udev_monitor_enable_receiving(m_monitor) < 0)) {
        udev_monitor_unref(m_monitor);
        m_monitor = nullptr;
    }
    if (!m_monitor)
        return;
    // The notifier belongs to this object's thread, so the handlers run there.
    m_notifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TUSB::readMonitor);
#endif
}

TUSB::~TUSB()
{
    // The notifier goes before the monitor, so it stops watching before the monitor is released.
    delete m_notifier;
#ifdef LU_HAVE_LIBUDEV
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
#endif
}

uint32_t TUSB::eventForAction(const char *action)
{
    // A null action, and actions other than add and remove, map to 0, which deliver ignores.
    if (!action)
        return 0;
    if (std::strcmp(action, "add") == 0)
        return DBT_DEVICEARRIVAL;
    if (std::strcmp(action, "remove") == 0)
        return DBT_DEVICEREMOVECOMPLETE;
    return 0;
}

void TUSB::deliver(uint32_t event)
{
    // An event whose callback is not set is dropped.
    if (event == DBT_DEVICEARRIVAL && m_onArrival)
        m_onArrival(this, event);
    else if (event == DBT_DEVICEREMOVECOMPLETE && m_onRemoval)
        m_onRemoval(this, event);
}

void TUSB::readMonitor()
{
#ifdef LU_HAVE_LIBUDEV
    // The monitor socket is non-blocking: take every queued device event.
    while (udev_device *dev = udev_monitor_receive_device(m_monitor)) {
        const uint32_t event = eventForAction(udev_device_get_action(dev));
        // The device is released before delivery; only its mapped event value is passed on.
        udev_device_unref(dev);
        deliver(event);
    }
#endif
}

} // namespace lu::comm
