// The debug hooks: collecting a run's geometry instead of drawing it, and outlining its triangles in
// translucent red. Outlines are drawn for real, so those tests read pixels back.
#include "polyline/debug_outline.h"

#include "gl_fixture.h"
#include "run_collector.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const PolylinePoint straight[] = {{4.5, 32.5}, {30.5, 32.5}, {60.5, 32.5}};
const PolylineColor white[] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};

// A collecting batch is never cleared: it grows run by run and call by call.
TEST(DebugCollect, AccumulatesAcrossCalls) {
    VertexBatch collected{0, GL_TRIANGLES, false, {}, {}};
    PolylineDebug debug;
    debug.collect = true;
    debug.collectInto = &collected;
    PolylineOptions options;
    options.debug = &debug;
    options.cap = CapRound;
    drawPolyline(straight, white, 3, &options, 10);
    const VertexBatch once = collected;
    ASSERT_GT(once.count, 0);
    drawPolyline(straight, white, 3, &options, 10);
    ASSERT_EQ(collected.count, 2 * once.count);
    EXPECT_TRUE(std::equal(once.positions.begin(), once.positions.end(), collected.positions.begin()));
    EXPECT_TRUE(std::equal(once.positions.begin(), once.positions.end(),
                           collected.positions.begin() + static_cast<long>(once.positions.size())));
}

VertexBatch batchOf(int32_t mode, std::initializer_list<PolylinePoint> points) {
    VertexBatch batch{0, mode, false, {}, {}};
    for (const PolylinePoint& p : points) {
        batch.positions.push_back(static_cast<float>(p.x));
        batch.positions.push_back(static_cast<float>(p.y));
        for (int c = 0; c < 4; ++c) batch.colors.push_back(1);
        ++batch.count;
    }
    return batch;
}

class DebugOutline : public GlFixture {
protected:
    // Red of an outline at half alpha over transparent black.
    static bool outlined(Rgba c) { return c.r > 100 && c.g == 0 && c.b == 0; }
    static bool blank(Rgba c) { return c.r == 0 && c.g == 0 && c.b == 0; }
};

// Two triangles: each outlined as a closed polyline, and nothing inside them.
TEST_F(DebugOutline, TrianglesBatchGivesClosedOutlines) {
    const VertexBatch batch = batchOf(GL_TRIANGLES, {{8.5, 8.5}, {48.5, 8.5}, {8.5, 48.5},
                                                     {56.5, 16.5}, {56.5, 56.5}, {16.5, 56.5}});
    beginPolylines();
    drawWireframe(batch);
    endPolylines();
    for (const auto& [x, y] : {std::pair{28, 8}, {28, 28}, {8, 28},  // first triangle's three edges
                               std::pair{56, 36}, {36, 56}, {36, 36}}) {
        EXPECT_TRUE(outlined(pixel(x, y))) << x << ", " << y << ": " << ::testing::PrintToString(pixel(x, y));
    }
    EXPECT_TRUE(blank(pixel(18, 18)));
    EXPECT_TRUE(blank(pixel(48, 48)));
}

// A strip of four vertices outlines every edge but its first, v0-v1.
TEST_F(DebugOutline, StripOutlinesAllEdgesButTheFirst) {
    const VertexBatch strip = batchOf(GL_TRIANGLE_STRIP, {{8.5, 8.5}, {8.5, 56.5}, {56.5, 8.5}, {56.5, 56.5}});
    beginPolylines();
    drawWireframe(strip);
    endPolylines();
    EXPECT_TRUE(outlined(pixel(32, 8)));   // v0-v2
    EXPECT_TRUE(outlined(pixel(32, 32)));  // v2-v1
    EXPECT_TRUE(outlined(pixel(32, 56)));  // v1-v3
    EXPECT_TRUE(outlined(pixel(56, 32)));  // v3-v2
    EXPECT_TRUE(blank(pixel(8, 32)));      // v0-v1
}

TEST_F(DebugOutline, TooFewVerticesGiveNoOutline) {
    const VertexBatch shortStrip = batchOf(GL_TRIANGLE_STRIP, {{8.5, 8.5}, {56.5, 56.5}});
    const VertexBatch partTriangle = batchOf(GL_TRIANGLES, {{8.5, 8.5}, {56.5, 56.5}});
    beginPolylines();
    drawWireframe(shortStrip);
    drawWireframe(partTriangle);
    endPolylines();
    for (const Rgba& c : pixels()) ASSERT_TRUE(blank(c));
}

// Collecting with an outline: the stroke is not drawn, only its red outlines, and the collecting
// batch holds the geometry.
TEST_F(DebugOutline, CollectedRunsAreOutlinedButNotDrawn) {
    VertexBatch collected{0, GL_TRIANGLES, false, {}, {}};
    PolylineDebug debug;
    debug.collect = true;
    debug.collectInto = &collected;
    debug.wireframe = true;
    PolylineOptions options;
    options.debug = &debug;
    options.cap = CapRound;
    beginPolylines();
    drawPolyline(straight, white, 3, &options, 20);
    endPolylines();
    EXPECT_GT(collected.count, 0);
    int red = 0;
    for (const Rgba& c : pixels()) {
        ASSERT_EQ(c.g, 0) << "the stroke itself must not be drawn";
        if (c.r > 100) ++red;
    }
    EXPECT_GT(red, 100);
}

// An outline alone: each run is drawn first, then outlined on top of it.
TEST_F(DebugOutline, WireframeDrawsTheStrokeThenOutlinesOnTop) {
    PolylineDebug debug;
    debug.wireframe = true;
    PolylineOptions options;
    options.debug = &debug;
    beginPolylines();
    drawPolyline(straight, white, 3, &options, 20);
    endPolylines();
    int whitePixels = 0, redOverWhite = 0;
    for (const Rgba& c : pixels()) {
        if (c.r == 255 && c.g == 255) ++whitePixels;
        if (c.r == 255 && c.g > 100 && c.g < 160) ++redOverWhite;
    }
    EXPECT_GT(whitePixels, 100);
    EXPECT_GT(redOverWhite, 50);
}

// Collect without a collecting batch: the geometry is drawn as usual.
TEST_F(DebugOutline, CollectWithoutBatchDraws) {
    PolylineDebug debug;
    debug.collect = true;
    PolylineOptions options;
    options.debug = &debug;
    beginPolylines();
    drawPolyline(straight, white, 3, &options, 10);
    endPolylines();
    EXPECT_EQ(pixel(20, 32), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixel(40, 32), (Rgba{255, 255, 255, 255}));
}

}  // namespace
