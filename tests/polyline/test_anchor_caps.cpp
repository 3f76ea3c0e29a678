#include "polyline/anchor_caps.h"

#include "polyline/segment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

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

// The round cap of an anchor end is laid out exactly like the round cap of a segment end, vertex by
// vertex: the same fan, closing pair, joining repeat and ring.
TEST(AnchorCaps, RoundCapIsLaidOutLikeTheSegmentCap) {
    for (const bool atStart : {true, false}) {
        SCOPED_TRACE(atStart);
        CapFixture anchor(CapRound);
        anchor.frames[0].nudge[0] = 0.01;
        anchor.frames[2].nudge[1] = 0.01;
        const VertexBatch caps = anchor.emit(atStart ? StartCap : NoCap, atStart ? NoCap : EndCap);

        const PolylinePoint points[2] = {anchor.points[0], anchor.points[2]};
        const PolylineColor colors[2] = {anchor.colors[0], anchor.colors[2]};
        const EndFrame frames[2] = {anchor.frames[0], anchor.frames[2]};
        VertexBatch segment{0, GL_TRIANGLES, false, {}, {}};
        emitSegment(points, colors, frames, segment, atStart ? StartCap : NoCap, atStart ? NoCap : EndCap);
        const int32_t body = 18;
        ASSERT_EQ(segment.count, body + caps.count);
        EXPECT_EQ(FloatArray(segment.positions.begin() + 2 * body, segment.positions.end()), caps.positions);
        EXPECT_EQ(FloatArray(segment.colors.begin() + 4 * body, segment.colors.end()), caps.colors);
    }
}

// A cut round cap loses what lies on the side of P - 2 core - fade + K of the line through the
// joint's core crossing and the inner point of the other end.
TEST(AnchorCaps, RoundCapCutRemovesTheReferenceSideOfItsKnife) {
    struct Case {
        bool atStart;
        PolylinePoint coreCross;
        PolylinePoint otherInner;  // the other end's point minus its core offset
        PolylinePoint reference;
    };
    const Case cases[] = {
        {true, {-2, -4}, {8, 10}, {-1, -5}},  // start (0, 0): core (0, 2), fade (0, 1), K (-1, 0)
        {false, {8, 12}, {0, -2}, {5, 11}},   // end (10, 10): core (2, 0), fade (1, 0), K (0, 1)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atStart);
        CapFixture anchor(CapRound);
        const double* startCap = c.atStart ? StartCap : NoCap;
        const double* endCap = c.atStart ? NoCap : EndCap;
        const VertexBatch uncut = anchor.emit(startCap, endCap);
        EndFrame& joint = anchor.frames[1];
        joint.fadeDegenerate = true;
        joint.capCut = true;
        joint.crossOnFirst = !c.atStart;
        joint.coreCross[0] = c.coreCross.x;
        joint.coreCross[1] = c.coreCross.y;
        joint.fadeCross[0] = 1e3;  // not used by a round cap
        joint.fadeCross[1] = -1e3;
        const VertexBatch cut = anchor.emit(startCap, endCap);

        const PolylinePoint& k1 = c.coreCross;
        const PolylinePoint& k2 = c.otherInner;
        const auto side = [&](double x, double y) { return (k2.x - k1.x) * (y - k1.y) - (k2.y - k1.y) * (x - k1.x); };
        const double removedSign = side(c.reference.x, c.reference.y) > 0 ? 1 : -1;
        int onReferenceSide = 0;
        for (int i = 0; i < uncut.count; ++i) {
            onReferenceSide += side(uncut.positions[2 * i], uncut.positions[2 * i + 1]) * removedSign > 0;
        }
        ASSERT_GT(onReferenceSide, 0);  // the knife does cross the cap
        ASSERT_LT(onReferenceSide, uncut.count);
        ASSERT_GE(cut.count, uncut.count);  // removed triangles collapse in place
        for (int t = 0; t < cut.count; t += 3) {
            const float* p = &cut.positions[2 * t];
            const double area = (p[2] - p[0]) * (p[5] - p[1]) - (p[3] - p[1]) * (p[4] - p[0]);
            if (area == 0) continue;
            for (int k = 0; k < 3; ++k) {
                EXPECT_LT(side(p[2 * k], p[2 * k + 1]) * removedSign, 1e-4) << "triangle " << t / 3;
            }
        }
    }
}

}  // namespace
