#include "polyline/anchor_caps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// An anchor from (0, 0) over (10, 0) to (10, 10) whose offsets point to the outer side (+y at the
// start, +x at the end), with core half-width 2 and fade 1 at both ends.
struct CapFixture {
    PolylinePoint points[3] = {{0, 0}, {10, 0}, {10, 10}};
    PolylineColor colors[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    EndFrame frames[3];

    explicit CapFixture(uint8_t style) {
        EndFrame& start = frames[0];
        start.coreOffset[1] = 2;
        start.fadeOffset[1] = 1;
        start.nudge[0] = 1;
        start.coreHalfWidth = 2;
        start.fadeWidth = 1;
        start.style = style;
        EndFrame& end = frames[2];
        end.coreOffset[0] = 2;
        end.fadeOffset[0] = 1;
        end.nudge[1] = 1;
        end.coreHalfWidth = 2;
        end.fadeWidth = 1;
        end.style = style;
    }

    VertexBatch emit(const double capStart[2], const double capEnd[2]) {
        VertexBatch batch{0, GL_TRIANGLES, false, {}, {}};
        emitAnchorCaps(points, colors, frames, batch, capStart, capEnd);
        return batch;
    }
};

const double NoCap[2] = {0, 0};
const double StartCap[2] = {-1, 0};
const double EndCap[2] = {0, 1};

struct Vertex {
    float x, y;
    bool opaque;
};

TEST(AnchorCaps, ButtCapIsAFadeRectangleFromTheCoreEdgeOneCapVectorIn) {
    CapFixture anchor(CapButt);
    const VertexBatch batch = anchor.emit(StartCap, NoCap);
    // Base one cap vector inside the end point (x = 1), far edge at the end point (x = 0).
    const Vertex expected[] = {{1, 3, false},  {0, 3, false}, {1, 2, true},   {0, 3, false},
                               {1, 2, true},   {0, -3, false}, {1, 2, true},  {0, -3, false},
                               {1, -2, true},  {0, -3, false}, {1, -2, true}, {1, -3, false}};
    ASSERT_EQ(batch.count, 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(batch.positions[2 * i], expected[i].x) << i;
        EXPECT_EQ(batch.positions[2 * i + 1], expected[i].y) << i;
        EXPECT_EQ(batch.colors[4 * i], 1.0f) << i;
        EXPECT_EQ(batch.colors[4 * i + 3], expected[i].opaque ? 1.0f : 0.0f) << i;
    }
}

TEST(AnchorCaps, UnnamedStyleDrawsTheRectangleBeyondTheEndPoint) {
    CapFixture anchor(7);
    const VertexBatch batch = anchor.emit(StartCap, NoCap);
    ASSERT_EQ(batch.count, 12);
    for (int i = 0; i < batch.count; ++i) {
        EXPECT_LE(batch.positions[2 * i], 0.0f) << i;
        EXPECT_GE(batch.positions[2 * i], -1.0f) << i;
    }
}

TEST(AnchorCaps, ZeroCapVectorsAddNothingAndNaNCountsAsACap) {
    CapFixture anchor(CapButt);
    const double minusZero[2] = {0, -0.0};
    EXPECT_EQ(anchor.emit(NoCap, minusZero).count, 0);
    const double nanCap[2] = {std::numeric_limits<double>::quiet_NaN(), 0};
    EXPECT_EQ(anchor.emit(nanCap, NoCap).count, 12);
}

TEST(AnchorCaps, StartCapPrecedesEndCap) {
    CapFixture anchor(CapButt);
    const VertexBatch batch = anchor.emit(StartCap, EndCap);
    ASSERT_EQ(batch.count, 24);
    EXPECT_EQ(batch.colors[0], 1.0f);   // start colour red
    EXPECT_EQ(batch.colors[4 * 12 + 2], 1.0f);  // end colour blue
}

// The round cap is a half disc on the outward side of the end: nothing reaches back over the body,
// and its rim is at t (core) and t + R (fade ring).
TEST(AnchorCaps, RoundCapStaysOnTheOutwardSide) {
    for (const double nudgeLength : {1.0, 0.01}) {
        CapFixture anchor(CapRound);
        anchor.frames[0].nudge[0] = nudgeLength;
        const VertexBatch batch = anchor.emit(StartCap, NoCap);
        ASSERT_GT(batch.count, 12);
        ASSERT_EQ(batch.count % 3, 0);
        double farthest = 0;
        for (int i = 0; i < batch.count; ++i) {
            const double x = batch.positions[2 * i];
            const double y = batch.positions[2 * i + 1];
            EXPECT_LE(x, 1e-6) << "vertex " << i << " nudge " << nudgeLength;
            const double r = std::hypot(x, y);
            EXPECT_LE(r, 3 + 1e-5);
            if (batch.colors[4 * i + 3] == 0) {
                EXPECT_NEAR(r, 3, 1e-5) << i;
            }
            farthest = std::max(farthest, r);
        }
        EXPECT_NEAR(farthest, 3, 1e-5);
    }
}

struct CutCase {
    bool fadeDegenerate;
    bool capCut;
    bool crossOnFirst;
    bool startCut;
    bool endCut;
};

class AnchorCapCut : public ::testing::TestWithParam<CutCase> {};

// Twice the signed area of each triangle; collapsed triangles (area 0) are what a cut removed.
void expectKeptSide(const VertexBatch& batch, int axis, float bound) {
    for (int t = 0; t < batch.count; t += 3) {
        const float* p = &batch.positions[2 * t];
        const double area = (p[2] - p[0]) * (p[5] - p[1]) - (p[3] - p[1]) * (p[4] - p[0]);
        if (area == 0) continue;
        for (int k = 0; k < 3; ++k) EXPECT_GE(p[2 * k + axis], bound - 1e-5f) << "triangle " << t / 3;
    }
}

// A fade rectangle cut by a knife across it: one triangle splits into a quadrilateral (+3 vertices),
// one keeps a triangle, one is removed (collapsed in place), one stays whole.
TEST_P(AnchorCapCut, CutsOnlyTheCapOnTheCrossedSide) {
    const CutCase& c = GetParam();
    CapFixture anchor(CapButt);
    EndFrame& joint = anchor.frames[1];
    joint.fadeDegenerate = c.fadeDegenerate;
    joint.capCut = c.capCut;
    joint.crossOnFirst = c.crossOnFirst;

    // Start cap (x 0..1, y -3..3): knife y = -1, the inner far corner (0, -3) below it.
    joint.coreCross[0] = 0.5;
    joint.coreCross[1] = -1;
    joint.fadeCross[0] = 5;
    joint.fadeCross[1] = -1;
    const VertexBatch start = anchor.emit(StartCap, NoCap);
    ASSERT_EQ(start.count, c.startCut ? 15 : 12);
    if (c.startCut) expectKeptSide(start, 1, -1);

    // End cap (x 7..13, y 9..10): knife x = 9, the inner far corner (7, 10) left of it.
    joint.coreCross[0] = 9;
    joint.coreCross[1] = 9.5;
    joint.fadeCross[0] = 9;
    joint.fadeCross[1] = 20;
    const VertexBatch end = anchor.emit(NoCap, EndCap);
    ASSERT_EQ(end.count, c.endCut ? 15 : 12);
    if (c.endCut) expectKeptSide(end, 0, 9);
}

INSTANTIATE_TEST_SUITE_P(Flags, AnchorCapCut,
                         ::testing::Values(CutCase{true, true, false, true, false},
                                           CutCase{true, true, true, false, true},
                                           CutCase{false, true, false, false, false},
                                           CutCase{true, false, true, false, false}));

}  // namespace
