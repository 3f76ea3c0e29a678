// The polyline entry: the cap digit, the thin shortcut, the joint classification and the cutting
// into overlapping runs. Each drawing is compared, vertex by vertex, with the run calls it must make;
// two pictures drawn for real check the width of a stroke and where its runs meet.
#include "polyline/polyline.h"

#include "polyline/anchor_run.h"
#include "polyline/gentle_run.h"
#include "gl_fixture.h"
#include "polyline/segment_frame.h"
#include "run_collector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

enum class Kind { Anchor, Gentle };

struct RunCall {
    Kind kind;
    int32_t first;
    int32_t last;
    bool startAtMiddle;
    bool endAtMiddle;
    bool noFirstCap;
    bool noLastCap;
};

// The geometry that the given run calls make, with run flags built on base.
VertexBatch expectedRuns(const std::vector<PolylinePoint>& points, const PolylineColor* colors, const double* widths,
                         const PolylineOptions& options, const PolylineRunFlags& base,
                         const std::vector<RunCall>& runs) {
    return collectGeometry(options, [&](const PolylineOptions* o) {
        for (const RunCall& run : runs) {
            PolylineRunFlags flags = base;
            flags.startAtMiddle = run.startAtMiddle;
            flags.endAtMiddle = run.endAtMiddle;
            flags.noFirstCap = run.noFirstCap;
            flags.noLastCap = run.noLastCap;
            const PolylineColor* c = base.singleColor ? colors : colors + run.first;
            const double* w = base.singleWidth ? widths : widths + run.first;
            const int32_t count = run.last - run.first + 1;
            if (run.kind == Kind::Gentle) {
                drawGentleRun(points.data() + run.first, c, w, count, o, &flags);
            } else {
                drawAnchorRun(points.data() + run.first, c, w, count, o, &flags);
            }
        }
    });
}

std::vector<PolylineColor> rainbow(size_t count) {
    std::vector<PolylineColor> colors;
    for (size_t i = 0; i < count; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(count);
        colors.push_back({f, 1 - f, 0.5f, 1 - 0.5f * f});
    }
    return colors;
}

// Two segments of the given lengths meeting at a turn whose cosine is cosine.
std::vector<PolylinePoint> turn(double cosine, double firstLength, double secondLength) {
    const double sine = std::sqrt(1 - cosine * cosine);
    return {{100, 100}, {100 + firstLength, 100}, {100 + firstLength + secondLength * cosine, 100 + secondLength * sine}};
}

// Joints 1 to 4: sharp, gentle, gentle, sharp.
const std::vector<PolylinePoint> sixPoints = {{0, 0}, {50, 0}, {50, 50}, {50, 100}, {50, 150}, {100, 150}};
// Joints 1 to 3: gentle, sharp, gentle.
const std::vector<PolylinePoint> fivePoints = {{0, 0}, {50, 0}, {100, 0}, {100, 50}, {100, 100}};

struct ClassificationCase {
    const char* name;
    std::vector<PolylinePoint> points;
    double width;
    std::vector<RunCall> runs;
};

TEST(PolylineEntry, SingleWidthPolylinesAreCutIntoRuns) {
    const bool T = true, F = false;
    const ClassificationCase cases[] = {
        {"three collinear points", {{0, 0}, {10, 0}, {20, 0}}, 10, {{Kind::Gentle, 0, 2, F, F, F, F}}},
        {"right angle", {{0, 0}, {50, 0}, {50, 50}}, 10, {{Kind::Anchor, 0, 2, F, F, F, F}}},
        {"straight at exactly the thin threshold", {{0, 0}, {10, 0}, {20, 0}}, 1.6,
         {{Kind::Gentle, 0, 2, F, F, F, F}}},
        {"two points", {{0, 0}, {30, 10}}, 10, {{Kind::Anchor, 0, 1, F, F, F, F}}},
        {"12 degrees at width 6.9", turn(0.978, 100, 100), 6.9, {{Kind::Gentle, 0, 2, F, F, F, F}}},
        {"12 degrees at width 7", turn(0.978, 100, 100), 7, {{Kind::Anchor, 0, 2, F, F, F, F}}},
        {"20 degrees, width 4.99 over segments 4 and 6", turn(0.9397, 4, 6), 4.99, {{Kind::Anchor, 0, 2, F, F, F, F}}},
        {"20 degrees, width 5.01 over segments 4 and 6", turn(0.9397, 4, 6), 5.01,
         {{Kind::Gentle, 0, 2, F, F, F, F}}},
        {"sharp, gentle, gentle, sharp", sixPoints, 10,
         {{Kind::Anchor, 0, 2, F, T, F, T}, {Kind::Gentle, 1, 4, T, T, T, T}, {Kind::Anchor, 3, 5, T, F, T, F}}},
        {"gentle, sharp, gentle", fivePoints, 10,
         {{Kind::Gentle, 0, 2, F, T, F, T}, {Kind::Anchor, 1, 3, T, T, T, T}, {Kind::Gentle, 2, 4, T, F, T, F}}},
    };
    PolylineOptions options;
    options.joint = JointRound;
    options.cap = CapRound;
    PolylineRunFlags base;
    base.singleWidth = true;
    for (const ClassificationCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PolylineColor> colors = rainbow(c.points.size());
        const int32_t count = static_cast<int32_t>(c.points.size());
        const VertexBatch drawn = collectGeometry(options, [&](const PolylineOptions* o) {
            drawPolyline(c.points.data(), colors.data(), count, o, c.width);
        });
        ASSERT_GT(drawn.count, 0);
        expectSameBatch(drawn, expectedRuns(c.points, colors.data(), &c.width, options, base, c.runs));
    }
}

// Below width 1.6 a single-width polyline goes whole to one anchor run, whatever its turns, with
// the caller's run flags as they are.
TEST(PolylineEntry, ThinPolylineIsOneAnchorRun) {
    const std::vector<PolylinePoint> points = {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {30, 10}, {40, 11}};
    const std::vector<PolylineColor> colors = rainbow(points.size());
    const double width = 1.59;
    PolylineRunFlags flags;
    flags.singleWidth = true;
    flags.endAtMiddle = true;
    PolylineOptions options;
    options.cap = CapRound;
    const VertexBatch drawn = collectGeometry(options, [&](const PolylineOptions* o) {
        drawPolylineRuns(points.data(), colors.data(), &width, 6, o, &flags);
    });
    const VertexBatch expected = collectGeometry(options, [&](const PolylineOptions* o) {
        drawAnchorRun(points.data(), colors.data(), &width, 6, o, &flags);
    });
    expectSameBatch(drawn, expected);
}

// A cosine of exactly cos 10 degrees is not gentle by the first test. Segment lengths of 16 (given,
// so that they divide exactly) keep the other two tests out at width 8.
TEST(PolylineEntry, CosineBoundaryIsStrict) {
    const double cos10 = 0.984807753012208;
    const double lengths[] = {0, 16, 16};
    for (double cosine : {cos10, std::nextafter(cos10, 1.0)}) {
        const std::vector<PolylinePoint> points = {{-16, 0}, {0, 0}, {16 * cosine, 2.7}};
        const std::vector<PolylineColor> colors = rainbow(3);
        const double width = 8;
        PolylineRunFlags flags;
        flags.singleWidth = true;
        flags.segmentLengths = lengths;
        PolylineOptions options;
        const VertexBatch drawn = collectGeometry(options, [&](const PolylineOptions* o) {
            drawPolylineRuns(points.data(), colors.data(), &width, 3, o, &flags);
        });
        const Kind kind = cosine == cos10 ? Kind::Anchor : Kind::Gentle;
        expectSameBatch(drawn, expectedRuns(points, colors.data(), &width, options, flags,
                                            {{kind, 0, 2, false, false, false, false}}));
    }
}

// Per-point widths: each joint is classified by its own width.
TEST(PolylineEntry, PerPointWidthsClassifyEachJoint) {
    // Both joints turn 12 degrees: gentle below width 7, sharp from 7 on.
    const double c = 0.978, s = std::sqrt(1 - c * c);
    const std::vector<PolylinePoint> points = {{0, 0}, {100, 0}, {100 + 100 * c, 100 * s},
                                               {100 + 100 * c + 100 * (c * c - s * s), 100 * s + 100 * 2 * s * c}};
    const std::vector<PolylineColor> colors = rainbow(4);
    const double widths[] = {6, 6, 8, 8};
    PolylineOptions options;
    const VertexBatch drawn = collectGeometry(options, [&](const PolylineOptions* o) {
        drawPolylineRuns(points.data(), colors.data(), widths, 4, o, nullptr);
    });
    expectSameBatch(drawn, expectedRuns(points, colors.data(), widths, options, PolylineRunFlags{},
                                        {{Kind::Gentle, 0, 2, false, true, false, true},
                                         {Kind::Anchor, 1, 3, true, false, true, false}}));
}

TEST(PolylineEntry, CapTensDigitBecomesRunFlags) {
    struct Case {
        uint8_t cap;
        uint8_t style;
        bool noFirstCap;
        bool noLastCap;
    } cases[] = {
        {21, CapRound, true, false}, {11, CapRound, false, true}, {31, CapRound, true, true},
        {41, CapRound, false, false}, {200, 200, false, false}, {2, CapSquare, false, false},
    };
    const std::vector<PolylineColor> colors = rainbow(fivePoints.size());
    const double width = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cap));
        PolylineOptions options;
        options.cap = c.cap;
        PolylineRunFlags flags;
        flags.singleWidth = true;
        const VertexBatch drawn = collectGeometry(options, [&](const PolylineOptions* o) {
            drawPolylineRuns(fivePoints.data(), colors.data(), &width, 5, o, &flags);
        });
        // The caller's records are never written.
        EXPECT_EQ(options.cap, c.cap);
        EXPECT_FALSE(flags.noFirstCap || flags.noLastCap);

        PolylineOptions peeled;
        peeled.cap = c.style;
        expectSameBatch(drawn, expectedRuns(fivePoints, colors.data(), &width, peeled, flags,
                                            {{Kind::Gentle, 0, 2, false, true, c.noFirstCap, true},
                                             {Kind::Anchor, 1, 3, true, true, true, true},
                                             {Kind::Gentle, 2, 4, true, false, true, c.noLastCap}}));
    }
}

// Under singleColor every run reads colors[0] only, whatever its first point: a one-element array
// must do (AddressSanitizer would see any other read).
TEST(PolylineEntry, SingleColorReadsOnlyTheFirstColour) {
    const PolylineColor color = {0.2f, 0.4f, 0.6f, 0.8f};
    const std::vector<PolylineColor> same(sixPoints.size(), color);
    const double width = 10;
    PolylineRunFlags flags;
    flags.singleColor = true;
    flags.singleWidth = true;
    PolylineOptions options;
    options.joint = JointRound;
    options.cap = CapRound;
    const VertexBatch drawn = collectGeometry(options, [&](const PolylineOptions* o) {
        drawPolylineRuns(sixPoints.data(), &color, &width, 6, o, &flags);
    });
    const VertexBatch expected = collectGeometry(options, [&](const PolylineOptions* o) {
        drawPolyline(sixPoints.data(), same.data(), 6, o, width);
    });
    expectSameBatch(drawn, expected);
}

TEST(PolylineEntry, FewerThanTwoPointsDrawNothing) {
    PolylineOptions options;
    options.cap = CapRound;
    for (int32_t count : {1, 0, -1}) {
        const VertexBatch drawn = collectGeometry(options, [&](const PolylineOptions* o) {
            drawPolylineRuns(nullptr, nullptr, nullptr, count, o, nullptr);
        });
        EXPECT_EQ(drawn.count, 0);
    }
}

// A zero-length segment leaves its direction undivided and near zero: both its joints are sharp,
// even on an otherwise straight line.
TEST(PolylineEntry, ZeroLengthSegmentMakesSharpJoints) {
    const std::vector<PolylinePoint> points = {{0, 0}, {20, 0}, {20, 0}, {40, 0}};
    const std::vector<PolylineColor> colors = rainbow(4);
    const double width = 10;
    PolylineOptions options;
    PolylineRunFlags base;
    base.singleWidth = true;
    const VertexBatch drawn = collectGeometry(options, [&](const PolylineOptions* o) {
        drawPolyline(points.data(), colors.data(), 4, o, width);
    });
    expectSameBatch(drawn, expectedRuns(points, colors.data(), &width, options, base,
                                        {{Kind::Anchor, 0, 3, false, false, false, false}}));
}

// The cross-section of a straight line, read back column by column: an opaque core 2t wide and on
// each side a fringe R wide fading to nothing, t and R from the width table. Drawn once as one
// segment (an anchor run) and once through a straight interior point (a gentle run: column 20 lies
// in its first piece, column 40 in its strips).
class StrokePicture : public GlFixture {};

TEST_F(StrokePicture, CrossSectionFollowsTheWidthTable) {
    const double centre = 31.8;
    const std::vector<std::vector<PolylinePoint>> lines = {{{-10, centre}, {74, centre}},
                                                           {{-10, centre}, {30.7, centre}, {74, centre}}};
    const PolylineColor white = {1, 1, 1, 1};
    const PolylineColor colors[] = {white, white, white};
    for (double width : {3.0, 4.5, 10.0, 20.0}) {
        double t, R;
        widthTable(width, t, R);
        for (const std::vector<PolylinePoint>& line : lines) {
            SCOPED_TRACE(::testing::Message() << "width " << width << ", points " << line.size());
            glClear(GL_COLOR_BUFFER_BIT);
            PolylineOptions options;
            options.joint = JointRound;
            options.cap = CapRound;
            beginPolylines();
            drawPolyline(line.data(), colors, static_cast<int32_t>(line.size()), &options, width);
            endPolylines();
            for (int column : {20, 40}) {
                for (int row = 0; row < Height; ++row) {
                    const double distance = std::fabs(row + 0.5 - centre);
                    const double coverage = std::clamp((t + R - distance) / R, 0.0, 1.0);
                    const int expected = static_cast<int>(std::lround(255 * coverage));
                    const int drawn = pixel(column, row).r;
                    if (distance <= t) {
                        ASSERT_EQ(drawn, 255) << "core, column " << column << " row " << row;
                    } else {
                        ASSERT_NEAR(drawn, expected, 3) << "column " << column << " row " << row;
                    }
                }
            }
        }
    }
}

// Runs meet at segment middles without a seam: drawn in half-transparent white, a pixel covered
// twice would come out brighter and a gap darker. A gentle stretch, a sharp corner and another
// gentle stretch make three runs that meet at two middles.
TEST_F(StrokePicture, RunsMeetWithoutSeams) {
    const std::vector<PolylinePoint> line = {{4, 10}, {14, 10.5}, {24, 12}, {34, 14.5}, {44, 18}, {40, 40}, {36, 58}};
    const std::vector<PolylineColor> colors(line.size(), PolylineColor{1, 1, 1, 0.5f});
    const double width = 6;
    double t, R;
    widthTable(width, t, R);
    PolylineOptions options;
    options.joint = JointRound;
    options.cap = CapRound;
    beginPolylines();
    drawPolyline(line.data(), colors.data(), static_cast<int32_t>(line.size()), &options, width);
    endPolylines();

    auto distanceToLine = [&](double x, double y) {
        double best = 1e9;
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            const double dx = line[i + 1].x - line[i].x, dy = line[i + 1].y - line[i].y;
            const double along = std::clamp(((x - line[i].x) * dx + (y - line[i].y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            best = std::min(best, std::hypot(line[i].x + along * dx - x, line[i].y + along * dy - y));
        }
        return best;
    };
    const std::vector<Rgba> image = pixels();
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const int r = image[y * Width + x].r;
            const double distance = distanceToLine(x + 0.5, y + 0.5);
            ASSERT_LE(r, 131) << "covered twice at " << x << ", " << y;
            if (distance < t - 0.8) {
                ASSERT_GE(r, 124) << "gap at " << x << ", " << y;
            }
            if (distance > t + R + 0.8) {
                ASSERT_EQ(r, 0) << "spike at " << x << ", " << y;
            }
        }
    }
}

}  // namespace
