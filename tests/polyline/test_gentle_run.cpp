// Gentle runs: the cross-sections of the three strips, the two end pieces, and how the run flags
// and feathering shape them.
#include "polyline/gentle_run.h"

#include "polyline/anchor.h"
#include "polyline/segment.h"
#include "polyline/vertex_batch.h"
#include "run_collector.h"
#include "segment_anchor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Three collinear points on the x axis, with one gray and width 3 throughout; the expected
// vertices below show a core half-width t of 0.96 and a fade R of 1.08 for them.
const PolylinePoint line3[] = {{0, 0}, {10, 0}, {20, 0}};
const PolylineColor gray = {0.5f, 0.5f, 0.5f, 1};
const PolylineColor grays[] = {gray, gray, gray};
const double widths3[] = {3, 3, 3};

// Only position and alpha are compared; the red, green and blue channels are left out.
struct ExpectedVertex {
    double x;
    double y;
    float alpha;
};

// Compares expected.size() vertices of the batch from index first on; expected positions are cast
// to float, so exact equality holds for values like 0.96.
void expectVertices(const VertexBatch& batch, int32_t first, const std::vector<ExpectedVertex>& expected) {
    ASSERT_GE(batch.count, first + static_cast<int32_t>(expected.size()));
    for (size_t k = 0; k < expected.size(); ++k) {
        const int32_t i = first + static_cast<int32_t>(k);
        SCOPED_TRACE(i);
        EXPECT_EQ(batch.positions[2 * i], static_cast<float>(expected[k].x));
        EXPECT_EQ(batch.positions[2 * i + 1], static_cast<float>(expected[k].y));
        // Alpha is the fourth of each vertex's four colour floats.
        EXPECT_EQ(batch.colors[4 * i + 3], expected[k].alpha);
    }
}

// A piece of a gentle run as tessellateSegment draws it on its own.
VertexBatch piece(PolylinePoint a, PolylinePoint b, PolylineColor ca, PolylineColor cb, double wa, double wb,
                  const PolylineOptions* options, bool capAtStart, bool capAtEnd) {
    // A one-segment anchor tessellated with explicit cap flags gives the geometry that a run's end
    // piece is expected to match.
    Anchor anchor = segmentAnchor(a, b, ca, cb, wa, wb);
    tessellateSegment(anchor, options, capAtStart, capAtEnd, KeepCapStyle);
    return anchor.batch;
}

// A strip collector receives only the three strips, end to end: core, positive fade, negative fade.
TEST(GentleRun, CrossSectionsOfThreePointsAtWidthThree) {
    PolylineOptions options;
    options.cap = CapRound;
    const VertexBatch strips = collectGeometry(
        options, [](const PolylineOptions* o) { drawGentleRun(line3, grays, widths3, 3, o, nullptr); },
        GL_TRIANGLE_STRIP);
    // Two cross-sections, at (10, 0) and at (15, 0) in the middle of the last segment, give two
    // vertices each in three strips: 12 in all. Each fade strip goes from alpha 1 at t to alpha 0
    // at t + R = 2.04.
    ASSERT_EQ(strips.count, 12);
    expectVertices(strips, 0,
                   {{10, 0.96, 1}, {10, -0.96, 1}, {15, 0.96, 1}, {15, -0.96, 1},
                    {10, 0.96, 1}, {10, 2.04, 0}, {15, 0.96, 1}, {15, 2.04, 0},
                    {10, -0.96, 1}, {10, -2.04, 0}, {15, -0.96, 1}, {15, -2.04, 0}});
}

// Each interior cross-section lies on the normal of its incoming segment, not an average; the final
// one, at the middle of the last segment, on the last segment's normal.
TEST(GentleRun, CrossSectionsTakeTheIncomingNormal) {
    const PolylinePoint bent[] = {{0, 0}, {10, 0}, {20, 10}};
    PolylineOptions options;
    const VertexBatch strips = collectGeometry(
        options, [&](const PolylineOptions* o) { drawGentleRun(bent, grays, widths3, 3, o, nullptr); },
        GL_TRIANGLE_STRIP);
    // n = 10 / sqrt(200) = 1 / sqrt(2), so the final section at (15, 5) is offset along (-n, n),
    // while the section at (10, 0) keeps the first segment's normal (0, 1).
    const double n = 10 / std::sqrt(200.0);  // last normal: (-n, n)
    const double t = 0.96, outer = 0.96 + 1.08;
    expectVertices(strips, 0, {{10, t, 1}, {10, -t, 1}, {15 + t * -n, 5 + t * n, 1}, {15 - t * -n, 5 - t * n, 1}});
    // The positive fade strip starts at vertex 4, and each of its sections pairs the core edge at
    // alpha 1 with the outer edge t + R out at alpha 0.
    expectVertices(strips, 4, {{10, t, 1}, {10, outer, 0}, {15 + t * -n, 5 + t * n, 1}, {15 + outer * -n, 5 + outer * n, 0}});
}

// A triangle collector receives every batch in the fixed order: the three strips as triangles, the
// first piece with the start cap, and the last piece from the middle of the last segment.
TEST(GentleRun, PiecesCarryTheCaps) {
    PolylineOptions options;
    options.cap = CapRound;
    const VertexBatch all = collectGeometry(
        options, [](const PolylineOptions* o) { drawGentleRun(line3, grays, widths3, 3, o, nullptr); });
    VertexBatch expected{0, GL_TRIANGLES, false, {}, {}};
    const VertexBatch strips = collectGeometry(
        options, [](const PolylineOptions* o) { drawGentleRun(line3, grays, widths3, 3, o, nullptr); },
        GL_TRIANGLE_STRIP);
    // Vertices 0, 4 and 8 begin the core, positive fade and negative fade strips. Each is appended
    // as its own four-vertex strip, so that no triangle bridges two strips.
    for (int first : {0, 4, 8}) {
        VertexBatch strip{0, GL_TRIANGLE_STRIP, false, {}, {}};
        strip.count = 4;
        strip.positions.assign(strips.positions.begin() + 2 * first, strips.positions.begin() + 2 * (first + 4));
        strip.colors.assign(strips.colors.begin() + 4 * first, strips.colors.begin() + 4 * (first + 4));
        appendBatch(expected, strip);
    }
    // The first piece spans the whole first segment with the start cap; the last runs from (15,
    // 0), the middle of the last segment, to the end point with the end cap.
    appendBatch(expected, piece({0, 0}, {10, 0}, gray, gray, 3, 3, &options, true, false));
    appendBatch(expected, piece({15, 0}, {20, 0}, gray, gray, 3, 3, &options, false, true));
    expectSameBatch(all, expected);
}

TEST(GentleRun, RunFlagsShapeThePieces) {
    const PolylinePoint points[] = {{0, 0}, {10, 0}, {20, 1}, {30, 1}};
    const PolylineColor colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    const double widths[] = {4, 6, 8, 10};
    PolylineOptions options;
    options.cap = CapSquare;
    PolylineRunFlags startAtMiddle;
    startAtMiddle.startAtMiddle = true;
    startAtMiddle.noFirstCap = true;
    PolylineRunFlags endAtMiddle;
    endAtMiddle.endAtMiddle = true;
    PolylineRunFlags noCaps;
    noCaps.noFirstCap = noCaps.noLastCap = true;
    // m01 and m23 are the midpoints of the first and last segments' colours, red to green and blue
    // to white.
    const PolylineColor m01 = {0.5f, 0.5f, 0, 1}, m23 = {0.5f, 0.5f, 1, 1};
    // With startAtMiddle the first piece starts at (5, 0), the middle of the first segment, with
    // width (4 + 6) / 2 = 5, and it has no cap because noFirstCap is also set. endAtMiddle leaves
    // the last piece an empty batch, and noCaps keeps both full pieces without caps.
    struct Case {
        const char* name;
        const PolylineRunFlags* flags;
        VertexBatch first;
        VertexBatch last;
    } cases[] = {
        {"start at middle", &startAtMiddle,
         piece({5, 0}, points[1], m01, colors[1], 5, 6, &options, false, false),
         piece({25, 1}, points[3], m23, colors[3], 9, 10, &options, false, true)},
        {"end at middle: no last piece", &endAtMiddle,
         piece(points[0], points[1], colors[0], colors[1], 4, 6, &options, true, false),
         VertexBatch{0, GL_TRIANGLES, false, {}, {}}},
        {"no caps", &noCaps,
         piece(points[0], points[1], colors[0], colors[1], 4, 6, &options, false, false),
         piece({25, 1}, points[3], m23, colors[3], 9, 10, &options, false, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VertexBatch all = collectGeometry(
            options, [&](const PolylineOptions* o) { drawGentleRun(points, colors, widths, 4, o, c.flags); });
        // Two interior cross-sections and the final one: three strips of six vertices, as triangles.
        const int32_t stripTriangles = 3 * 4 * 3;
        VertexBatch expected{0, GL_TRIANGLES, false, {}, {}};
        // Three cross-sections make strips of six vertices, which is four triangles of three
        // vertices, over three strips: 36 vertices. They are copied from the run's own output, so
        // only the pieces after them are checked.
        expected.count = stripTriangles;
        expected.positions.assign(all.positions.begin(), all.positions.begin() + 2 * stripTriangles);
        expected.colors.assign(all.colors.begin(), all.colors.begin() + 4 * stripTriangles);
        appendBatch(expected, c.first);
        appendBatch(expected, c.last);
        expectSameBatch(all, expected);
    }
}

// Feathering widens the strips' fringe R; the core half-width t never changes.
TEST(GentleRun, FeatheringScalesTheFringe) {
    // outerY is t + R. The default fringe of 1.08 becomes 2.16 with featherFactor 2 only when
    // feathering is on and noSideFeather is off.
    struct Case {
        bool feather;
        double factor;
        bool noSideFeather;
        double outerY;
    } cases[] = {
        {true, 2, false, 0.96 + 2.16},
        {true, 2, true, 0.96 + 1.08},
        {false, 2, false, 0.96 + 1.08},
    };
    for (const Case& c : cases) {
        PolylineOptions options;
        options.feather = c.feather;
        options.featherFactor = c.factor;
        options.noSideFeather = c.noSideFeather;
        const VertexBatch strips = collectGeometry(
            options, [](const PolylineOptions* o) { drawGentleRun(line3, grays, widths3, 3, o, nullptr); },
            GL_TRIANGLE_STRIP);
        ASSERT_EQ(strips.count, 12);
        EXPECT_EQ(strips.positions[2 * 0 + 1], static_cast<float>(0.96));
        // Vertices 5 and 9 are the outer edges of the first section in the positive and negative
        // fade strips.
        EXPECT_EQ(strips.positions[2 * 5 + 1], static_cast<float>(c.outerY));
        EXPECT_EQ(strips.positions[2 * 9 + 1], static_cast<float>(-c.outerY));
    }
}

// The strips keep the colours' full alpha even below width 1; only the pieces scale it.
TEST(GentleRun, StripsKeepFullAlphaBelowWidthOne) {
    const double thin[] = {0.5, 0.5, 0.5};
    PolylineOptions options;
    const VertexBatch all = collectGeometry(
        options, [&](const PolylineOptions* o) { drawGentleRun(line3, grays, thin, 3, o, nullptr); });
    // Two cross-sections give four-vertex strips, two triangles each, over three strips: 18
    // vertices before the pieces.
    const int32_t stripTriangles = 3 * 2 * 3;
    ASSERT_GT(all.count, stripTriangles);
    for (int32_t i = 0; i < all.count; ++i) {
        const float alpha = all.colors[4 * i + 3];
        if (i < stripTriangles) {
            EXPECT_TRUE(alpha == 1 || alpha == 0) << i;
        } else {
            // Gray's alpha of 1 comes out at no more than 0.5 in the pieces at width 0.5.
            EXPECT_LE(alpha, 0.5f) << i;
        }
    }
}

// color and width each point at one value while five points are drawn, so the run must read only
// their first elements.
TEST(GentleRun, SingleColorAndWidthReadOnlyTheFirstElements) {
    PolylineRunFlags flags;
    flags.singleColor = true;
    flags.singleWidth = true;
    const PolylineColor color = {0.25f, 0.5f, 0.75f, 1};
    const double width = 10;
    const PolylinePoint points[] = {{0, 0}, {20, 0}, {40, 2}, {60, 2}, {80, 0}};
    PolylineOptions options;
    options.cap = CapRound;
    const VertexBatch all = collectGeometry(
        options, [&](const PolylineOptions* o) { drawGentleRun(points, &color, &width, 5, o, &flags); });
    ASSERT_GT(all.count, 0);
    for (int32_t i = 0; i < all.count; ++i) {
        ASSERT_EQ(all.colors[4 * i], 0.25f);
        ASSERT_EQ(all.colors[4 * i + 2], 0.75f);
    }
    // Every cross-section is 2 (t + R) = 10 + 2 * 0.58 wide.
    const VertexBatch strips = collectGeometry(
        options, [&](const PolylineOptions* o) { drawGentleRun(points, &color, &width, 5, o, &flags); },
        GL_TRIANGLE_STRIP);
    // Five points give three interior sections and the final one.
    const int32_t sections = 4;
    for (int32_t s = 0; s < sections; ++s) {
        // The strips lie end to end, core, then positive fade, then negative fade, each 2 *
        // sections vertices long. The odd index of a fade section is its outer edge, so plus and
        // minus are the two outermost vertices of section s.
        const int32_t plus = 2 * sections + 2 * s + 1, minus = 4 * sections + 2 * s + 1;
        const double dx = strips.positions[2 * plus] - strips.positions[2 * minus];
        const double dy = strips.positions[2 * plus + 1] - strips.positions[2 * minus + 1];
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 11.16, 1e-4) << s;
    }
}

// Null arrays with a count of 1 must give no geometry, so nothing is read from them.
TEST(GentleRun, FewerThanTwoPointsGiveNothing) {
    PolylineOptions options;
    const VertexBatch all = collectGeometry(
        options, [](const PolylineOptions* o) { drawGentleRun(nullptr, nullptr, nullptr, 1, o, nullptr); });
    EXPECT_EQ(all.count, 0);
}

}  // namespace
