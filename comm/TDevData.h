#pragma once
#include "app/TConstVar.h"

#include <QByteArray>
#include <array>
#include <cstdint>

namespace lu::comm {

// A small record owned in pairs by every device command object: a 40-byte area, a flag byte and two byte strings.
struct TDevData {
    std::array<uint8_t, 40> area{};
    uint8_t flag = app::TConstVar::value(2); // 0
    QByteArray first;
    QByteArray second;
};

} // namespace lu::comm
