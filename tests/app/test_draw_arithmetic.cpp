/*
 * Pins the exact single-precision results of the drawing arithmetic: fade alpha from afterglow,
 * the centred drawing square, mapping into it, stroke width, colour shaping, dot alpha and
 * path-to-polyline conversion. Several expected values differ in their last bits from double or
 * fused evaluation, so changing the order of operations fails them.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "draw_arithmetic.h"

namespace {

constexpr int32_t intMax = std::numeric_limits<int32_t>::max();
constexpr int32_t intMin = std::numeric_limits<int32_t>::min();

// Alpha is about 255 divided by the afterglow, truncated, with 0 treated as 255: 3 gives 85 and
// 256 gives 0. A value of 0.5 gives 510 and −1 gives −255, so nothing clamps to 0–255.
TEST(FadeAlpha, FromAfterglow) {
    const struct {
        float afterglow;
        int32_t alpha;
    } cases[] = {{0.0f, 255},  {-0.0f, 255}, {0.5f, 510}, {1.0f, 255}, {2.0f, 127},
                 {3.0f, 85},   {10.0f, 25},  {255.0f, 1}, {256.0f, 0}, {-1.0f, -255},
                 {std::numeric_limits<float>::infinity(), 0},
                 // The reciprocal first, in single precision: 255 / 1.7 would give 150, and
                 // 255 / 0.3 (or the same steps in double) 849.
                 {1.7f, 149},  {0.3f, 850}};
    for (const auto& c : cases) EXPECT_EQ(fadeAlpha(c.afterglow), c.alpha) << c.afterglow;
}

// Quotients beyond int32 clamp to its limits, and NaN gives 255 as zero does.
TEST(FadeAlpha, BeyondIntIsClamped) {
    EXPECT_EQ(fadeAlpha(1e-9f), intMax);
    EXPECT_EQ(fadeAlpha(std::numeric_limits<float>::denorm_min()), intMax);
    EXPECT_EQ(fadeAlpha(-1e-9f), intMin);
    EXPECT_EQ(fadeAlpha(std::numeric_limits<float>::quiet_NaN()), 255);
}

// The side is the smaller dimension and the offset is half the leftover, truncated; a width of 801
// leaves 201, which gives 100.
TEST(DrawingSquare, CentredInTheWindow) {
    const struct {
        int32_t w, h, s, ox, oy;
    } cases[] = {{800, 600, 600, 100, 0}, {801, 600, 600, 100, 0}, {600, 800, 600, 0, 100},
                 {348, 348, 348, 0, 0},   {0, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        const DrawingSquare square = drawingSquare(c.w, c.h);
        EXPECT_EQ(square.s, c.s) << c.w << "x" << c.h;
        EXPECT_EQ(square.ox, c.ox) << c.w << "x" << c.h;
        EXPECT_EQ(square.oy, c.oy) << c.w << "x" << c.h;
    }
}

// The product coordinate × s is rounded to float before the offset is added: 0.00274 × 601, then +
// 100, gives 101.646744.
TEST(MapToSquare, ProductThenSumInSinglePrecision) {
    const struct {
        float coordinate;
        int32_t s, offset;
        float mapped;
    } cases[] = {{0.5f, 600, 100, 400.0f},
                 {0.5f, 600, 0, 300.0f},
                 // In double (or fused) this rounds once, to 101.646736.
                 {0.00274f, 601, 100, 101.646744f}};
    for (const auto& c : cases) {
        EXPECT_EQ(mapToSquare(c.coordinate, c.s, c.offset), c.mapped) << c.coordinate;
    }
}

// The width scales with s relative to 348, the quotient first: 3 at 696 gives 6, and 0.3 at 600
// gives about 0.5172.
TEST(StrokeWidth, QuotientFirstInSinglePrecision) {
    const struct {
        float lineWidth;
        int32_t s;
        float width;
    } cases[] = {{3.0f, 348, 3.0f},
                 {3.0f, 696, 6.0f},
                 {-2.0f, 348, -2.0f},
                 {0.0f, 348, 0.0f},
                 {0.3f, 600, 0.517241418f},  // the product first would give 0.517241359
                 {1.1f, 1000, 3.16091943f}};  // in double: 3.16091967
    for (const auto& c : cases) {
        EXPECT_EQ(strokeWidth(c.lineWidth, c.s), c.width) << c.lineWidth << " at " << c.s;
    }
}

struct Rgba {
    int r, g, b, a;
};

// ofColor channels are widened to int so that failures print numbers.
Rgba rgba(const ofColor& c) { return {c.r, c.g, c.b, c.a}; }

void expectColor(const ofColor& actual, Rgba expected) {
    const Rgba got = rgba(actual);
    EXPECT_EQ(got.r, expected.r);
    EXPECT_EQ(got.g, expected.g);
    EXPECT_EQ(got.b, expected.b);
    EXPECT_EQ(got.a, expected.a);
}

// Each colour is scaled until its largest channel is 255, and that largest channel becomes the
// alpha: grey 0.5 turns white at alpha 127, and red 0.251 gives alpha 64.
TEST(ShapeColor, FullBrightnessWithBrightnessAsAlpha) {
    const struct {
        ColorPoint point;
        Rgba shaped;
    } cases[] = {{{0, 0, 1, 0, 0}, {255, 0, 0, 255}},
                 {{0, 0, 0.5f, 0.5f, 0.5f}, {255, 255, 255, 127}},
                 {{0, 0, 0, 0, 0.5f}, {0, 0, 255, 127}},
                 {{0, 0, 0.251f, 0, 0}, {255, 0, 0, 64}},
                 {{0, 0, 1, 1, 1}, {255, 255, 255, 255}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.r << "," << c.point.g << "," << c.point.b);
        expectColor(shapeColor(c.point), c.shaped);
    }
}

TEST(ShapeColor, OutOfRangeChannelsAreDefined) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Channels wrap to 8 bits before shaping: 2.0 × 255 = 510 keeps 254.
    expectColor(shapeColor({0, 0, 2.0f, 0, 0}), {255, 0, 0, 254});
    // Even NaN, 1e30 and negative channels give a fixed colour, here pure blue at alpha 1.
    expectColor(shapeColor({0, 0, nan, 1e30f, -1.0f}), {0, 0, 255, 1});
}

TEST(DotAlpha, CoatsOfAlpha) {
    // The second argument counts coats: two coats of 127 reach 190, matching 1 − (1 − a)²
    // truncated.
    EXPECT_EQ(ofColor(0, 0, 0, dotAlpha(1.0f, 1)).a, 255);
    EXPECT_EQ(ofColor(0, 0, 0, dotAlpha(127 / 255.0f, 1)).a, 127);
    // Alpha 64 comes out just below 64 and truncates to 63.
    EXPECT_EQ(ofColor(0, 0, 0, dotAlpha(64 / 255.0f, 1)).a, 63);
    EXPECT_EQ(ofColor(0, 0, 0, dotAlpha(127 / 255.0f, 2)).a, 190);
}

TEST(PolylineOfPath, MapsShapesAndTellsWhetherThePathMoves) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const DrawingSquare square = drawingSquare(400, 200);  // s 200, offsets 100 and 0
    const struct {
        ColorPath path;
        bool moved;
    } cases[] = {{{{0.5f, 0.25f, 1, 0, 0}}, false},
                 {{{0.5f, 0.25f, 1, 0, 0}, {0.5f, 0.25f, 0, 1, 0}}, false},
                 {{{0.5f, 0.25f, 1, 0, 0}, {0.5f, 0.25f, 0, 1, 0}, {0.5f, 0.5f, 0, 1, 0}}, true},
                 {{{0.5f, 0.25f, 1, 0, 0}, {nan, 0.25f, 0, 1, 0}}, true}};
    // Each case's first point maps to (200, 50), from 0.5 × 200 + 100 and 0.25 × 200. The result
    // is true only when some point differs in position from the first, which a NaN always does.
    for (const auto& c : cases) {
        std::vector<PolylinePoint> points(c.path.size());
        std::vector<PolylineColor> colors(c.path.size());
        EXPECT_EQ(polylineOfPath(c.path, square, points.data(), colors.data()), c.moved) << c.path.size();
        EXPECT_EQ(points[0].x, 200.0);
        EXPECT_EQ(points[0].y, 50.0);
        EXPECT_EQ(colors[0].r, 1.0f);
        EXPECT_EQ(colors[0].a, 1.0f);
    }
}

}  // namespace
