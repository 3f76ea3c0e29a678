/*
 * Tests pushVertex and appendBatch on VertexBatch, which stores a count, a primitive mode, a jump
 * flag, two floats of position and four of colour per vertex. pushVertex appends one vertex, or
 * two copies when jump is set, and returns the index of the first one. appendBatch concatenates
 * batches of the same mode, expands a triangle strip into separate triangles, and appends nothing
 * for other mode pairs.
 */
#include "polyline/vertex_batch.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

namespace {

// Distinct alpha 0.75 shows whether alpha was kept or zeroed.
const PolylineColor Red{1.0f, 0.0f, 0.0f, 0.75f};

// Vertex i sits at (i, 10i) with red i/8, so each appended vertex can be traced to its source
// index.
VertexBatch batchOf(int32_t mode, int32_t count) {
    VertexBatch batch{0, mode, false, {}, {}};
    for (int32_t i = 0; i < count; ++i) {
        const double point[2] = {double(i), double(10 * i)};
        const PolylineColor color{float(i) / 8, 0.5f, 0.25f, 1.0f};
        pushVertex(batch, point, color, false);
    }
    return batch;
}

// Positions have stride 2 and colours stride 4, so vertex i starts at 2i and 4i.
std::vector<float> position(const VertexBatch& batch, int32_t i) {
    return {batch.positions[2 * i], batch.positions[2 * i + 1]};
}

std::vector<float> color(const VertexBatch& batch, int32_t i) {
    return std::vector<float>(batch.colors.begin() + 4 * i, batch.colors.begin() + 4 * i + 4);
}

}  // namespace

TEST(PushVertex, AppendsOneVertexRoundedToFloat) {
    VertexBatch batch{0, GL_TRIANGLES, false, {}, {}};
    // Doubles are narrowed to float, and the expected value uses the same cast.
    const double point[2] = {0.1, 1e40};  // 1e40 overflows float32
    EXPECT_EQ(pushVertex(batch, point, Red, false), 0);
    EXPECT_EQ(batch.count, 1);
    EXPECT_EQ(position(batch, 0), (std::vector<float>{0.1f, static_cast<float>(1e40)}));
    EXPECT_EQ(color(batch, 0), (std::vector<float>{1.0f, 0.0f, 0.0f, 0.75f}));
    EXPECT_EQ(batch.positions.size(), 2u);
    EXPECT_EQ(batch.colors.size(), 4u);
    EXPECT_EQ(pushVertex(batch, point, Red, false), 1);
    EXPECT_EQ(batch.count, 2);
}

// Transparency zeroes only alpha, keeping red, green and blue.
TEST(PushVertex, TransparentWritesAlphaZeroAndKeepsRgb) {
    VertexBatch batch{0, GL_TRIANGLES, false, {}, {}};
    const double point[2] = {3, 4};
    pushVertex(batch, point, Red, true);
    EXPECT_EQ(color(batch, 0), (std::vector<float>{1.0f, 0.0f, 0.0f, 0.0f}));
}

TEST(PushVertex, JumpWritesTheVertexTwiceAndClears) {
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent);
        // One existing vertex means the jumped vertex lands at index 1 and its copy at index 2.
        VertexBatch batch = batchOf(GL_TRIANGLE_STRIP, 1);
        batch.jump = true;
        const double point[2] = {1.0 / 3, -2.0 / 3};
        // The return value is the first copy's index while count rises by 2, from 1 to 3.
        EXPECT_EQ(pushVertex(batch, point, Red, transparent), 1);
        EXPECT_EQ(batch.count, 3);
        EXPECT_FALSE(batch.jump);
        EXPECT_EQ(batch.positions.size(), 6u);
        EXPECT_EQ(batch.colors.size(), 12u);
        EXPECT_EQ(position(batch, 1), (std::vector<float>{float(1.0 / 3), float(-2.0 / 3)}));
        EXPECT_EQ(position(batch, 2), position(batch, 1));
        EXPECT_EQ(color(batch, 2), color(batch, 1));
        EXPECT_EQ(color(batch, 1)[3], transparent ? 0.0f : 0.75f);
        // Only the next vertex is doubled.
        pushVertex(batch, point, Red, false);
        EXPECT_EQ(batch.count, 4);
    }
}

// A 4-vertex strip gives two triangles, (0 1 2) and (1 2 3), so 6 vertices follow the 3 already
// there, for 9.
TEST(AppendBatch, StripIntoTrianglesKeepsStripOrder) {
    VertexBatch dst = batchOf(GL_TRIANGLES, 3);
    dst.jump = true;
    const VertexBatch strip = batchOf(GL_TRIANGLE_STRIP, 4);  // A B C D
    appendBatch(dst, strip);
    ASSERT_EQ(dst.count, 9);
    ASSERT_EQ(dst.positions.size(), 18u);
    ASSERT_EQ(dst.colors.size(), 36u);
    // Each triangle keeps strip order even where the strip would alternate winding.
    const int32_t expected[6] = {0, 1, 2, 1, 2, 3};  // (A B C), (B C D): no winding flip
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(position(dst, 3 + i), position(strip, expected[i])) << i;
        EXPECT_EQ(color(dst, 3 + i), color(strip, expected[i])) << i;
    }
    EXPECT_TRUE(dst.jump);
}

struct AppendCase {
    const char* name;
    int32_t dstMode;
    int32_t srcMode;
    int32_t srcCount;
    int32_t appended;
};

class AppendBatchModes : public ::testing::TestWithParam<AppendCase> {};

TEST_P(AppendBatchModes, AppendsOnlyConvertiblePairs) {
    const AppendCase& c = GetParam();
    VertexBatch dst = batchOf(c.dstMode, 2);
    // The flag is set beforehand so that the check can tell it was left alone.
    dst.jump = true;  // neither read nor changed
    const VertexBatch src = batchOf(c.srcMode, c.srcCount);
    appendBatch(dst, src);
    EXPECT_EQ(dst.count, 2 + c.appended);
    EXPECT_EQ(dst.positions.size(), size_t(2 * dst.count));
    EXPECT_EQ(dst.colors.size(), size_t(4 * dst.count));
    EXPECT_EQ(dst.mode, c.dstMode);
    EXPECT_TRUE(dst.jump);
    if (c.dstMode == c.srcMode) {  // plain concatenation, no joining vertices
        for (int32_t i = 0; i < c.srcCount; ++i) {
            EXPECT_EQ(position(dst, 2 + i), position(src, i));
        }
    }
}

// An n-vertex strip becomes n-2 triangles of 3 vertices, so 5 gives 9, 3 gives 3 and 2 gives none.
// Triangles into a strip and lines into triangles append nothing.
INSTANTIATE_TEST_SUITE_P(
    , AppendBatchModes,
    ::testing::Values(AppendCase{"TrianglesIntoTriangles", GL_TRIANGLES, GL_TRIANGLES, 3, 3},
                      AppendCase{"StripIntoStrip", GL_TRIANGLE_STRIP, GL_TRIANGLE_STRIP, 4, 4},
                      AppendCase{"EmptyStripIntoStrip", GL_TRIANGLE_STRIP, GL_TRIANGLE_STRIP, 0, 0},
                      AppendCase{"ThreeVertexStripIntoTriangles", GL_TRIANGLES, GL_TRIANGLE_STRIP, 3, 3},
                      AppendCase{"FiveVertexStripIntoTriangles", GL_TRIANGLES, GL_TRIANGLE_STRIP, 5, 9},
                      AppendCase{"TwoVertexStripIntoTriangles", GL_TRIANGLES, GL_TRIANGLE_STRIP, 2, 0},
                      AppendCase{"TrianglesIntoStrip", GL_TRIANGLE_STRIP, GL_TRIANGLES, 3, 0},
                      AppendCase{"LinesIntoTriangles", GL_TRIANGLES, GL_LINES, 4, 0}),
    [](const ::testing::TestParamInfo<AppendCase>& info) { return std::string(info.param.name); });
