// Builds binary frame messages for tests: a 4-byte header, then x, y, r, g, b per point as
// little-endian float32.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "ColorPath.h"

inline std::vector<uint8_t> frameMessage(const std::vector<ColorPoint>& points) {
    std::vector<uint8_t> bytes = {0xde, 0xad, 0xbe, 0xef};
    for (const ColorPoint& p : points) {
        for (float value : {p.x, p.y, p.r, p.g, p.b}) {
            uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(bits >> shift));
        }
    }
    return bytes;
}
