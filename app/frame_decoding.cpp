#include "frame_decoding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

constexpr size_t headerSize = 4;
constexpr size_t recordSize = 20;

float readFloatLE(const uint8_t* bytes) {
    const uint32_t bits = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                          uint32_t(bytes[3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

ColorPoint readRecord(const uint8_t* record) {
    return {readFloatLE(record), readFloatLE(record + 4), readFloatLE(record + 8),
            readFloatLE(record + 12), readFloatLE(record + 16)};
}

// Blank when the channels sum to zero; a NaN sum counts as lit.
bool isBlank(const ColorPoint& p) {
    return (p.r + p.g) + p.b == 0.0f;
}

// The angle test: the path turns sharply at l when the direction of travel changes by more than a
// quarter turn. Both angles are the travel directions turned by the same quarter turn, so their
// difference is the change of direction in 0..2pi, not folded; a NaN ratio is never sharp.
bool isSharpByAngles(const ColorPoint& q, const ColorPoint& l, const ColorPoint& p) {
    const float a1 = std::atan2(q.x - l.x, l.y - q.y);
    const float a2 = std::atan2(l.x - p.x, p.y - l.y);
    const float d = std::fabs(a2 - a1);
    const float ratio = float(double(d) / 3.141592653589793);
    return ratio > 0.5f && ratio < 1.5f;
}

// The angle test's answer, mostly without its two arc tangents. Between finite moves u and v the
// direction changes by more than a quarter turn exactly when their dot product is negative, and the
// angle test agrees wherever the turn is not within its own rounding of a quarter turn (a few
// 1e-7 radians). So where the cosine of the turn is further than 1e-4 from zero the sign decides;
// the products of floats are exact in double. Turns closer to a quarter turn, and moves with
// infinite or NaN coordinates, take the angle test itself.
bool isSharpTurn(const ColorPoint& q, const ColorPoint& l, const ColorPoint& p) {
    const double ux = l.x - q.x;
    const double uy = l.y - q.y;
    const double vx = p.x - l.x;
    const double vy = p.y - l.y;
    const double uu = ux * ux + uy * uy;
    const double vv = vx * vx + vy * vy;
    const double dot = ux * vx + uy * vy;
    if (std::isfinite(uu) && std::isfinite(vv) && dot * dot > 1e-8 * uu * vv) return dot < 0;
    return isSharpByAngles(q, l, p);
}

}  // namespace

void appendPath(std::vector<ColorPath>& list, ColorPath path) {
    if (list.size() == list.capacity()) {
        const size_t grown = std::max(list.capacity() <= list.max_size() / 2 ? 2 * list.capacity()
                                                                              : list.max_size(),
                                      list.size() + 1);
        list.reserve(grown);
    }
    list.push_back(std::move(path));
}

std::vector<ColorPath> decodePaths(const std::vector<uint8_t>& message) {
    const size_t count = message.size() < headerSize ? 0 : (message.size() - headerSize) / recordSize;
    std::vector<ColorPath> paths;
    ColorPath current;
    for (size_t k = 0; k < count; ++k) {
        const ColorPoint p = readRecord(message.data() + headerSize + recordSize * k);
        if (isBlank(p)) {
            if (!current.empty()) {
                appendPath(paths, current);
                current.clear();
            }
            continue;
        }
        if (current.empty()) {
            current.push_back(p);
            continue;
        }
        const ColorPoint& last = current.back();
        if (p.x == last.x && p.y == last.y) continue;  // the earlier point keeps its colour
        if (current.size() >= 2 && isSharpTurn(current[current.size() - 2], last, p)) {
            appendPath(paths, current);
            current = {last, p};  // both strokes share the corner point (the list is built before assigning)
        } else {
            current.push_back(p);
        }
    }
    if (!current.empty()) appendPath(paths, current);
    return paths;
}
