#pragma once
// Port handling shared by the diagnostic readers: the TSPL port the windows open first, and the library of the
// printer's command language that the key/value reads go through.
#include <cstdint>

namespace lu::diag {

// Opens the current port on the TSPL set, creating the TSPL printer object again when a key/value read released it.
// The open result; shows no box.
int32_t openTsplPort();

// The key/value reads go through the library of the printer's command language. When that is the TSPL library
// they use the port the reader opened; a CPCL or ESC printer gets that library's printer object and port for the
// reads (without them every read would fail), closed again when the object goes.
class KeyValuePort {
public:
    KeyValuePort() = default;
    ~KeyValuePort();
    KeyValuePort(const KeyValuePort &) = delete;
    KeyValuePort &operator=(const KeyValuePort &) = delete;

    // True when the dispatched library's port is open (opened once, at the first call).
    bool open();

private:
    bool m_tried = false;
    bool m_open = false;
    bool m_ownPort = false;
};

} // namespace lu::diag
