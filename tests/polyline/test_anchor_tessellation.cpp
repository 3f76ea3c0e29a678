#include "polyline/anchor_tessellation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gl_fixture.h"
#include "polyline/segment.h"
#include "polyline/vertex_batch.h"
#include "run_collector.h"

namespace {

const PolylineColor White{1, 1, 1, 0.8f};

Anchor makeAnchor(PolylinePoint s, PolylinePoint j, PolylinePoint e, double w0, double w1, double w2) {
    Anchor anchor;
    anchor.points[0] = s;
    anchor.points[1] = j;
    anchor.points[2] = e;
    for (PolylineColor& c : anchor.colors) c = White;
    anchor.widths[0] = w0;
    anchor.widths[1] = w1;
    anchor.widths[2] = w2;
    return anchor;
}

Anchor makeAnchor(PolylinePoint s, PolylinePoint j, PolylinePoint e, double width) {
    return makeAnchor(s, j, e, width, width, width);
}

// A right angle: with equal widths no inner edge can run past the other half's end line.
Anchor rightAngle(double width) { return makeAnchor({0, 0}, {40, 0}, {40, 40}, width); }

PolylineOptions jointOptions(uint8_t joint) {
    PolylineOptions options;
    options.joint = joint;
    return options;
}

bool sameVector(const double a[2], const double b[2]) { return a[0] == b[0] && a[1] == b[1]; }

struct ThinCase {
    double width;
    bool feather;
    double featherFactor;
    uint8_t joint;
    bool thin;
};

class AnchorThinThreshold : public ::testing::TestWithParam<ThinCase> {};

// Thin: two plain segments without caps (2 x 18 vertices), no cap at the joint even for round
// joints. Otherwise the miter joint fill: 18 triangles.
TEST_P(AnchorThinThreshold, ThinAnchorsAreTwoPlainSegments) {
    const ThinCase& c = GetParam();
    Anchor anchor = rightAngle(c.width);
    PolylineOptions options = jointOptions(c.joint);
    options.feather = c.feather;
    options.featherFactor = c.featherFactor;
    tessellateAnchor(anchor, &options, false, false);
    if (c.thin) {
        EXPECT_EQ(anchor.batch.count, 36);
        EXPECT_EQ(anchor.frames[1].coreHalfWidth, 0.0f);
    } else {
        EXPECT_EQ(anchor.batch.count, 54);
        EXPECT_GT(anchor.frames[1].coreHalfWidth, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Widths, AnchorThinThreshold,
    ::testing::Values(ThinCase{1.59, false, 0, JointMiter, true}, ThinCase{1.6, false, 0, JointMiter, false},
                      ThinCase{1.59, false, 0, JointRound, true}, ThinCase{1, false, 3, JointMiter, true},
                      ThinCase{1, true, 0.7, JointMiter, false}, ThinCase{0.55, true, 1, JointMiter, true},
                      ThinCase{0.6, true, 1, JointMiter, false},
                      ThinCase{std::numeric_limits<double>::quiet_NaN(), false, 0, JointMiter, false}));

TEST(AnchorTessellation, NullOptionsAreMiterButtUnfeathered) {
    Anchor withNull = rightAngle(1.6);
    tessellateAnchor(withNull, nullptr, true, true);
    Anchor withZero = rightAngle(1.6);
    const PolylineOptions zero;
    tessellateAnchor(withZero, &zero, true, true);
    expectSameBatch(withNull.batch, withZero.batch);
    EXPECT_EQ(withNull.frames[1].style, JointMiter);
    EXPECT_EQ(withNull.frames[0].style, CapButt);
}

struct StyleCount {
    uint8_t joint;
    int vertices;  // 0: a round corner, count depends on the arc
};

class AnchorJointStyles : public ::testing::TestWithParam<StyleCount> {};

TEST_P(AnchorJointStyles, PlainRightAngle) {
    Anchor anchor = rightAngle(10);
    const PolylineOptions options = jointOptions(GetParam().joint);
    tessellateAnchor(anchor, &options, false, false);
    EXPECT_EQ(anchor.frames[1].style, GetParam().joint);
    EXPECT_FALSE(anchor.frames[1].coreDegenerate);
    EXPECT_FALSE(anchor.frames[1].fadeDegenerate);
    if (GetParam().vertices > 0) {
        EXPECT_EQ(anchor.batch.count, GetParam().vertices);
    } else {
        EXPECT_GT(anchor.batch.count, 36);
        EXPECT_EQ(anchor.batch.count % 3, 0);
    }
    // The miter point of a right angle at t = 4.5: the outer core edges meet at (44.5, -4.5).
    EXPECT_NEAR(anchor.frames[1].coreMiter[0], 4.5, 1e-12);
    EXPECT_NEAR(anchor.frames[1].coreMiter[1], -4.5, 1e-12);
    EXPECT_NEAR(anchor.frames[1].fadeMiter[0], 1.08, 1e-12);
    EXPECT_NEAR(anchor.frames[1].fadeMiter[1], -1.08, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Styles, AnchorJointStyles,
                         ::testing::Values(StyleCount{JointMiter, 54}, StyleCount{JointBevel, 45},
                                           StyleCount{JointRound, 0}));

// Offsets point to the outer side of the turn, in every frame.
TEST(AnchorTessellation, OffsetsPointToTheOuterSide) {
    for (const double turn : {1.0, -1.0}) {
        Anchor anchor = makeAnchor({0, 0}, {40, 0}, {40, 40 * turn}, 10);
        tessellateAnchor(anchor, nullptr, false, false);
        const EndFrame* f = anchor.frames;
        EXPECT_EQ(f[0].coreOffset[1], -4.5 * turn);
        EXPECT_EQ(f[0].fadeOffset[1], -1.08 * turn);
        EXPECT_EQ(f[1].inCoreOffset[1], -4.5 * turn);
        EXPECT_EQ(f[1].coreOffset[0], 4.5);
        EXPECT_EQ(f[1].fadeOffset[0], 1.08);
        EXPECT_EQ(f[2].coreOffset[0], 4.5);
        EXPECT_EQ(f[2].fadeOffset[0], 1.08);
    }
}

struct StraightCase {
    PolylinePoint end;
    uint8_t joint;
    uint8_t style;
    bool straight;
};

class AnchorStraightJoint : public ::testing::TestWithParam<StraightCase> {};

// Arms within about 0.81 degrees of a straight line meet without a corner, whatever style was asked.
TEST_P(AnchorStraightJoint, StyleAndMiter) {
    const StraightCase& c = GetParam();
    Anchor anchor = makeAnchor({0, 0}, {50, 0}, c.end, 6);
    const PolylineOptions options = jointOptions(c.joint);
    tessellateAnchor(anchor, &options, false, false);
    const EndFrame& joint = anchor.frames[1];
    EXPECT_EQ(joint.style, c.style);
    EXPECT_EQ(sameVector(joint.coreMiter, joint.coreOffset), c.straight);
    EXPECT_EQ(sameVector(joint.fadeMiter, joint.fadeOffset), c.straight);
    if (c.straight) {
        // Both halves on the same side: the incoming offsets match the outgoing ones in sign.
        EXPECT_EQ(joint.inCoreOffset[1] > 0, joint.coreOffset[1] > 0);
        EXPECT_EQ(anchor.frames[0].fadeOffset[1] > 0, joint.fadeOffset[1] > 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, AnchorStraightJoint,
                         ::testing::Values(StraightCase{{100, 0}, JointRound, JointMiter, true},
                                           StraightCase{{100, 0}, JointBevel, JointMiter, true},
                                           StraightCase{{100, 0.5}, JointRound, JointMiter, true},
                                           StraightCase{{100, -0.5}, JointBevel, JointMiter, true},
                                           StraightCase{{100, 2}, JointRound, JointRound, false},
                                           StraightCase{{100, -2}, JointBevel, JointBevel, false}));

struct BevelCase {
    double x;  // cosine of the outgoing direction; c = -x
    uint8_t joint;
    uint8_t style;
};

class AnchorMiterToBevel : public ::testing::TestWithParam<BevelCase> {};

// Arms at about 11.65 degrees or less: a miter would reach far out, so it becomes a bevel.
TEST_P(AnchorMiterToBevel, SwitchAtCosine) {
    const BevelCase& c = GetParam();
    // Outgoing direction (x, y) of length exactly 1, scaled by 64 so that c comes out exactly -x.
    double y = std::sqrt(1 - c.x * c.x);
    while (std::sqrt(c.x * c.x + y * y) > 1) y = std::nextafter(y, 0.0);
    while (std::sqrt(c.x * c.x + y * y) < 1) y = std::nextafter(y, 1.0);
    ASSERT_EQ(std::sqrt(c.x * c.x + y * y), 1.0);
    Anchor anchor = makeAnchor({-64, 0}, {0, 0}, {64 * c.x, 64 * y}, 3);
    const PolylineOptions options = jointOptions(c.joint);
    tessellateAnchor(anchor, &options, false, false);
    EXPECT_EQ(anchor.frames[1].style, c.style);
}

INSTANTIATE_TEST_SUITE_P(Cosines, AnchorMiterToBevel,
                         ::testing::Values(BevelCase{-0.979386, JointMiter, JointBevel},
                                           BevelCase{-0.979385, JointMiter, JointMiter},
                                           BevelCase{-0.99, JointMiter, JointBevel},
                                           BevelCase{-0.979386, JointRound, JointRound},
                                           BevelCase{-0.5, JointBevel, JointBevel}));

// A line that runs exactly back on itself is drawn as one of its halves alone, as a plain segment
// whose caps are not feathered.
TEST(AnchorTessellation, FullReversalDrawsOneHalf) {
    PolylineOptions options;
    options.feather = true;
    options.featherFactor = 2;
    PolylineOptions segmentOptions = options;
    segmentOptions.noCapFeather = true;

    // E inside S-J: S-J alone, with a cap at S.
    Anchor inside = makeAnchor({0, 0}, {10, 0}, {5, 0}, 3);
    tessellateAnchor(inside, &options, false, false);
    Anchor expectedInside = makeAnchor({0, 0}, {10, 0}, {5, 0}, 3);
    tessellateSegment(expectedInside, &segmentOptions, true, false, CapButt);
    expectSameBatch(inside.batch, expectedInside.batch);

    // E beyond S: J-E alone, with a cap at J.
    Anchor beyond = makeAnchor({0, 0}, {10, 0}, {-5, 0}, 3);
    tessellateAnchor(beyond, &options, false, false);
    Anchor expectedBeyond = makeAnchor({10, 0}, {-5, 0}, {-5, 0}, 3);
    tessellateSegment(expectedBeyond, &segmentOptions, true, false, CapButt);
    expectSameBatch(beyond.batch, expectedBeyond.batch);
}

TEST(AnchorTessellation, FullReversalWithRoundJointCapsTheTurnRound) {
    const PolylineOptions options = jointOptions(JointRound);
    Anchor anchor = makeAnchor({0, 0}, {10, 0}, {-5, 0}, 3);
    tessellateAnchor(anchor, &options, false, true);
    Anchor expected = makeAnchor({10, 0}, {-5, 0}, {-5, 0}, 3);
    PolylineOptions segmentOptions = options;
    segmentOptions.noCapFeather = true;
    segmentOptions.cap = CapRound;
    tessellateSegment(expected, &segmentOptions, true, true, CapButt);
    expectSameBatch(anchor.batch, expected.batch);
}

// Widths below 1 fade by alpha, in the anchor's own colours, once per call.
TEST(AnchorTessellation, AlphaScaledForWidthsBelowOne) {
    Anchor anchor = makeAnchor({0, 0}, {40, 0}, {40, 40}, 0.5, 3, 3);
    tessellateAnchor(anchor, nullptr, false, false);
    EXPECT_EQ(anchor.colors[0].a, static_cast<float>(0.8f * 0.5));
    EXPECT_EQ(anchor.colors[1].a, 0.8f);
    EXPECT_EQ(anchor.colors[2].a, 0.8f);

    Anchor full = rightAngle(3);
    tessellateAnchor(full, nullptr, false, false);
    for (const PolylineColor& c : full.colors) EXPECT_EQ(c.a, 0.8f);
}

struct CapCase {
    uint8_t cap;
    bool feather;
    bool noCapFeather;
    double startX;     // points[0].x afterwards
    double capLength;  // |capStart|
    double nudge;      // length of the start frame's nudge
};

class AnchorCapVectors : public ::testing::TestWithParam<CapCase> {};

TEST_P(AnchorCapVectors, CapVectorsAndSquareMoves) {
    const CapCase& c = GetParam();
    Anchor anchor = rightAngle(4);  // t 1.44, R 1.08
    PolylineOptions options;
    options.cap = c.cap;
    options.feather = c.feather;
    options.featherFactor = 2;
    options.noCapFeather = c.noCapFeather;
    tessellateAnchor(anchor, &options, true, true);
    EXPECT_DOUBLE_EQ(anchor.points[0].x, c.startX);
    EXPECT_EQ(anchor.capStart[0], -c.capLength);
    EXPECT_EQ(anchor.capStart[1], 0);
    EXPECT_EQ(anchor.capEnd[1], c.capLength);
    EXPECT_DOUBLE_EQ(anchor.frames[0].nudge[0], c.nudge);
    EXPECT_DOUBLE_EQ(anchor.frames[2].nudge[1], c.nudge);
    EXPECT_DOUBLE_EQ(anchor.points[2].y, 40 - c.startX);
}

INSTANTIATE_TEST_SUITE_P(Styles, AnchorCapVectors,
                         ::testing::Values(CapCase{CapButt, false, false, 0, 1, 1},
                                           CapCase{CapButt, true, false, 0, 2, 1},
                                           CapCase{CapButt, true, true, 0, 1, 1},
                                           CapCase{CapSquare, false, false, -2.52, 1, 1},
                                           CapCase{CapRound, false, false, 0, 1, 0.01}));

TEST(AnchorTessellation, NoCapsLeaveZeroCapVectorsAndEndNudge) {
    Anchor anchor = rightAngle(4);
    tessellateAnchor(anchor, nullptr, false, false);
    const double zero[2] = {0, 0};
    EXPECT_TRUE(sameVector(anchor.capStart, zero));
    EXPECT_TRUE(sameVector(anchor.capEnd, zero));
    EXPECT_TRUE(sameVector(anchor.frames[2].nudge, zero));
}

// A hairpin whose second half is short for the line's width: the incoming inner edges run past the
// outgoing half's end line.
TEST(AnchorTessellation, ShortOutgoingHalfAtSharpJointDegenerates) {
    Anchor anchor = makeAnchor({0, 0}, {100, 0}, {88, 5}, 20);
    tessellateAnchor(anchor, nullptr, false, false);
    const EndFrame& joint = anchor.frames[1];
    EXPECT_TRUE(joint.coreDegenerate);
    EXPECT_TRUE(joint.crossOnFirst);
    // The crossing lies on the incoming inner core edge (t = 9.5 off the centre line, on the inner
    // side, +y) and on the outgoing end line through E, across the direction (-12/13, 5/13).
    EXPECT_NEAR(joint.coreCross[0], 89.875, 1e-9);
    EXPECT_NEAR(joint.coreCross[1], 9.5, 1e-9);
    EXPECT_EQ(joint.crossParam, 0.89875f);  // along the incoming inner core edge, 0 at S
    // The inner fade edge (R = 1.08 further in) is overrun too.
    EXPECT_TRUE(joint.fadeDegenerate);
    EXPECT_NEAR(joint.fadeCross[1], 10.58, 1e-9);
}

// Only the inner fade side degenerates: the incoming inner fade edge (y = t + R = 5.58) crosses the
// outgoing half's full-width end line, its inner core edge (y = t = 4.5) passes the core-width end
// line outside it. The core crossing and its parameter are still taken from that core line, and the
// cap at E, whose line reaches only to the inner core corner, does not overlap the incoming half.
TEST(AnchorTessellation, InnerFadeSideDegeneratesAlone) {
    const double cos30 = std::sqrt(3.0) / 2;
    Anchor anchor = makeAnchor({0, 0}, {40, 0}, {40 - 20 * cos30, 10}, 10);
    tessellateAnchor(anchor, nullptr, true, true);
    const EndFrame& joint = anchor.frames[1];
    EXPECT_FALSE(joint.coreDegenerate);
    ASSERT_TRUE(joint.fadeDegenerate);
    EXPECT_TRUE(joint.crossOnFirst);
    EXPECT_FALSE(joint.capCut);
    // Butt caps pull both working ends in by one pixel: S' = (1, 0), E' at 19 pixels from J, whose
    // end line runs across the outgoing direction (-cos 30, sin 30), through E' = (40 - 19 cos 30, 9.5).
    const double endLineX = 40 - 19 * cos30;
    const double coreX = endLineX - 0.5 * (9.5 - 4.5) / cos30;
    const double fadeX = endLineX - 0.5 * (9.5 - 5.58) / cos30;
    EXPECT_NEAR(joint.coreCross[0], coreX, 1e-9);
    EXPECT_NEAR(joint.coreCross[1], 4.5, 1e-9);
    EXPECT_NEAR(joint.fadeCross[0], fadeX, 1e-9);
    EXPECT_NEAR(joint.fadeCross[1], 5.58, 1e-9);
    EXPECT_NEAR(joint.crossParam, (coreX - 1) / 39, 1e-7);  // along S'-kA to J-kB
}

TEST(AnchorTessellation, ShortIncomingHalfAtSharpJointDegenerates) {
    Anchor anchor = makeAnchor({88, 5}, {100, 0}, {0, 0}, 20);
    tessellateAnchor(anchor, nullptr, false, false);
    const EndFrame& joint = anchor.frames[1];
    EXPECT_TRUE(joint.coreDegenerate);
    EXPECT_FALSE(joint.crossOnFirst);
    EXPECT_NEAR(joint.coreCross[0], 89.875, 1e-9);
    EXPECT_NEAR(joint.coreCross[1], 9.5, 1e-9);
}

// The same record serves every anchor of a run: a second call appends its triangles, and its frames
// do not depend on the first call.
TEST(AnchorTessellation, SecondCallOnTheSameAnchorStartsAfresh) {
    Anchor reused = makeAnchor({0, 0}, {100, 0}, {88, 5}, 20);
    tessellateAnchor(reused, nullptr, true, true);
    const int32_t first = reused.batch.count;
    reused.points[0] = {0, 0};
    reused.points[1] = {40, 0};
    reused.points[2] = {40, 40};
    for (double& w : reused.widths) w = 10;
    tessellateAnchor(reused, nullptr, false, false);

    Anchor fresh = rightAngle(10);
    tessellateAnchor(fresh, nullptr, false, false);
    ASSERT_EQ(reused.batch.count, first + fresh.batch.count);
    for (int i = 0; i < 3; ++i) {
        const EndFrame& a = reused.frames[i];
        const EndFrame& b = fresh.frames[i];
        EXPECT_TRUE(sameVector(a.coreOffset, b.coreOffset)) << i;
        EXPECT_TRUE(sameVector(a.nudge, b.nudge)) << i;
        EXPECT_TRUE(sameVector(a.coreCross, b.coreCross)) << i;
        EXPECT_EQ(a.coreDegenerate, b.coreDegenerate) << i;
        EXPECT_EQ(a.fadeDegenerate, b.fadeDegenerate) << i;
    }
    for (int i = 0; i < 2 * fresh.batch.count; ++i) {
        ASSERT_EQ(reused.batch.positions[2 * first + i], fresh.batch.positions[i]) << i;
    }
}

// Degenerate input gives degenerate geometry, never a crash or undefined behaviour (run under the
// sanitizers), whatever the styles.
TEST(AnchorTessellation, DegenerateInputStaysDefined) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Input {
        PolylinePoint s, j, e;
        double width;
    };
    const Input inputs[] = {
        {{5, 5}, {5, 5}, {5, 5}, 10},       {{0, 0}, {5, 5}, {5, 5}, 10},   {{0, 0}, {0, 0}, {5, 5}, 10},
        {{nan, 0}, {5, 5}, {9, 0}, 10},     {{0, 0}, {5, nan}, {9, 0}, 10}, {{0, 0}, {5, 5}, {9, 0}, nan},
        {{0, 0}, {5, 5}, {9, 0}, inf},      {{0, 0}, {5, 5}, {9, 0}, -3},   {{0, 0}, {inf, 5}, {9, 0}, 10},
        {{0, 0}, {1e300, 1e-300}, {-1e300, 0}, 1e10},
    };
    for (const Input& input : inputs) {
        for (uint8_t joint = 0; joint < 4; ++joint) {
            for (uint8_t cap = 0; cap < 4; ++cap) {
                Anchor anchor = makeAnchor(input.s, input.j, input.e, input.width);
                PolylineOptions options;
                options.joint = joint;
                options.cap = cap;
                tessellateAnchor(anchor, &options, true, true);
                EXPECT_EQ(anchor.batch.count % 3, 0);
                EXPECT_EQ(anchor.batch.positions.size(), 2u * anchor.batch.count);
            }
        }
    }
}

struct PixelCase {
    double turnDegrees;
    double outLength;
    double width;
    uint8_t joint;
    uint8_t cap;
};

void PrintTo(const PixelCase& c, std::ostream* os) {
    *os << "turn " << c.turnDegrees << " outgoing " << c.outLength << " width " << c.width << " joint "
        << int(c.joint) << " cap " << int(c.cap);
}

class AnchorPixels : public GlFixture, public ::testing::WithParamInterface<PixelCase> {};

// Drawn in translucent white (alpha 0.5 over transparent black gives red 128), every pixel is
// covered once at most: red above 128 means two pieces overlap. Sharp joints whose half segment is
// short for the width (the inner side degenerates, and caps there are cut) must stay free of
// overlaps, and the core must have no gap at the joint.
TEST_P(AnchorPixels, SingleCoverageWithoutGaps) {
    const PixelCase& c = GetParam();
    const double turn = c.turnDegrees * M_PI / 180;
    Anchor anchor = makeAnchor({12, 24}, {52, 24},
                               {52 + c.outLength * std::cos(turn), 24 + c.outLength * std::sin(turn)}, c.width);
    for (PolylineColor& color : anchor.colors) color = {1, 1, 1, 0.5f};
    PolylineOptions options;
    options.joint = c.joint;
    options.cap = c.cap;
    beginPolylines();
    tessellateAnchor(anchor, &options, true, true);
    drawBatch(anchor.batch);
    endPolylines();

    const std::vector<Rgba> image = pixels();
    int overlapping = 0;
    for (const Rgba& p : image) overlapping += p.r > 132;  // fringe pieces overlap by a nudge, faintly
    EXPECT_EQ(overlapping, 0);

    // Core pixels near the joint, on both halves' outer sides and in the corner fill. (At a hairpin
    // the joint point lies on the stroke's edge, so only the halves are sampled there.)
    const EndFrame& joint = anchor.frames[1];
    const double* in = joint.inCoreOffset;
    const double* out = joint.coreOffset;
    const double* outDirection = anchor.frames[2].nudge;
    const double outScale = 3 / std::hypot(outDirection[0], outDirection[1]);
    const auto covered = [&](double x, double y) { return pixel(int(x), int(y)).r >= 127; };
    EXPECT_TRUE(covered(52 - 3 + 0.7 * in[0], 24 + 0.7 * in[1]));
    EXPECT_TRUE(covered(52 + outScale * outDirection[0] + 0.7 * out[0], 24 + outScale * outDirection[1] + 0.7 * out[1]));
    if (c.turnDegrees < 170) {
        EXPECT_TRUE(covered(52, 24));
        EXPECT_TRUE(covered(52 + 0.4 * (in[0] + out[0]), 24 + 0.4 * (in[1] + out[1])));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Joints, AnchorPixels,
    ::testing::Values(PixelCase{90, 30, 10, JointMiter, CapButt}, PixelCase{90, 30, 10, JointBevel, CapSquare},
                      PixelCase{90, 30, 10, JointRound, CapRound}, PixelCase{150, 30, 10, JointMiter, CapButt},
                      PixelCase{150, 8, 20, JointRound, CapRound}, PixelCase{150, 6, 20, JointRound, CapRound},
                      PixelCase{165, 10, 20, JointMiter, CapButt}, PixelCase{135, 12, 20, JointBevel, CapSquare},
                      PixelCase{178, 40, 20, JointRound, CapRound}, PixelCase{178, 40, 20, JointMiter, CapButt}));

}  // namespace
