// Fuzz target: a binary frame message from raw bytes, decoded into strokes, and every stroke point
// taken through the arithmetic that frame drawing applies to it (colour shaping, placement in the
// drawing square, dot alpha). Nothing here may crash, hang or hit undefined behaviour.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "draw_arithmetic.h"
#include "frame_decoding.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> message(data, data + size);
    const std::vector<ColorPath> paths = decodePaths(message);

    // The invariants every stored path keeps, and no more points than whole records in the message.
    const size_t records = size < 4 ? 0 : (size - 4) / 20;
    size_t points = 0;
    for (const ColorPath& path : paths) {
        check(!path.empty());
        for (size_t i = 0; i < path.size(); ++i) {
            const ColorPoint& p = path[i];
            check(!((p.r + p.g) + p.b == 0.0f));  // lit
            if (i > 0) check(!(p.x == path[i - 1].x && p.y == path[i - 1].y));
        }
        points += path.size();
    }
    // A split repeats its corner point in the next path, so at most one extra point per path.
    check(points <= records + paths.size());

    // What draw does with each point, for two window shapes.
    for (const DrawingSquare square : {drawingSquare(800, 600), drawingSquare(348, 1000)}) {
        for (const ColorPath& path : paths) {
            const int32_t n = int32_t(path.size());
            for (const ColorPoint& p : path) {
                const ofColor c = shapeColor(p);
                const volatile float x = mapToSquare(p.x, square.s, square.ox);
                const volatile float y = mapToSquare(p.y, square.s, square.oy);
                (void)x;
                (void)y;
                const volatile float alpha = dotAlpha(c.a / 255.0f, n);
                (void)alpha;
                (void)ofColor(c.r / 255.0f * 255.0f, c.g / 255.0f * 255.0f, c.b / 255.0f * 255.0f, alpha);
            }
        }
    }
    return 0;
}
