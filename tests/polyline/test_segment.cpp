#include "polyline/segment.h"

#include "polyline/arc.h"
#include "polyline/segment_frame.h"
#include "polyline/vertex_batch.h"
#include "segment_anchor.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const PolylineColor StartColor{1.0f, 0.5f, 0.25f, 0.8f};
const PolylineColor EndColor{0.0f, 0.25f, 1.0f, 0.6f};

struct Vertex {
    float x;
    float y;
    PolylineColor color;
};

Anchor segment(PolylinePoint p0, PolylinePoint p1, double w0, double w1) {
    return segmentAnchor(p0, p1, StartColor, EndColor, w0, w1);
}

std::vector<Vertex> vertices(const VertexBatch& batch) {
    std::vector<Vertex> out;
    for (int32_t i = 0; i < batch.count; ++i) {
        const float* c = &batch.colors[4 * i];
        out.push_back({batch.positions[2 * i], batch.positions[2 * i + 1], {c[0], c[1], c[2], c[3]}});
    }
    return out;
}

PolylineOptions withCap(uint8_t cap) {
    PolylineOptions options;
    options.cap = cap;
    return options;
}

PolylineOptions feathered(uint8_t cap, double factor, bool noCapFeather) {
    PolylineOptions options = withCap(cap);
    options.feather = true;
    options.featherFactor = factor;
    options.noCapFeather = noCapFeather;
    return options;
}

struct Box {
    float minX = INFINITY;
    float maxX = -INFINITY;
    float minY = INFINITY;
    float maxY = -INFINITY;
};

Box bounds(const std::vector<Vertex>& v, size_t from = 0) {
    Box box;
    for (size_t i = from; i < v.size(); ++i) {
        box.minX = std::min(box.minX, v[i].x);
        box.maxX = std::max(box.maxX, v[i].x);
        box.minY = std::min(box.minY, v[i].y);
        box.maxY = std::max(box.maxY, v[i].y);
    }
    return box;
}

}  // namespace

// A horizontal segment at width 4 (t 1.44, R 1.08) with butt caps, vertex by vertex.
TEST(TessellateSegment, ButtSegmentVertexByVertex) {
    Anchor anchor = segment({10, 20}, {50, 20}, 4, 4);
    anchor.batch.mode = GL_TRIANGLE_STRIP;  // emitSegment switches to triangles
    const PolylineOptions options = withCap(CapButt);
    tessellateSegment(anchor, &options, true, true, KeepCapStyle);
    EXPECT_EQ(anchor.batch.mode, GL_TRIANGLES);

    // The body stops one cap vector (length 1) short of each end.
    const float x0 = 11;
    const float x1 = 49;
    const float core1 = static_cast<float>(20 + 1.44);
    const float fade1 = static_cast<float>(20 + 1.44 + 1.08);
    const float core2 = static_cast<float>(20 - 1.44);
    const float fade2 = static_cast<float>(20 - 1.44 - 1.08);
    struct Expected {
        float x;
        float y;
        bool start;
        bool clear;
    };
    const Expected a1{x0, core1, true, false}, a2{x0, fade1, true, true}, a3{10, fade1, true, true};
    const Expected b1{x0, core2, true, false}, b2{x0, fade2, true, true}, b3{10, fade2, true, true};
    const Expected c1{x1, core1, false, false}, c2{x1, fade1, false, true}, c3{51 - 1, fade1, false, true};
    const Expected d1{x1, core2, false, false}, d2{x1, fade2, false, true}, d3{50, fade2, false, true};
    const Expected body[] = {a1, b1, c1, b1, c1, d1, a1, a2, c1, a2, c1, c2, b1, b2, d1, b2, d1, d2};
    // Cap strips (B2 B3 B1 A3 A1 A2) and (D2 D3 D1 C3 C1 C2) split into triangles.
    const Expected startStrip[] = {b2, b3, b1, a3, a1, a2};
    const Expected endStrip[] = {d2, d3, d1, c3, c1, c2};
    std::vector<Expected> expected(std::begin(body), std::end(body));
    for (const Expected* strip : {startStrip, endStrip}) {
        for (int i = 2; i < 6; ++i) {
            expected.insert(expected.end(), {strip[i - 2], strip[i - 1], strip[i]});
        }
    }

    const std::vector<Vertex> v = vertices(anchor.batch);
    ASSERT_EQ(v.size(), expected.size());
    for (size_t i = 0; i < v.size(); ++i) {
        SCOPED_TRACE(i);
        const PolylineColor& color = expected[i].start ? StartColor : EndColor;
        EXPECT_EQ(v[i].x, expected[i].x);
        EXPECT_EQ(v[i].y, expected[i].y);
        EXPECT_EQ(v[i].color.r, color.r);
        EXPECT_EQ(v[i].color.b, color.b);
        EXPECT_EQ(v[i].color.a, expected[i].clear ? 0.0f : color.a);
    }
}

struct ShapeCase {
    const char* name;
    PolylineOptions options;
    bool capAtStart;
    bool capAtEnd;
    uint8_t endCapStyle;
    int32_t count;  // -1: not checked
    Box box;        // of every vertex
    float bodyStart;
    float bodyEnd;  // x of the opaque body corners A1 and C1
    float slack = 2e-3f;  // round caps reach t + R only between their arc steps
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class TessellateSegmentShapes : public ::testing::TestWithParam<ShapeCase> {};

// Horizontal from (10, 20) to (50, 20) at width 4: t 1.44, R 1.08, half-width 2.52.
TEST_P(TessellateSegmentShapes, CapsAndFeathering) {
    const ShapeCase& c = GetParam();
    Anchor anchor = segment({10, 20}, {50, 20}, 4, 4);
    tessellateSegment(anchor, &c.options, c.capAtStart, c.capAtEnd, c.endCapStyle);
    const std::vector<Vertex> v = vertices(anchor.batch);
    if (c.count >= 0) {
        EXPECT_EQ(anchor.batch.count, c.count);
    }
    ASSERT_GE(v.size(), 18u);
    const Box box = bounds(v);
    EXPECT_NEAR(box.minX, c.box.minX, c.slack);
    EXPECT_NEAR(box.maxX, c.box.maxX, c.slack);
    EXPECT_NEAR(box.minY, c.box.minY, 2e-3);
    EXPECT_NEAR(box.maxY, c.box.maxY, 2e-3);
    EXPECT_FLOAT_EQ(v[0].x, c.bodyStart);
    EXPECT_FLOAT_EQ(v[2].x, c.bodyEnd);
    EXPECT_EQ(anchor.batch.positions.size(), 2 * v.size());
    EXPECT_EQ(anchor.batch.colors.size(), 4 * v.size());
}

INSTANTIATE_TEST_SUITE_P(
    , TessellateSegmentShapes,
    ::testing::Values(
        ShapeCase{"NoCaps", withCap(CapButt), false, false, KeepCapStyle, 18, {10, 50, 17.48f, 22.52f}, 10, 50},
        ShapeCase{"Butt", withCap(CapButt), true, true, KeepCapStyle, 42, {10, 50, 17.48f, 22.52f}, 11, 49},
        // Square ends move out by t + R = 2.52, then end as butt.
        ShapeCase{"Square", withCap(CapSquare), true, true, KeepCapStyle, 42, {7.48f, 52.52f, 17.48f, 22.52f}, 8.48f,
                  51.52f},
        ShapeCase{"SquareWithoutEndCap", withCap(CapSquare), true, false, KeepCapStyle, 30,
                  {7.48f, 50, 17.48f, 22.52f}, 8.48f, 50},
        ShapeCase{"Round", withCap(CapRound), true, true, KeepCapStyle, -1, {7.48f, 52.52f, 17.48f, 22.52f}, 10, 50, 0.02f},
        ShapeCase{"ButtStartRoundEnd", withCap(CapButt), true, true, CapRound, -1, {10, 52.52f, 17.48f, 22.52f}, 11,
                  50, 0.02f},
        ShapeCase{"RoundStartSquareEnd", withCap(CapRound), true, true, CapSquare, -1,
                  {7.48f, 52.52f, 17.48f, 22.52f}, 10, 51.52f, 0.02f},
        // A style byte of no known cap: no pull-in, the rectangle lies beyond the end.
        ShapeCase{"UnknownStyle", withCap(7), true, true, KeepCapStyle, 42, {9, 51, 17.48f, 22.52f}, 10, 50},
        // The cap style is taken as the byte stands: a tens digit makes it no square.
        ShapeCase{"TensDigitIsNoSquare", withCap(CapSkipLast + CapSquare), true, true, KeepCapStyle, 42,
                  {9, 51, 17.48f, 22.52f}, 10, 50},
        // Feathering 2: caps of length 2 and a fade of 2.16.
        ShapeCase{"Feathered", feathered(CapButt, 2, false), true, true, KeepCapStyle, 42, {10, 50, 16.4f, 23.6f}, 12,
                  48},
        ShapeCase{"FeatheredNoCapFeather", feathered(CapButt, 2, true), true, true, KeepCapStyle, 42,
                  {10, 50, 16.4f, 23.6f}, 11, 49},
        // Factor 0: zero cap vectors draw no cap, and the fade vanishes.
        ShapeCase{"FeatherFactorZero", feathered(CapButt, 0, false), true, true, KeepCapStyle, 18,
                  {10, 50, 18.56f, 21.44f}, 10, 50}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST(TessellateSegment, NullOptionsReadAsZero) {
    Anchor withNull = segment({10, 20}, {50, 20}, 4, 4);
    Anchor withZero = withNull;
    const PolylineOptions zero{};
    tessellateSegment(withNull, nullptr, true, true, KeepCapStyle);
    tessellateSegment(withZero, &zero, true, true, KeepCapStyle);
    EXPECT_EQ(withNull.batch.positions, withZero.batch.positions);
    EXPECT_EQ(withNull.batch.colors, withZero.batch.colors);
    EXPECT_EQ(withNull.batch.count, 42);
}

TEST(TessellateSegment, RoundCapStaysOutsideTheEnd) {
    Anchor anchor = segment({10, 20}, {50, 20}, 4, 4);
    const PolylineOptions options = withCap(CapRound);
    tessellateSegment(anchor, &options, false, true, KeepCapStyle);
    const std::vector<Vertex> v = vertices(anchor.batch);
    ASSERT_GT(v.size(), 18u);
    const double t = 1.44;
    const double r = 1.08;
    for (size_t i = 18; i < v.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(v[i].x, 50.0f);  // nothing on the segment's side of the end line
        const double distance = std::hypot(v[i].x - 50.0, v[i].y - 20.0);
        if (v[i].color.a == 0) {
            EXPECT_NEAR(distance, t + r, 1e-4);  // the ring fades out at t + R
        } else {
            EXPECT_EQ(v[i].color.a, EndColor.a);
            EXPECT_LE(distance, t + 1e-4);  // fan and the ring's inner edge
        }
    }
    // The arc passes the outward direction: a rim point lies on the axis beyond the end.
    const bool reachesOutwards =
        std::any_of(v.begin() + 18, v.end(), [&](const Vertex& p) { return p.x > 50 + t - 0.05 && p.color.a > 0; });
    EXPECT_TRUE(reachesOutwards);
}

TEST(TessellateSegment, ThinWidthsScaleAlphaAndEachEndHasItsOwnFrame) {
    Anchor anchor = segment({10, 20.25}, {50, 20.25}, 0.5, 2);  // off the pixel grid: no snapping
    tessellateSegment(anchor, nullptr, false, false, KeepCapStyle);
    const std::vector<Vertex> v = vertices(anchor.batch);
    ASSERT_EQ(v.size(), 18u);
    EXPECT_EQ(v[0].color.a, static_cast<float>(StartColor.a * 0.5));  // A1
    EXPECT_EQ(v[2].color.a, EndColor.a);                               // C1
    EXPECT_EQ(v[0].y, static_cast<float>(20.25 + 0.05));                // A1: t of width 0.5
    EXPECT_EQ(v[7].y, static_cast<float>(20.25 + 0.05 + 0.768));        // A2
    EXPECT_EQ(v[2].y, static_cast<float>(20.25 + 0.38));                // C1: t of width 2
    EXPECT_EQ(v[11].y, static_cast<float>(20.25 + 0.38 + 1.08));        // C2
}

TEST(TessellateSegment, ThinVerticalLineSnapsOnceAtTheStart) {
    Anchor anchor = segment({10, 0}, {10, 30}, 1, 0.8);
    tessellateSegment(anchor, nullptr, false, false, KeepCapStyle);
    const std::vector<Vertex> v = vertices(anchor.batch);
    ASSERT_EQ(v.size(), 18u);
    // Normal (-1, 0). Start: snapped to 10.5 with t 0.5, R 0; end: width 0.8 on the snapped line.
    EXPECT_EQ(v[0].x, 10.0f);                                          // A1
    EXPECT_EQ(v[7].x, 10.0f);                                          // A2, no fade
    EXPECT_EQ(v[2].x, static_cast<float>(10.5 - 0.05));                // C1
    EXPECT_EQ(v[11].x, static_cast<float>(10.5 - 0.05 - 0.768));       // C2
    EXPECT_EQ(v[2].color.a, static_cast<float>(EndColor.a * 0.8));
    EXPECT_EQ(v[0].color.a, StartColor.a);  // width 1 keeps alpha
    EXPECT_EQ(anchor.points[0].x, 10);      // the anchor's own points never move
}

TEST(TessellateSegment, CoincidentPointsGiveCoincidentVerticesAndNoCap) {
    Anchor anchor = segment({5, 6}, {5, 6}, 3, 3);
    const PolylineOptions options = withCap(CapRound);
    tessellateSegment(anchor, &options, true, true, KeepCapStyle);
    const std::vector<Vertex> v = vertices(anchor.batch);
    ASSERT_EQ(v.size(), 18u);
    for (const Vertex& p : v) {
        EXPECT_EQ(p.x, 5.0f);
        EXPECT_EQ(p.y, 6.0f);
    }
}

TEST(TessellateSegment, SuccessiveCallsAccumulate) {
    Anchor anchor = segment({10, 20}, {50, 20}, 4, 4);
    tessellateSegment(anchor, nullptr, false, false, KeepCapStyle);
    tessellateSegment(anchor, nullptr, true, false, KeepCapStyle);
    EXPECT_EQ(anchor.batch.count, 18 + 30);
}

// The half disc's strip, in the order the renderer lays it: core fan, the pair closing it, a
// doubled joining vertex, then the fading ring between radii t and t + R.
TEST(TessellateSegment, RoundCapStripLayout) {
    Anchor anchor = segment({3, 4}, {30, 17}, 3, 3);
    const PolylineOptions options = withCap(CapRound);
    tessellateSegment(anchor, &options, false, true, KeepCapStyle);

    PolylinePoint p0 = anchor.points[0];
    PolylinePoint p1 = anchor.points[1];
    double k[2];
    double d[2];
    double t = 0;
    double r = 0;
    computeSegmentFrame(p0, p1, k, nullptr, d, options, 3, &r, &t, nullptr, true);
    const float tf = static_cast<float>(t);
    const float rf = static_cast<float>(r);
    const double h[2] = {0.01 * d[0], 0.01 * d[1]};
    const double start[2] = {k[0] + h[0], k[1] + h[1]};
    const double end[2] = {h[0] - k[0], h[1] - k[1]};
    const double centre[2] = {p1.x, p1.y};
    const double plusK[2] = {p1.x + k[0], p1.y + k[1]};
    const double minusK[2] = {p1.x - k[0], p1.y - k[1]};
    const double o[2] = {k[0] * (1.0f / tf) * (tf + rf), k[1] * (1.0f / tf) * (tf + rf)};
    const double plusO[2] = {p1.x + o[0], p1.y + o[1]};
    const double minusO[2] = {p1.x - o[0], p1.y - o[1]};
    const PolylineColor c = EndColor;
    PolylineColor clear = c;
    clear.a = 0;

    VertexBatch strip{0, GL_TRIANGLE_STRIP, false, {}, {}};
    const float step = arcStep(tf, rf);
    emitArc(strip, centre, c, c, plusK, step, arcAngle(start, tf), arcAngle(end, tf), tf, 0);
    pushVertex(strip, minusK, c, false);
    pushVertex(strip, plusK, c, false);
    pushVertex(strip, plusK, c, false);  // the joining repeat
    strip.jump = true;
    pushVertex(strip, plusK, c, false);
    pushVertex(strip, plusO, clear, false);
    emitArc(strip, centre, c, clear, nullptr, step, arcAngle(start, tf), arcAngle(end, tf), tf, tf + rf);
    pushVertex(strip, minusK, c, false);
    pushVertex(strip, minusO, clear, false);
    VertexBatch expected{0, GL_TRIANGLES, false, {}, {}};
    appendBatch(expected, strip);

    ASSERT_EQ(anchor.batch.count, 18 + expected.count);
    const FloatArray capPositions(anchor.batch.positions.begin() + 36, anchor.batch.positions.end());
    const FloatArray capColors(anchor.batch.colors.begin() + 72, anchor.batch.colors.end());
    EXPECT_EQ(capPositions, expected.positions);
    EXPECT_EQ(capColors, expected.colors);
}

// The caps hang off the working copies of the points: a snapped thin line (x 10 to 10.5, t 0.5,
// R 0) gets round caps centred on the snapped ends, a square end moves out by t + R from there.
TEST(TessellateSegment, CapsUseTheSnappedPoints) {
    struct Case {
        uint8_t cap;
        float slack;  // round caps reach t + R only at their coarse arc steps
    };
    for (const Case& c : {Case{CapRound, 0.04f}, Case{CapSquare, 1e-5f}}) {
        SCOPED_TRACE(int(c.cap));
        Anchor anchor = segment({10, 0}, {10, 30}, 1, 1);
        const PolylineOptions options = withCap(c.cap);
        tessellateSegment(anchor, &options, true, true, KeepCapStyle);
        const std::vector<Vertex> v = vertices(anchor.batch);
        const Box box = bounds(v);
        EXPECT_NEAR(box.minX, 10.0f, 1e-5);
        EXPECT_NEAR(box.maxX, 11.0f, 1e-5);
        EXPECT_NEAR(box.minY, -0.5f, c.slack);
        EXPECT_NEAR(box.maxY, 30.5f, c.slack);
        for (const Vertex& p : v) {
            const float fromEnd = std::min(std::hypot(p.x - 10.5f, p.y), std::hypot(p.x - 10.5f, p.y - 30));
            if (p.y < 0 || p.y > 30) {
                EXPECT_LE(fromEnd, c.cap == CapRound ? 0.5f + 1e-5f : 0.75f);
            }
        }
    }
}
