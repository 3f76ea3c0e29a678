/*
 * Tests three stages of cutting geometry with a knife line, where the side holding a reference
 * point is cut away. intersectSegments classifies where two lines meet and returns the crossing
 * point and, optionally, its parameter along each segment. cutTriangle sorts one triangle's
 * vertices by side and fills a TriangleSplit with the kept and removed parts, placing crossings on
 * edges and blending their colours. cutBatch runs that split over every whole triangle of a
 * GL_TRIANGLES batch in place, appending the second half of any quad.
 */
#include "polyline/knife_cut.h"

#include "polyline/vertex_batch.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Output slots are preset to this sentinel so a test can see which ones intersectSegments left
// unwritten; the point is written in every case below, the parameters not for Coincident and
// Parallel.
constexpr double Untouched = -123.0;

const PolylineColor ColorA{1.0f, 0.0f, 0.0f, 1.0f};
const PolylineColor ColorB{0.0f, 1.0f, 0.0f, 0.5f};
const PolylineColor ColorO{0.0f, 0.0f, 1.0f, 0.0f};

bool samePoint(const PolylinePoint& a, const PolylinePoint& b) { return a.x == b.x && a.y == b.y; }
bool sameColor(const PolylineColor& a, const PolylineColor& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Weighted mix with g on odd: blend(O, A, 0.75) is three quarters O and one quarter A, the colour
// of a crossing three quarters of the way from A to O.
PolylineColor blend(const PolylineColor& odd, const PolylineColor& other, float g) {
    return {odd.r * g + other.r * (1 - g), odd.g * g + other.g * (1 - g), odd.b * g + other.b * (1 - g),
            odd.a * g + other.a * (1 - g)};
}

// Only the kept side is filled; the removed arrays stay value-initialised, and by default the
// vertices are coloured A, B, O in order.
TriangleSplit splitOf(PolylinePoint p0, PolylinePoint p1, PolylinePoint p2, PolylineColor c0 = ColorA,
                      PolylineColor c1 = ColorB, PolylineColor c2 = ColorO) {
    TriangleSplit split{};
    split.keptPoints[0] = p0;
    split.keptPoints[1] = p1;
    split.keptPoints[2] = p2;
    split.keptColors[0] = c0;
    split.keptColors[1] = c1;
    split.keptColors[2] = c2;
    split.keptCount = 3;
    return split;
}

// Knife along y = 0; points with y > 0 are positive.
const PolylinePoint K1{0, 0};
// With K1 to K2 the signed side of a point is its y, so Above makes y > 0 the removed side and
// Below makes it y <= 0.
const PolylinePoint K2{10, 0};
const PolylinePoint Above{0, 5};
const PolylinePoint Below{0, -5};

}  // namespace

// paramP and paramQ place the point along p1-p2 and q1-q2 (0 at the first end, 1 at the second),
// and the result names which of them, if any, falls outside 0 to 1.
struct IntersectCase {
    const char* name;
    PolylinePoint p1, p2, q1, q2;
    IntersectResult result;
    PolylinePoint point;
    double paramP;
    double paramQ;
};

// gtest prints a failing parameter through this overload, so a failure shows the case name instead
// of raw bytes.
void PrintTo(const IntersectCase& c, std::ostream* os) { *os << c.name; }

class IntersectSegments : public ::testing::TestWithParam<IntersectCase> {};

TEST_P(IntersectSegments, ResultPointAndParameters) {
    const IntersectCase& c = GetParam();
    PolylinePoint point{Untouched, Untouched};
    double paramP = Untouched;
    double paramQ = Untouched;
    // The same call is made again below with null parameter pointers, and the result must not
    // change.
    EXPECT_EQ(intersectSegments(c.p1, c.p2, c.q1, c.q2, point, &paramP, &paramQ), c.result);
    EXPECT_DOUBLE_EQ(point.x, c.point.x);
    EXPECT_DOUBLE_EQ(point.y, c.point.y);
    EXPECT_DOUBLE_EQ(paramP, c.paramP);
    EXPECT_DOUBLE_EQ(paramQ, c.paramQ);
    // The parameters are optional.
    EXPECT_EQ(intersectSegments(c.p1, c.p2, c.q1, c.q2, point, nullptr, nullptr), c.result);
}

// AtEndPointsIsInside shows the range is closed (parameters 1 and 0 count as inside); the nearly
// parallel case shows a tolerance, since a rise of 5e-12 over length 1 still reads as parallel.
INSTANTIATE_TEST_SUITE_P(
    , IntersectSegments,
    ::testing::Values(
        IntersectCase{"Inside", {0, 0}, {2, 0}, {1, -1}, {1, 1}, IntersectInside, {1, 0}, 0.5, 0.5},
        IntersectCase{"OutsideFirst", {0, 0}, {2, 0}, {3, -1}, {3, 1}, IntersectOutsideFirst, {3, 0}, 1.5, 0.5},
        IntersectCase{"OutsideSecond", {0, 0}, {2, 0}, {1, 1}, {1, 3}, IntersectOutsideSecond, {1, 0}, 0.5, -0.5},
        IntersectCase{"OutsideBoth", {0, 0}, {2, 0}, {-1, 3}, {-1, 1}, IntersectOutsideBoth, {-1, 0}, -0.5, 1.5},
        IntersectCase{"AtEndPointsIsInside", {0, 0}, {2, 0}, {2, 0}, {2, 4}, IntersectInside, {2, 0}, 1, 0},
        IntersectCase{"Skewed", {0, 0}, {4, 4}, {0, 4}, {4, 0}, IntersectInside, {2, 2}, 0.5, 0.5},
        IntersectCase{"Coincident", {0, 0}, {2, 0}, {5, 0}, {7, 0}, IntersectCoincident, {1, 0}, Untouched,
                      Untouched},
        IntersectCase{"Parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, IntersectParallel, {0, 0}, Untouched, Untouched},
        IntersectCase{"NearlyParallelCountsAsParallel", {0, 0}, {1, 0}, {0, 1}, {1, 1 + 5e-12}, IntersectParallel,
                      {0, 0}, Untouched, Untouched},
        IntersectCase{"DegenerateFirstLine", {1, 1}, {1, 1}, {0, 0}, {2, 0}, IntersectParallel, {0, 0}, Untouched,
                      Untouched}),
    [](const ::testing::TestParamInfo<IntersectCase>& info) { return std::string(info.param.name); });

TEST(CutTriangle, WhollyOnTheFarSideIsKept) {
    TriangleSplit split = splitOf({0, -1}, {4, -2}, {2, -3});
    // Both counts are preset to 99 to prove cutTriangle resets them instead of adding to them.
    split.keptCount = 99;
    split.removedCount = 99;
    EXPECT_EQ(cutTriangle(K1, K2, Above, split), CutKeepWhole);
    EXPECT_EQ(split.keptCount, 3);
    EXPECT_EQ(split.removedCount, 0);
    EXPECT_TRUE(samePoint(split.keptPoints[1], {4, -2}));
}

TEST(CutTriangle, WhollyOnTheReferenceSideIsRemoved) {
    TriangleSplit split = splitOf({0, 1}, {4, 2}, {2, 3});
    EXPECT_EQ(cutTriangle(K1, K2, Above, split), CutRemoveWhole);
    EXPECT_EQ(split.keptCount, 0);
    EXPECT_EQ(split.removedCount, 3);
    EXPECT_TRUE(samePoint(split.removedPoints[2], {2, 3}));
    EXPECT_TRUE(sameColor(split.removedColors[2], ColorO));
    // Only the counts say what is kept; the kept arrays are not cleared.
    EXPECT_TRUE(samePoint(split.keptPoints[2], {2, 3}));  // left as it was
}

TEST(CutTriangle, OneVertexRemovedLeavesAQuad) {
    // O first: A and B keep their order after it. The knife crosses A-O at 3/4 of the way to O.
    TriangleSplit split = splitOf({2, 1}, {0, -3}, {4, -1}, ColorO, ColorA, ColorB);
    // O = (2, 1) is alone above. On A-O, y = -3 + 4s is 0 at s = 0.75, giving x1 = (1.5, 0); on
    // B-O, y = -1 + 2s gives s = 0.5 and x2 = (3, 0). The kept quad is A, B, x1, x2 and the
    // removed triangle is O, x1, x2.
    EXPECT_EQ(cutTriangle(K1, K2, Above, split), CutKeepQuad);
    ASSERT_EQ(split.keptCount, 4);
    ASSERT_EQ(split.removedCount, 3);
    const PolylinePoint x1{1.5, 0};
    const PolylinePoint x2{3, 0};
    const PolylinePoint kept[4] = {{0, -3}, {4, -1}, x1, x2};
    const PolylineColor keptColors[4] = {ColorA, ColorB, blend(ColorO, ColorA, 0.75f), blend(ColorO, ColorB, 0.5f)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(samePoint(split.keptPoints[i], kept[i])) << i;
        EXPECT_TRUE(sameColor(split.keptColors[i], keptColors[i])) << i;
    }
    EXPECT_TRUE(samePoint(split.removedPoints[0], {2, 1}));
    EXPECT_TRUE(samePoint(split.removedPoints[1], x1));
    EXPECT_TRUE(samePoint(split.removedPoints[2], x2));
    EXPECT_TRUE(sameColor(split.removedColors[1], keptColors[2]));
}

TEST(CutTriangle, TwoVerticesRemovedLeaveATriangle) {
    TriangleSplit split = splitOf({0, 3}, {2, -1}, {4, 1});  // O is the middle vertex
    // The lone vertex below is (2, -1) coloured B. Toward (0, 3), y = -1 + 4s is 0 at s = 0.25, so
    // x1 = (1.5, 0) with three quarters of B; toward (4, 1), s = 0.5 gives (3, 0). The removed
    // part is a quad of four points.
    EXPECT_EQ(cutTriangle(K1, K2, Above, split), CutKeepTriangle);
    ASSERT_EQ(split.keptCount, 3);
    ASSERT_EQ(split.removedCount, 4);
    const PolylinePoint x1{1.5, 0};
    const PolylinePoint x2{3, 0};
    EXPECT_TRUE(samePoint(split.keptPoints[0], {2, -1}));
    EXPECT_TRUE(samePoint(split.keptPoints[1], x1));
    EXPECT_TRUE(samePoint(split.keptPoints[2], x2));
    EXPECT_TRUE(sameColor(split.keptColors[0], ColorB));
    EXPECT_TRUE(sameColor(split.keptColors[1], blend(ColorB, ColorA, 0.75f)));
    EXPECT_TRUE(sameColor(split.keptColors[2], blend(ColorB, ColorO, 0.5f)));
    EXPECT_TRUE(samePoint(split.removedPoints[0], {0, 3}));
    EXPECT_TRUE(samePoint(split.removedPoints[1], {4, 1}));
    EXPECT_TRUE(samePoint(split.removedPoints[2], x1));
    EXPECT_TRUE(samePoint(split.removedPoints[3], x2));
}

TEST(CutTriangle, PointsOnTheKnifeAreNotPositive) {
    struct Case {
        PolylinePoint reference;
        CutResult result;
    };
    // One vertex on the line, two below.
    const Case cases[] = {{Above, CutKeepWhole}, {Below, CutRemoveWhole}, {{5, 0}, CutRemoveWhole}};
    for (const Case& c : cases) {
        TriangleSplit split = splitOf({1, 0}, {2, -2}, {4, -2});
        // The vertex (1, 0) on the knife is not positive, so it sides with the two below: kept
        // whole against Above, removed whole against Below or against a reference on the line.
        EXPECT_EQ(cutTriangle(K1, K2, c.reference, split), c.result);
    }
    // A reference on the line removes the whole non-positive half-plane, the line included.
    TriangleSplit split = splitOf({0, 0}, {2, 2}, {4, 0});
    // Only (2, 2) is positive, so the result is a kept triangle; its two crossings land on the
    // line vertices themselves, giving the original points reordered with the lone vertex first.
    EXPECT_EQ(cutTriangle(K1, K2, {5, 0}, split), CutKeepTriangle);
    EXPECT_TRUE(samePoint(split.keptPoints[0], {2, 2}));
    EXPECT_TRUE(samePoint(split.keptPoints[1], {0, 0}));
    EXPECT_TRUE(samePoint(split.keptPoints[2], {4, 0}));
}

// An edge from A to O along the knife has no crossing: it is cut at its end on the far side.
TEST(CutTriangle, EdgeAlongTheKnifeIsCutAtItsFarEnd) {
    const PolylinePoint a{1, 0};         // on the line: not positive
    // At 5e-13 above the line, O counts as positive while the edge A-O still lies along the knife
    // within rounding.
    const PolylinePoint o{3, 5e-13};     // positive, within rounding of the line
    const PolylinePoint b{2, -5};
    const PolylinePoint farK1{-1e6, 0};  // a far knife makes the edge parallel rather than coincident
    const PolylinePoint farK2{-1e6 + 10, 0};
    for (const bool farKnife : {false, true}) {
        SCOPED_TRACE(farKnife);
        const PolylinePoint& k1 = farKnife ? farK1 : K1;
        const PolylinePoint& k2 = farKnife ? farK2 : K2;
        PolylinePoint ignored;
        // Near the segment the pair reads as coincident; a million units away, the same edge reads
        // as parallel. The cut must not depend on which one is returned.
        EXPECT_EQ(intersectSegments(k1, k2, a, o, ignored, nullptr, nullptr),
                  farKnife ? IntersectParallel : IntersectCoincident);

        // O alone on the reference side: the cut point on A-O is A.
        TriangleSplit removeO = splitOf(a, o, b, ColorA, ColorO, ColorB);
        EXPECT_EQ(cutTriangle(k1, k2, Above, removeO), CutKeepQuad);
        EXPECT_TRUE(samePoint(removeO.keptPoints[2], a));
        EXPECT_TRUE(sameColor(removeO.keptColors[2], ColorA));
        // B = (2, -5) to O = (3, 5e-13) meets y = 0 at x within rounding of 3.
        EXPECT_NEAR(removeO.keptPoints[3].x, 3, 1e-9);  // B-O crosses normally
        EXPECT_NEAR(removeO.keptPoints[3].y, 0, 1e-9);

        // O alone on the far side: the cut point on A-O is O.
        TriangleSplit keepO = splitOf(a, o, b, ColorA, ColorO, ColorB);
        // Against Below, A on the line and B are removed, so O is kept alone and its crossing on
        // O-A collapses onto O itself. The finite check below shows no division by the near-zero
        // crossing.
        EXPECT_EQ(cutTriangle(k1, k2, Below, keepO), CutKeepTriangle);
        EXPECT_TRUE(samePoint(keepO.keptPoints[0], o));
        EXPECT_TRUE(samePoint(keepO.keptPoints[1], o));
        EXPECT_TRUE(sameColor(keepO.keptColors[1], ColorO));
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(std::isfinite(keepO.keptPoints[i].x) && std::isfinite(keepO.keptPoints[i].y));
        }
    }
}

namespace {

// Colours cycle A, B, O within each triple, so the first vertex of every triangle is coloured A.
VertexBatch triangles(const std::vector<PolylinePoint>& points) {
    VertexBatch batch{0, GL_TRIANGLES, false, {}, {}};
    const PolylineColor colors[3] = {ColorA, ColorB, ColorO};
    for (size_t i = 0; i < points.size(); ++i) {
        const double p[2] = {points[i].x, points[i].y};
        pushVertex(batch, p, colors[i % 3], false);
    }
    return batch;
}

}  // namespace

TEST(CutBatch, CutsEveryTriangleInPlace) {
    VertexBatch batch = triangles({
        {0, -1}, {4, -2}, {2, -3},  // far side: unchanged
        {0, 1}, {4, 2}, {2, 3},     // reference side: collapses onto its first vertex
        {2, 1}, {0, -3}, {4, -1},   // one vertex removed: quad, second half appended
        {0, 3}, {2, -1}, {4, 1},    // two vertices removed: triangle
    });
    cutBatch(batch, K1, K2, Above);
    // Four triangles are 12 vertices; the quad appends a second triangle, giving 15, with 2 floats
    // of position and 4 of colour each (30 and 60).
    ASSERT_EQ(batch.count, 15);
    ASSERT_EQ(batch.positions.size(), 30u);
    ASSERT_EQ(batch.colors.size(), 60u);
    const PolylinePoint expected[15] = {
        {0, -1}, {4, -2}, {2, -3},  //
        {0, 1}, {0, 1}, {0, 1},     //
        {0, -3}, {4, -1}, {1.5, 0}, //
        {2, -1}, {1.5, 0}, {3, 0},  //
        {4, -1}, {1.5, 0}, {3, 0},  // appended
    };
    for (int32_t i = 0; i < 15; ++i) {
        EXPECT_TRUE(samePoint(vertexPoint(batch, i), expected[i])) << i;
    }
    // A removed triangle keeps its slots but is collapsed to zero area on its first vertex, taking
    // that vertex's position and colour.
    EXPECT_TRUE(sameColor(vertexColor(batch, 4), ColorA));  // collapsed vertices take the first colour
    EXPECT_TRUE(sameColor(vertexColor(batch, 5), ColorA));
    EXPECT_TRUE(sameColor(vertexColor(batch, 6), ColorB));  // A of the quad
    // In the batch the quad's lone vertex (2, 1) is coloured A and B's slot holds O, so x2,
    // halfway along that edge, is an even mix of A and O.
    EXPECT_TRUE(sameColor(vertexColor(batch, 14), blend(ColorA, ColorO, 0.5f)));
}

TEST(CutBatch, EmptyAndPartialBatches) {
    VertexBatch empty{0, GL_TRIANGLES, false, {}, {}};
    cutBatch(empty, K1, K2, Above);
    EXPECT_EQ(empty.count, 0);
    EXPECT_TRUE(empty.positions.empty());

    // A trailing partial triangle is left alone rather than read past the arrays.
    VertexBatch partial = triangles({{0, -1}, {4, -2}, {2, -3}, {1, 1}});
    cutBatch(partial, K1, K2, Above);
    EXPECT_EQ(partial.count, 4);
    EXPECT_TRUE(samePoint(vertexPoint(partial, 3), {1, 1}));
}

// Random triangles against random knives: the pass ends, and no triangle of any size keeps a part
// on the reference side beyond rounding.
TEST(CutBatch, RemovesTheReferenceSideAndEnds) {
    // A fixed seed makes each failing trial reproducible by number.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-50, 50);
    std::uniform_int_distribution<int> grid(-4, 4);
    for (int trial = 0; trial < 3000; ++trial) {
        // Half the trials on a coarse grid, so that vertices and edges fall exactly on the knife.
        const bool onGrid = trial % 2 == 0;
        const auto next = [&] { return onGrid ? double(grid(random)) : coordinate(random); };
        const PolylinePoint k1{next(), next()};
        const PolylinePoint k2{next(), next()};
        const PolylinePoint reference{next(), next()};
        std::vector<PolylinePoint> points;
        for (int i = 0; i < 12; ++i) {
            points.push_back({next(), next()});
        }
        VertexBatch batch = triangles(points);
        cutBatch(batch, k1, k2, reference);
        // Each triangle must stay whole, and the loose bound on growth shows the pass ended
        // without splitting without limit.
        ASSERT_LE(batch.count, 12 * 64);
        ASSERT_EQ(batch.count % 3, 0);

        const double dx = k2.x - k1.x;
        const double dy = k2.y - k1.y;
        const double length = std::hypot(dx, dy);
        // A zero-length knife has no side to check, so only the bounds above apply to it.
        if (length == 0) {
            continue;
        }
        // Signed distance from the knife, positive to the left of k1 toward k2; for K1 to K2 it is
        // just y, matching the sign cutTriangle uses.
        const auto side = [&](const PolylinePoint& p) { return (dx * (p.y - k1.y) - dy * (p.x - k1.x)) / length; };
        // A reference exactly on the line counts as the non-positive side, as the line test above
        // requires.
        const double referenceSide = side(reference) > 0 ? 1 : -1;
        for (int32_t i = 0; i < batch.count; i += 3) {
            const PolylinePoint a = vertexPoint(batch, i);
            const PolylinePoint b = vertexPoint(batch, i + 1);
            const PolylinePoint c = vertexPoint(batch, i + 2);
            const double area = std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
            // Triangles collapsed onto a point, and slivers left by rounding, have no area to
            // test; area here is twice the triangle's true area.
            if (area < 1e-6) {
                continue;
            }
            for (const PolylinePoint& p : {a, b, c}) {
                EXPECT_LT(side(p) * referenceSide, 1e-4) << "trial " << trial << " vertex " << i;
            }
        }
    }
}
