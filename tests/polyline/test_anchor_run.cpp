// Anchor runs: where each anchor of a run starts and ends, which caps it asks for, and the values
// at segment middles. Each run is compared, vertex by vertex, with the anchors it must consist of.
#include "polyline/anchor_run.h"

#include "polyline/anchor.h"
#include "polyline/anchor_tessellation.h"
#include "polyline/segment.h"
#include "run_collector.h"
#include "segment_anchor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The expected values show linear interpolation within a segment. Fraction 0.5 of segment 0, from
// (0, 0) width 2 to (10, 4) width 4, gives (5, 2) and width 3. With the single flags, colour and
// width stay at element 0 whatever the segment.
TEST(SegmentPointAt, StartAndMiddleOfASegment) {
    const PolylinePoint points[] = {{0, 0}, {10, 4}, {30, 4}};
    const PolylineColor colors[] = {{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}};
    const double widths[] = {2, 4, 8};
    PolylineRunFlags single;
    single.singleColor = true;
    single.singleWidth = true;

    struct Case {
        const PolylineRunFlags* flags;
        double fraction;
        int32_t segment;
        PolylinePoint point;
        PolylineColor color;
        double width;
    } cases[] = {
        {nullptr, 0, 1, {10, 4}, {0, 0, 1, 1}, 4},
        {nullptr, 0.5, 0, {5, 2}, {0.5f, 0, 0.5f, 1}, 3},
        {nullptr, 0.5, 1, {20, 4}, {0, 0.5f, 0.5f, 1}, 6},
        {&single, 0, 1, {10, 4}, {1, 0, 0, 1}, 2},
        {&single, 0.5, 1, {20, 4}, {1, 0, 0, 1}, 2},
    };
    for (const Case& c : cases) {
        PolylinePoint point;
        PolylineColor color;
        double width;
        segmentPointAt(points, colors, widths, c.flags, c.fraction, c.segment, point, color, width);
        // Exact comparisons work because halves of these small integers and colour values are
        // exact in floating point.
        EXPECT_EQ(point.x, c.point.x);
        EXPECT_EQ(point.y, c.point.y);
        EXPECT_EQ(color.r, c.color.r);
        EXPECT_EQ(color.g, c.color.g);
        EXPECT_EQ(color.b, c.color.b);
        EXPECT_EQ(color.a, c.color.a);
        EXPECT_EQ(width, c.width);
    }
}

TEST(SegmentPointAt, SingleColorAndWidthReadOnlyTheFirstElements) {
    const PolylinePoint points[] = {{0, 0}, {10, 0}, {20, 0}};
    const PolylineColor color0 = {0.25f, 0.5f, 0.75f, 1};
    const double width0 = 5;
    PolylineRunFlags single;
    single.singleColor = true;
    single.singleWidth = true;
    PolylinePoint point;
    PolylineColor color;
    double width;
    // One-element arrays: any read past element 0 shows up under AddressSanitizer.
    segmentPointAt(points, &color0, &width0, &single, 0.5, 1, point, color, width);
    // Fraction 0.5 of segment 1, from (10, 0) to (20, 0), lands at x = 15.
    EXPECT_EQ(point.x, 15);
    EXPECT_EQ(color.b, 0.75f);
    EXPECT_EQ(width, 5);
}

// What one anchor of a run must receive.
struct ExpectedAnchor {
    PolylinePoint points[3];
    PolylineColor colors[3];
    double widths[3];
    bool capAtStart;
    bool capAtEnd;
};

// One Anchor is reused for every entry and only its batch is returned. The reference is therefore
// whatever that batch holds after the anchors are tessellated in order, each with its own cap
// choice.
VertexBatch referenceRun(const std::vector<ExpectedAnchor>& anchors, const PolylineOptions* options) {
    Anchor anchor;
    for (const ExpectedAnchor& expected : anchors) {
        for (int k = 0; k < 3; ++k) {
            anchor.points[k] = expected.points[k];
            anchor.colors[k] = expected.colors[k];
            anchor.widths[k] = expected.widths[k];
        }
        tessellateAnchor(anchor, options, expected.capAtStart, expected.capAtEnd);
    }
    return anchor.batch;
}

// Midpoint. The colour overload below halves each channel, so red and green give (0.5, 0.5, 0, 1).
PolylinePoint middle(PolylinePoint a, PolylinePoint b) { return {0.5 * (a.x + b.x), 0.5 * (a.y + b.y)}; }

PolylineColor middle(PolylineColor a, PolylineColor b) {
    return {0.5f * a.r + 0.5f * b.r, 0.5f * a.g + 0.5f * b.g, 0.5f * a.b + 0.5f * b.b, 0.5f * a.a + 0.5f * b.a};
}

// A zigzag of sharp right-angle turns with a distinct colour and width at every point.
const PolylinePoint zigzag[] = {{10, 10}, {60, 10}, {60, 60}, {110, 60}, {110, 110}};
const PolylineColor zigzagColors[] = {
    {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}, {1, 1, 0, 1}, {0, 1, 1, 0.25f}};
const double zigzagWidths[] = {2, 4, 6, 8, 10};

// With no run flags, three points form a single anchor capped at both ends.
TEST(AnchorRun, ThreePointsMakeOneAnchorWithBothCaps) {
    PolylineOptions options;
    options.joint = JointRound;
    options.cap = CapRound;
    const VertexBatch run = collectGeometry(options, [](const PolylineOptions* o) {
        drawAnchorRun(zigzag, zigzagColors, zigzagWidths, 3, o, nullptr);
    });
    const VertexBatch expected = referenceRun(
        {{{zigzag[0], zigzag[1], zigzag[2]},
          {zigzagColors[0], zigzagColors[1], zigzagColors[2]},
          {zigzagWidths[0], zigzagWidths[1], zigzagWidths[2]},
          true,
          true}},
        &options);
    ASSERT_GT(run.count, 0);
    expectSameBatch(run, expected);
}

TEST(AnchorRun, AnchorsMeetAtSegmentMiddles) {
    const PolylinePoint* p = zigzag;
    const PolylineColor* c = zigzagColors;
    const double* w = zigzagWidths;
    // Only points 0 to 3 are drawn (count 4). For example m12 = (60, 35), c12 = (0, 0.5, 0.5,
    // 0.75) and w12 = 5.
    const PolylinePoint m01 = middle(p[0], p[1]), m12 = middle(p[1], p[2]), m23 = middle(p[2], p[3]);
    const PolylineColor c01 = middle(c[0], c[1]), c12 = middle(c[1], c[2]), c23 = middle(c[2], c[3]);
    const double w01 = 0.5 * (w[0] + w[1]), w12 = 0.5 * (w[1] + w[2]), w23 = 0.5 * (w[2] + w[3]);

    struct Case {
        const char* name;
        PolylineRunFlags flags;
        std::vector<ExpectedAnchor> anchors;
    };
    PolylineRunFlags endAtMiddle;
    endAtMiddle.endAtMiddle = true;
    PolylineRunFlags startAtMiddle;
    startAtMiddle.startAtMiddle = true;
    PolylineRunFlags bothMiddlesNoCaps;
    bothMiddlesNoCaps.startAtMiddle = bothMiddlesNoCaps.endAtMiddle = true;
    bothMiddlesNoCaps.noFirstCap = bothMiddlesNoCaps.noLastCap = true;
    // Each case splits the run at m12. endAtMiddle stops the last anchor at m23 instead of p[3];
    // startAtMiddle begins the first at m01 instead of p[0]. The first anchor takes the start cap
    // and the last the end cap, unless noFirstCap or noLastCap removes them.
    const Case cases[] = {
        // The middle flags never suppress a cap by themselves.
        {"end at middle",
         endAtMiddle,
         {{{p[0], p[1], m12}, {c[0], c[1], c12}, {w[0], w[1], w12}, true, false},
          {{m12, p[2], m23}, {c12, c[2], c23}, {w12, w[2], w23}, false, true}}},
        {"start at middle",
         startAtMiddle,
         {{{m01, p[1], m12}, {c01, c[1], c12}, {w01, w[1], w12}, true, false},
          {{m12, p[2], p[3]}, {c12, c[2], c[3]}, {w12, w[2], w[3]}, false, true}}},
        {"both middles, no caps",
         bothMiddlesNoCaps,
         {{{m01, p[1], m12}, {c01, c[1], c12}, {w01, w[1], w12}, false, false},
          {{m12, p[2], m23}, {c12, c[2], c23}, {w12, w[2], w23}, false, false}}},
    };
    PolylineOptions options;
    options.joint = JointMiter;
    options.cap = CapSquare;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Each case is drawn fresh through the collecting hook and compared with its own reference
        // run under the case's trace name.
        const VertexBatch run = collectGeometry(options, [&](const PolylineOptions* o) {
            drawAnchorRun(zigzag, zigzagColors, zigzagWidths, 4, o, &testCase.flags);
        });
        expectSameBatch(run, referenceRun(testCase.anchors, &options));
    }
}

// The colour and width arrays hold one element each, so every anchor, including the middles it
// interpolates, must take exactly that colour and width 7.
TEST(AnchorRun, SingleColorAndWidthReachEveryAnchor) {
    PolylineRunFlags flags;
    flags.singleColor = true;
    flags.singleWidth = true;
    flags.endAtMiddle = true;
    const PolylineColor color = zigzagColors[2];
    const double width = 7;
    PolylineOptions options;
    options.cap = CapRound;
    const VertexBatch run = collectGeometry(options, [&](const PolylineOptions* o) {
        drawAnchorRun(zigzag, &color, &width, 4, o, &flags);
    });
    const PolylinePoint* p = zigzag;
    const VertexBatch expected = referenceRun(
        {{{p[0], p[1], middle(p[1], p[2])}, {color, color, color}, {7, 7, 7}, true, false},
         {{middle(p[1], p[2]), p[2], middle(p[2], p[3])}, {color, color, color}, {7, 7, 7}, false, true}},
        &options);
    expectSameBatch(run, expected);
}

// Below width 1 each anchor scales the alpha of its own colours; the colour carried to the next
// anchor must stay the unscaled one, or a shared middle would be scaled twice.
TEST(AnchorRun, ThinWidthsScaleAlphaOncePerAnchor) {
    const double widths[] = {0.5, 0.5, 0.5, 0.5};
    const PolylineColor colors[] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    PolylineOptions options;
    // Passing null flags makes the run end at p[3] with both caps, as in the expected anchors
    // below.
    const VertexBatch run = collectGeometry(options, [&](const PolylineOptions* o) {
        drawAnchorRun(zigzag, colors, widths, 4, o, nullptr);
    });
    const PolylinePoint m12 = middle(zigzag[1], zigzag[2]);
    const PolylineColor white = colors[0];
    const VertexBatch expected = referenceRun(
        {{{zigzag[0], zigzag[1], m12}, {white, white, white}, {0.5, 0.5, 0.5}, true, false},
         {{m12, zigzag[2], zigzag[3]}, {white, white, white}, {0.5, 0.5, 0.5}, false, true}},
        &options);
    expectSameBatch(run, expected);
    float maxAlpha = 0;
    for (int32_t i = 0; i < run.count; ++i) maxAlpha = std::max(maxAlpha, run.colors[4 * i + 3]);
    // Starting from opaque white at width 0.5, the highest alpha anywhere in the run is 0.5.
    EXPECT_EQ(maxAlpha, 0.5f);
}

// With only two points the middle flags are ignored and the run is drawn as a single segment.
// noFirstCap still removes the start cap, so the reference passes false for the start and true for
// the end.
TEST(AnchorRun, TwoPointsDrawTheWholeSegmentWhateverTheMiddleFlags) {
    PolylineRunFlags flags;
    flags.startAtMiddle = true;
    flags.endAtMiddle = true;
    flags.noFirstCap = true;
    PolylineOptions options;
    options.cap = CapRound;
    const VertexBatch run = collectGeometry(options, [&](const PolylineOptions* o) {
        drawAnchorRun(zigzag, zigzagColors, zigzagWidths, 2, o, &flags);
    });
    Anchor segment =
        segmentAnchor(zigzag[0], zigzag[1], zigzagColors[0], zigzagColors[1], zigzagWidths[0], zigzagWidths[1]);
    tessellateSegment(segment, &options, false, true, KeepCapStyle);
    expectSameBatch(run, segment.batch);
}

TEST(AnchorRun, FewerThanTwoPointsGiveNothing) {
    PolylineOptions options;
    // Counts of 1, 0 and negative must yield no vertices. The arrays are null, so the run must
    // return before reading any of them.
    for (int32_t count : {1, 0, -3}) {
        const VertexBatch run = collectGeometry(options, [&](const PolylineOptions* o) {
            drawAnchorRun(nullptr, nullptr, nullptr, count, o, nullptr);
        });
        EXPECT_EQ(run.count, 0);
    }
}

}  // namespace
