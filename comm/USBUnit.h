#pragma once
// Watches USB devices come and go (libudev monitor, subsystem "usb", device type "usb_device") and calls the
// arrival or removal handler on the thread that owns the watcher. Built without libudev it never fires.
#include <QObject>
#include <cstdint>
#include <functional>

class QSocketNotifier;
struct udev;
struct udev_monitor;

namespace lu::comm {

class TUSB : public QObject {
    Q_OBJECT
public:
    // The event codes handed to the handlers.
    static constexpr uint32_t DBT_DEVICEARRIVAL = 0x8000;
    static constexpr uint32_t DBT_DEVICEREMOVECOMPLETE = 0x8004;

    using Handler = std::function<void(TUSB *sender, uint32_t event)>;

    explicit TUSB(QObject *parent = nullptr);
    ~TUSB() override;

    void setOnArrival(Handler handler) { m_onArrival = std::move(handler); }
    void setOnRemoval(Handler handler) { m_onRemoval = std::move(handler); }
    const Handler &onArrival() const { return m_onArrival; }
    const Handler &onRemoval() const { return m_onRemoval; }

    // True when the monitor runs (libudev present and the netlink socket open).
    bool isWatching() const { return m_monitor != nullptr; }

    // The event code for a udev action ("add" → arrival, "remove" → removal), 0 for the others.
    static uint32_t eventForAction(const char *action);
    // Calls the handler for an event code, when one is set; other codes are ignored.
    void deliver(uint32_t event);

private:
    void readMonitor();

    Handler m_onArrival;
    Handler m_onRemoval;
    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace lu::comm
