/*
 * Implements the arithmetic that draw needs for each frame: the fade cover's alpha, the centred
 * square, the stroke width, point mapping, colour shaping and dot alpha. polylineOfPath combines
 * mapping and shaping, point by point, to fill the renderer's two arrays.
 */
#include "draw_arithmetic.h"

#include <cmath>
#include <limits>

int32_t fadeAlpha(float afterglow) {
    // Zero, or negative zero, would make the quotient infinite, so this case is answered before
    // the division.
    if (afterglow == 0.0f) return 255;
    const float alpha = (1.0f / afterglow) * 255.0f;
    if (std::isnan(alpha)) return 255;
    constexpr float limit = 2147483648.0f;  // 2^31, the first float beyond int32
    // Converting a float outside the int32 range is undefined behaviour in C++, so both ends are
    // clamped first. For example, afterglow 4 gives 63.75, which is truncated to 63.
    if (alpha >= limit) return std::numeric_limits<int32_t>::max();
    if (alpha < -limit) return std::numeric_limits<int32_t>::min();
    return int32_t(alpha);
}

DrawingSquare drawingSquare(int32_t w, int32_t h) {
    const int32_t s = w < h ? w : h;
    // For example, 800 × 600 gives s 600, ox 100 and oy 0.
    return {s, w > h ? (w - s) / 2 : 0, h > w ? (h - s) / 2 : 0};
}

float strokeWidth(float lineWidth, int32_t s) {
    // For example, line width 3 in a 696-pixel square gives 3 / 348 × 696 = 6 pixels.
    return (lineWidth / float(simulationSize)) * float(s);
}

float mapToSquare(float coordinate, int32_t s, int32_t offset) {
    return coordinate * float(s) + float(offset);
}

ofColor shapeColor(const ColorPoint& point) {
    ofColor c(point.r * 255.0f, point.g * 255.0f, point.b * 255.0f, 255.0f);
    // All three are read before setHsb, which overwrites the channels they come from.
    const float brightness = c.getBrightness();
    const float hue = c.getHue();
    const float saturation = c.getSaturation();
    c.setHsb(hue, saturation, 255.0f, brightness);
    return c;
}

float dotAlpha(float a, int32_t n) {
    const double t = double(1.0f - a);
    // For example, a 0.5 and n 2 give (1 - 0.25) × 255 = 191.25.
    const double p = std::pow(t, double(n));
    return float((1.0 - p) * 255.0);
}

bool polylineOfPath(const ColorPath& path, const DrawingSquare& square, PolylinePoint* points,
                    PolylineColor* colors) {
    bool moved = false;
    for (size_t i = 0; i < path.size(); ++i) {
        const ColorPoint& p = path[i];
        const ofColor c = shapeColor(p);
        points[i] = {double(mapToSquare(p.x, square.s, square.ox)), double(mapToSquare(p.y, square.s, square.oy))};
        // NaN positions compare unequal, so they count as movement.
        if (i >= 1 && !moved) moved = points[i].x != points[i - 1].x || points[i].y != points[i - 1].y;
        colors[i] = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
    }
    return moved;
}
