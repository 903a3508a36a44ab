#pragma once
#include <QString>

namespace lu::sim {

// The key words a printer of this family understands in key/value frames: the action keys used with "do",
// the value keys used with "getval" and "setval" (storage words included), and the few keys outside the
// tool's own table that it still sends (viet_mode, scan_trigger, ota, save_param_zone, unlock_para).
bool isKnownActionKey(const QString &key);
bool isKnownValueKey(const QString &key);

} // namespace lu::sim
