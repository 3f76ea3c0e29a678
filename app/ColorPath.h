// The records of a decoded laser frame: lit points grouped into strokes.
#pragma once

#include <vector>

// One laser point: position in the drawing square (0..1, y down) and colour (0..1), five floats in
// the same order and widths as on the wire.
struct ColorPoint {
    float x;
    float y;
    float r;
    float g;
    float b;
};

// The lit points of one stroke, in arrival order. A stored path holds at least one point, and no
// two consecutive points share both x and y.
using ColorPath = std::vector<ColorPoint>;
