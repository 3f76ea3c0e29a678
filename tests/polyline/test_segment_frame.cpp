/*
 * Tests widthTable and computeSegmentFrame through their outputs only. widthTable turns a line
 * width into a core half-width and a fade width. computeSegmentFrame turns two endpoints into a
 * unit direction, perpendicular core and fade offsets and a float length, and it may move both
 * endpoints half a pixel for thin axis-parallel lines. The cases cover the table rows, null output
 * pointers, very short segments, each condition that allows or blocks snapping, and how feathering
 * scales the fade.
 */
#include "polyline/segment_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Not-a-number and infinite widths check that bad widths fall back to a fixed row.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// Expected widthTable outputs for one input width.
struct WidthCase {
    double width;
    double coreHalfWidth;
    double fadeWidth;
};

// Options with feathering on, for checking how the factor and noSideFeather change the fade and
// block snapping.
PolylineOptions feathered(double factor, bool noSideFeather = false) {
    PolylineOptions options;
    options.feather = true;
    options.featherFactor = factor;
    options.noSideFeather = noSideFeather;
    return options;
}

}  // namespace

TEST(WidthTable, RowsAndBounds) {
    const WidthCase cases[] = {
        {0, 0.05, 0.768},     {-0.0, 0.05, 0.768},  {0.5, 0.05, 0.768},  {0.999, 0.05, 0.768},
        {1, 0.05, 0.768},     {1.5, 0.215, 0.924},  {1.999, 0.37967, 1.079688},
        {2, 0.38, 1.08},      {2.5, 0.67, 1.08},    {3, 0.96, 1.08},     {3.5, 1.2, 1.08},
        {4, 1.44, 1.08},      {4.5, 1.67, 1.08},    {5, 1.9, 1.08},      {5.5, 2.2, 1.08},
        {5.999, 2.4994, 1.08}, {6, 2.5, 1.08},      {10, 4.5, 1.08},     {1e10, 0.5 * (1e10 - 6) + 2.5, 1.08},
        {-1, 1, 0},           {-1e-300, 1, 0},      {NaN, 1, 0},         {-Inf, 1, 0},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(c.width);
        // The -7 sentinels show that both outputs are written for every width.
        double t = -7;
        double r = -7;
        widthTable(c.width, t, r);
        EXPECT_DOUBLE_EQ(t, c.coreHalfWidth);
        EXPECT_DOUBLE_EQ(r, c.fadeWidth);
    }
    // +Inf follows the above-6 formula to an infinite core instead of the fallback row that -Inf
    // takes.
    double t = 0;
    double r = 0;
    widthTable(Inf, t, r);
    EXPECT_EQ(t, Inf);
    EXPECT_EQ(r, 1.08);
}

TEST(SegmentFrame, OffsetsDirectionAndLength) {
    PolylinePoint p1{0, 0};
    PolylinePoint p2{3, 4};
    double core[2];
    double fade[2];
    double direction[2];
    double t = 0;
    double r = 0;
    float length = 0;
    // (0,0) to (3,4) has length 5 and direction (0.6, 0.8); width 4 gives t 1.44 and r 1.08.
    // Offsets are the perpendicular (-0.8, 0.6) times t and r, so core is (-1.152, 0.864) and fade
    // is (-0.864, 0.648). Width 4 is too wide to snap, so the points stay put.
    computeSegmentFrame(p1, p2, core, fade, direction, PolylineOptions{}, 4, &r, &t, &length, true);
    EXPECT_DOUBLE_EQ(direction[0], 0.6);
    EXPECT_DOUBLE_EQ(direction[1], 0.8);
    EXPECT_DOUBLE_EQ(core[0], -1.152);
    EXPECT_DOUBLE_EQ(core[1], 0.864);
    EXPECT_DOUBLE_EQ(fade[0], -0.864);
    EXPECT_DOUBLE_EQ(fade[1], 0.648);
    EXPECT_EQ(t, 1.44);
    EXPECT_EQ(r, 1.08);
    EXPECT_EQ(length, 5.0f);
    EXPECT_EQ(p1.x, 0);
    EXPECT_EQ(p2.y, 4);
}

TEST(SegmentFrame, LengthIsRoundedToFloat) {
    PolylinePoint p1{0, 0};
    PolylinePoint p2{1, 1};
    float length = 0;
    // Null pointers are accepted for outputs that are not needed.
    computeSegmentFrame(p1, p2, nullptr, nullptr, nullptr, PolylineOptions{}, 3, nullptr, nullptr, &length, false);
    EXPECT_EQ(length, static_cast<float>(std::sqrt(2.0)));
}

TEST(SegmentFrame, ShortSegmentsAreNotNormalised) {
    // A zero segment and one of length 5e-12 are too short to normalise, so the raw difference
    // serves as the direction and scales the offsets with width 2's t of 0.38 and r of 1.08.
    for (const PolylinePoint p2 : {PolylinePoint{0, 0}, PolylinePoint{4e-12, -3e-12}}) {
        PolylinePoint p1{0, 0};
        PolylinePoint end = p2;
        double core[2];
        double fade[2];
        double direction[2];
        float length = -1;
        computeSegmentFrame(p1, end, core, fade, direction, PolylineOptions{}, 2, nullptr, nullptr, &length, false);
        EXPECT_EQ(direction[0], p2.x);
        EXPECT_EQ(direction[1], p2.y);
        EXPECT_EQ(core[0], -p2.y * 0.38);
        EXPECT_EQ(core[1], p2.x * 0.38);
        EXPECT_EQ(fade[0], -p2.y * 1.08);
        EXPECT_EQ(length, static_cast<float>(std::sqrt(p2.x * p2.x + p2.y * p2.y)));
    }
}

// Inputs to one snapping call and the endpoints and widths expected afterwards.
struct SnapCase {
    const char* name;
    PolylinePoint p1;
    PolylinePoint p2;
    double width;
    PolylineOptions options;
    bool snap;
    PolylinePoint snapped1;
    PolylinePoint snapped2;
    double coreHalfWidth;
    double fadeWidth;
};

class SegmentFrameSnap : public ::testing::TestWithParam<SnapCase> {};

TEST_P(SegmentFrameSnap, MovesThinAxisParallelLinesToPixelCentres) {
    const SnapCase& c = GetParam();
    PolylinePoint p1 = c.p1;
    PolylinePoint p2 = c.p2;
    double t = 0;
    double r = 0;
    double direction[2];
    float length = 0;
    // The endpoints are passed by reference so that snapping can move them.
    computeSegmentFrame(p1, p2, nullptr, nullptr, direction, c.options, c.width, &r, &t, &length, c.snap);
    EXPECT_EQ(p1.x, c.snapped1.x);
    EXPECT_EQ(p1.y, c.snapped1.y);
    EXPECT_EQ(p2.x, c.snapped2.x);
    EXPECT_EQ(p2.y, c.snapped2.y);
    EXPECT_DOUBLE_EQ(t, c.coreHalfWidth);
    EXPECT_DOUBLE_EQ(r, c.fadeWidth);
    // Direction and length come from the points as they were on entry.
    const double dx = c.p2.x - c.p1.x;
    const double dy = c.p2.y - c.p1.y;
    const double l = std::sqrt(dx * dx + dy * dy);
    EXPECT_EQ(length, static_cast<float>(l));
    // Shorter segments keep an unnormalised direction, so only longer ones are checked for a unit
    // vector.
    if (l > 1e-11) {
        EXPECT_EQ(direction[0], dx / l);
        EXPECT_EQ(direction[1], dy / l);
    }
}

// A segment snaps only with snap set, a width above 0 and at most 1, an integer coordinate on the
// shared axis within int32 range, and endpoints that differ by at most about 5e-12 on that axis.
// Feathering must also be off, have factor 1 or use noSideFeather. A snapped segment moves both
// endpoints to that coordinate plus 0.5 and returns t 0.5 and r 0. Factor 2 without snapping
// doubles the fade, so 0.768 becomes 1.536.
INSTANTIATE_TEST_SUITE_P(
    , SegmentFrameSnap,
    ::testing::Values(
        SnapCase{"Vertical", {10, 0}, {10, 20}, 1, {}, true, {10.5, 0}, {10.5, 20}, 0.5, 0},
        SnapCase{"VerticalWithinTolerance", {10, 0}, {10 + 5e-12, 20}, 0.5, {}, true, {10.5, 0}, {10.5, 20}, 0.5, 0},
        SnapCase{"NegativeTruncatesTowardsZero", {-3, 0}, {-3, 5}, 1, {}, true, {-2.5, 0}, {-2.5, 5}, 0.5, 0},
        SnapCase{"Horizontal", {0, 7}, {30, 7}, 1, {}, true, {0, 7.5}, {30, 7.5}, 0.5, 0},
        SnapCase{"SnapOff", {10, 0}, {10, 20}, 1, {}, false, {10, 0}, {10, 20}, 0.05, 0.768},
        SnapCase{"FractionalX", {10.25, 0}, {10.25, 20}, 1, {}, true, {10.25, 0}, {10.25, 20}, 0.05, 0.768},
        SnapCase{"TooWide", {10, 0}, {10, 20}, 1.5, {}, true, {10, 0}, {10, 20}, 0.215, 0.924},
        SnapCase{"ZeroWidth", {10, 0}, {10, 20}, 0, {}, true, {10, 0}, {10, 20}, 0.05, 0.768},
        SnapCase{"NegativeWidth", {10, 0}, {10, 20}, -1, {}, true, {10, 0}, {10, 20}, 1, 0},
        SnapCase{"NotAxisParallel", {10, 0}, {10 + 2e-11, 20}, 1, {}, true, {10, 0}, {10 + 2e-11, 20}, 0.05, 0.768},
        // Both tests would hold; only the vertical one is made.
        SnapCase{"PointSnapsOnlyVertically", {3, 4}, {3, 4}, 1, {}, true, {3.5, 4}, {3.5, 4}, 0.5, 0},
        SnapCase{"OutsideInt32Range", {3e9, 0}, {3e9, 20}, 1, {}, true, {3e9, 0}, {3e9, 20}, 0.05, 0.768},
        SnapCase{"FeatherBlocksSnapping", {10, 0}, {10, 20}, 1, feathered(2), true, {10, 0}, {10, 20}, 0.05, 1.536},
        SnapCase{"FeatherFactorOneStillSnaps", {10, 0}, {10, 20}, 1, feathered(1), true, {10.5, 0}, {10.5, 20}, 0.5,
                 0},
        SnapCase{"NoSideFeatherStillSnaps", {10, 0}, {10, 20}, 1, feathered(2, true), true, {10.5, 0}, {10.5, 20}, 0.5,
                 0}),
    [](const ::testing::TestParamInfo<SnapCase>& info) { return std::string(info.param.name); });

// Width 3 always gives core 0.96. The fade 1.08 is multiplied by the factor only when feather is
// on and noSideFeather is off, so factor 2 gives 2.16 and factor 0 gives 0.
TEST(SegmentFrame, FeatheringWidensOnlyTheFade) {
    struct Case {
        PolylineOptions options;
        double fadeWidth;
    };
    const Case cases[] = {
        {feathered(2), 2.16},
        {feathered(1), 1.08},
        {feathered(2, true), 1.08},
        {feathered(0), 0},
        {[] {
             PolylineOptions o = feathered(2);
             o.feather = false;
             return o;
         }(),
         1.08},
    };
    for (const Case& c : cases) {
        PolylinePoint p1{0, 0};
        PolylinePoint p2{0, 10};
        double t = 0;
        double r = 0;
        double fade[2];
        // The direction is (0, 1), so the fade offset's x is -r.
        computeSegmentFrame(p1, p2, nullptr, fade, nullptr, c.options, 3, &r, &t, nullptr, true);
        EXPECT_EQ(t, 0.96);
        EXPECT_DOUBLE_EQ(r, c.fadeWidth);
        EXPECT_EQ(fade[0], -1 * r);
        EXPECT_EQ(p1.x, 0);  // feathered or not, w = 3 never snaps
    }
    // A factor that is not a number counts as "not 1".
    PolylinePoint p1{0, 0};
    PolylinePoint p2{0, 10};
    double r = 0;
    // With width 1 and x 0 the segment would otherwise snap. A not-a-number factor blocks that and
    // carries through into r.
    computeSegmentFrame(p1, p2, nullptr, nullptr, nullptr, feathered(std::nan("")), 1, &r, nullptr, nullptr, true);
    EXPECT_TRUE(std::isnan(r));
    EXPECT_EQ(p1.x, 0);
}
