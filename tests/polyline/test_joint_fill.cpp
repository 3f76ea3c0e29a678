#include "polyline/joint_fill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const PolylineColor Red{1, 0, 0, 1};
const PolylineColor Green{0, 1, 0, 1};
const PolylineColor Blue{0, 0, 1, 1};
const double NoCap[2] = {0, 0};

// A right-angle anchor (0, 0) -> (10, 0) -> (10, -10) turning towards -y, outer side +y then +x:
// core half-width 1, fade 1 everywhere, miter point at (11, 1).
struct JointFixture {
    PolylinePoint points[3] = {{0, 0}, {10, 0}, {10, -10}};
    PolylineColor colors[3] = {Red, Green, Blue};
    EndFrame frames[3];

    explicit JointFixture(uint8_t style) {
        set(frames[0].coreOffset, 0, 1);
        set(frames[0].fadeOffset, 0, 1);
        set(frames[0].nudge, 1, 0);
        EndFrame& joint = frames[1];
        set(joint.inCoreOffset, 0, 1);
        set(joint.inFadeOffset, 0, 1);
        set(joint.coreOffset, 1, 0);
        set(joint.fadeOffset, 1, 0);
        set(joint.nudge, 0, -1);
        set(joint.coreMiter, 1, 1);
        set(joint.fadeMiter, 1, 1);
        joint.coreHalfWidth = 1;
        joint.fadeWidth = 1;
        joint.style = style;
        set(frames[2].coreOffset, 1, 0);
        set(frames[2].fadeOffset, 1, 0);
        frames[0].style = frames[2].style = CapRound;
    }

    static void set(double v[2], double x, double y) {
        v[0] = x;
        v[1] = y;
    }

    VertexBatch emit(const double capStart[2] = NoCap, const double capEnd[2] = NoCap) {
        VertexBatch batch{0, GL_TRIANGLE_STRIP, false, {}, {}};
        emitAnchorJoint(points, colors, frames, batch, capStart, capEnd);
        return batch;
    }
};

struct StyleCount {
    uint8_t style;
    int triangles;
};

class JointFillCounts : public ::testing::TestWithParam<StyleCount> {};

// Plain case: 4 body, 4 inner-fade and 4 outer-fade triangles, plus the corner's core and fade.
TEST_P(JointFillCounts, PlainCase) {
    JointFixture anchor(GetParam().style);
    const VertexBatch batch = anchor.emit();
    EXPECT_EQ(batch.mode, GL_TRIANGLES);
    EXPECT_EQ(batch.count, 3 * GetParam().triangles);
}

INSTANTIATE_TEST_SUITE_P(Styles, JointFillCounts,
                         ::testing::Values(StyleCount{JointMiter, 12 + 2 + 4}, StyleCount{JointBevel, 12 + 1 + 2},
                                           StyleCount{9, 12}));

// The round corner: a fan from A to B round the outside of the turn with its fixed point at the inner
// corner, and a ring fading from radius t to t + R over the same angles.
TEST(JointFill, RoundCornerFanAndRingGoRoundTheOutside) {
    JointFixture anchor(JointRound);
    const VertexBatch batch = anchor.emit();
    // Body, inner and outer fades are 12 triangles; the fan and the ring have the same pairs.
    ASSERT_EQ((batch.count - 36) % 2, 0);
    const int arc = (batch.count - 36) / 2;
    ASSERT_GT(arc, 0);
    const auto check = [&](int first, bool ring) {
        for (int i = first; i < first + arc; ++i) {
            const double dx = batch.positions[2 * i] - 10;
            const double dy = batch.positions[2 * i + 1];
            const bool clear = batch.colors[4 * i + 3] == 0;
            EXPECT_EQ(clear, ring && std::hypot(dx, dy) > 1.5) << i;
            if (!ring && dx == -1 && dy == -1) continue;  // the fan point, the inner corner
            EXPECT_GE(dx, -1e-5) << i;
            EXPECT_GE(dy, -1e-5) << i;
            EXPECT_NEAR(std::hypot(dx, dy), clear ? 2 : 1, 1e-5) << i;
        }
    };
    check(3 * 4, false);
    check(batch.count - arc, true);
}

// A butt or square end stops the body one cap vector short of the end point; round keeps it.
TEST(JointFill, ButtEndsPullTheBodyIn) {
    const double capStart[2] = {-1, 0};
    const double capEnd[2] = {0, -1};
    for (const uint8_t cap : {uint8_t{CapButt}, uint8_t{CapSquare}, uint8_t{CapRound}}) {
        JointFixture anchor(JointMiter);
        anchor.frames[0].style = anchor.frames[2].style = cap;
        const VertexBatch batch = anchor.emit(capStart, capEnd);
        const float pulled = cap == CapRound ? 0 : 1;
        // First triangle starts at S+ = S - capStart + k0; fourth triangle ends at E- = E - capEnd - kE.
        EXPECT_EQ(batch.positions[0], pulled) << int(cap);
        EXPECT_EQ(batch.positions[2 * 11 + 1], -10 + pulled) << int(cap);
    }
}

struct MixCase {
    bool crossOnFirst;
    float crossParam;
    PolylineColor expected;
};

class JointFillMixedColour : public ::testing::TestWithParam<MixCase> {};

// Only the inner fade side degenerates: the crossing X takes a colour between the end colour and the
// joint colour, by the square root of where the crossing lies along its half.
TEST_P(JointFillMixedColour, ColourAtTheCrossing) {
    const MixCase& c = GetParam();
    JointFixture anchor(JointMiter);
    EndFrame& joint = anchor.frames[1];
    joint.fadeDegenerate = true;
    joint.crossOnFirst = c.crossOnFirst;
    joint.crossParam = c.crossParam;
    JointFixture::set(joint.coreCross, 3.25, -7.5);
    JointFixture::set(joint.fadeCross, 2.25, -8.5);

    const VertexBatch batch = anchor.emit();
    int found = 0;
    for (int i = 0; i < batch.count; ++i) {
        if (batch.positions[2 * i] != 3.25f || batch.positions[2 * i + 1] != -7.5f) continue;
        ++found;
        EXPECT_EQ(batch.colors[4 * i], c.expected.r) << i;
        EXPECT_EQ(batch.colors[4 * i + 1], c.expected.g) << i;
        EXPECT_EQ(batch.colors[4 * i + 2], c.expected.b) << i;
        EXPECT_EQ(batch.colors[4 * i + 3], c.expected.a) << i;
    }
    // The body is split at X only above crossParam 0.0001; the inner fades use X either way.
    const bool split = c.crossParam > 0.0001f;
    EXPECT_EQ(found, split ? 4 : 2);
    EXPECT_EQ(batch.count, 3 * ((split ? 5 : 4) + 2 + 4 + 4 + 4));

    // The other half's inner side closes towards W, midway between X and that half's inner core end:
    // E- = (9, -10) when the crossing is on the first half, S- = (0, -1) otherwise. W is the transparent
    // third vertex of the last two inner-fade triangles.
    const float wx = c.crossOnFirst ? 6.125f : 1.625f;
    const float wy = c.crossOnFirst ? -8.75f : -4.25f;
    for (const int triangle : {split ? 9 : 8, split ? 10 : 9}) {
        const int w = 3 * triangle + 2;
        EXPECT_EQ(batch.positions[2 * w], wx) << triangle;
        EXPECT_EQ(batch.positions[2 * w + 1], wy) << triangle;
        EXPECT_EQ(batch.colors[4 * w + 3], 0.0f) << triangle;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, JointFillMixedColour,
    ::testing::Values(MixCase{true, 0, Red}, MixCase{false, 0, Blue}, MixCase{true, 0.25f, {0.5f, 0.5f, 0, 1}}, MixCase{false, 0.25f, {0, 0.5f, 0.5f, 1}},
                      MixCase{true, 1, Green}, MixCase{false, 1, Green}, MixCase{true, 4, Green},
                      MixCase{false, 4, Green},
                      MixCase{true, std::numeric_limits<float>::quiet_NaN(), Green}));

// The inner core side degenerates: the crossing replaces the inner corner, and the crossed half keeps
// only its outer core triangle.
TEST(JointFill, CoreDegenerateUsesTheCrossingAsInnerCorner) {
    for (const bool crossOnFirst : {true, false}) {
        JointFixture anchor(JointBevel);
        EndFrame& joint = anchor.frames[1];
        joint.coreDegenerate = true;
        joint.crossOnFirst = crossOnFirst;
        JointFixture::set(joint.coreCross, 3.25, -7.5);
        const VertexBatch batch = anchor.emit();
        EXPECT_EQ(batch.count, 3 * (3 + 1 + 4 + 4 + 2));
        // (S+, A, I), (I, B, E+), then (I, S+, S-) when the crossing is on the first half, else
        // (I, E+, E-): S+ is (0, 1), E+ is (11, -10).
        EXPECT_EQ(batch.positions[2 * 2], 3.25f);
        EXPECT_EQ(batch.positions[2 * 3], 3.25f);
        EXPECT_EQ(batch.positions[2 * 6], 3.25f);
        EXPECT_EQ(batch.positions[2 * 7 + 1], crossOnFirst ? 1.0f : -10.0f);
    }
}

}  // namespace
