#pragma once
#include <array>
#include <cstdint>

namespace lu::app {

// Twenty-two small value codes (0, 1 or 2) that option lists and the device command objects take defaults from.
class TConstVar {
public:
    static constexpr std::array<uint8_t, 22> kValues = {1, 0, 0, 1, 2, 2, 1, 0, 1, 1, 0,
                                                        1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 2};
    // The n-th value, counted from 1 as the holder's fields are.
    static uint8_t value(int n) { return n >= 1 && n <= 22 ? kValues[n - 1] : 0; }
};

} // namespace lu::app
