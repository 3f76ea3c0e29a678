/*
 * Checks the GL side against a real framebuffer read back through GlFixture. beginPolylines and
 * endPolylines switch the client arrays and blending, drawBatch lands triangles and strips on
 * exact pixels and blends by source alpha, and empty batches make no GL call. A tessellated
 * segment shows its core, fade and ends in the pixels.
 */
#include "gl_fixture.h"

#include "polyline/polyline.h"
#include "polyline/segment.h"
#include "polyline/vertex_batch.h"
#include "segment_anchor.h"

#include <GL/gl.h>

namespace {

class GlDrawing : public GlFixture {};

bool enabled(GLenum capability) { return glIsEnabled(capability) == GL_TRUE; }

// Starts at -1 so that a query which writes nothing can't pass by chance.
GLint integer(GLenum name) {
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

// In triangle mode the rectangle is six vertices, two triangles sharing the diagonal from corner 1
// to corner 2. A strip takes the four corners in order 0 to 3, and the repeated 3s in its order
// row are never read.
VertexBatch rectangle(float x0, float y0, float x1, float y1, const PolylineColor& color, int32_t mode) {
    VertexBatch batch{0, mode, false, {}, {}};
    const double corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    const int order[2][6] = {{0, 1, 2, 1, 2, 3}, {0, 1, 2, 3, 3, 3}};
    for (int i = 0; i < (mode == GL_TRIANGLES ? 6 : 4); ++i) {
        pushVertex(batch, corners[order[mode == GL_TRIANGLES ? 0 : 1][i]], color, false);
    }
    return batch;
}

}  // namespace

TEST_F(GlDrawing, BeginAndEndSetTheClientArraysAndBlending) {
    // Start from the opposite of what beginPolylines wants.
    glEnableClientState(GL_EDGE_FLAG_ARRAY);
    glEnableClientState(GL_INDEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glBlendFunc(GL_ONE, GL_ZERO);

    beginPolylines();
    EXPECT_TRUE(enabled(GL_VERTEX_ARRAY));
    EXPECT_TRUE(enabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(enabled(GL_EDGE_FLAG_ARRAY));
    EXPECT_FALSE(enabled(GL_INDEX_ARRAY));
    EXPECT_FALSE(enabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(enabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_TRUE(enabled(GL_BLEND));
    EXPECT_EQ(integer(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);

    // endPolylines turns off the two arrays and blending, and restores nothing else.
    endPolylines();
    EXPECT_FALSE(enabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(enabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(enabled(GL_BLEND));
    // The blend function and the other arrays stay as beginPolylines left them.
    EXPECT_EQ(integer(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_FALSE(enabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(enabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlDrawing, BatchesLandOnTheirPixels) {
    const PolylineColor red{1, 0, 0, 1};
    const PolylineColor green{0, 1, 0, 1};
    beginPolylines();
    drawBatch(rectangle(10, 20, 30, 40, red, GL_TRIANGLES));
    drawBatch(rectangle(40, 5, 50, 15, green, GL_TRIANGLE_STRIP));
    endPolylines();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const Rgba opaqueRed{255, 0, 0, 255};
    const Rgba opaqueGreen{0, 255, 0, 255};
    const Rgba empty{0, 0, 0, 0};
    // The rectangle spans x 10 to 30 and y 20 to 40, so pixels 10 to 29 and 20 to 39 have their
    // centres inside: exactly 20 by 20.
    EXPECT_EQ(pixel(10, 20), opaqueRed);  // top-left pixel inside
    EXPECT_EQ(pixel(29, 39), opaqueRed);  // bottom-right pixel inside
    EXPECT_EQ(pixel(9, 25), empty);
    EXPECT_EQ(pixel(30, 25), empty);
    EXPECT_EQ(pixel(20, 19), empty);
    EXPECT_EQ(pixel(20, 40), empty);
    EXPECT_EQ(pixel(45, 10), opaqueGreen);
    EXPECT_EQ(pixel(45, 16), empty);
    int redPixels = 0;
    int greenPixels = 0;
    int otherPixels = 0;
    for (const Rgba& p : pixels()) {
        redPixels += p == opaqueRed;
        greenPixels += p == opaqueGreen;
        // otherPixels stays 0 only if no pixel along the edges or the shared diagonal is partly
        // covered or blended twice.
        otherPixels += !(p == opaqueRed || p == opaqueGreen || p == empty);
    }
    EXPECT_EQ(redPixels, 20 * 20);
    EXPECT_EQ(greenPixels, 10 * 10);
    EXPECT_EQ(otherPixels, 0);
}

TEST_F(GlDrawing, DrawingBlendsBySourceAlpha) {
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    beginPolylines();
    // Half-alpha red over opaque blue gives 0.5 * 255 of red plus the 0.5 * 255 of blue that
    // remains, about 128 each.
    drawBatch(rectangle(0, 0, 8, 8, {1, 0, 0, 0.5f}, GL_TRIANGLES));
    endPolylines();
    const Rgba p = pixel(4, 4);
    EXPECT_NEAR(p.r, 128, 1);
    EXPECT_EQ(p.g, 0);
    EXPECT_NEAR(p.b, 128, 1);
}

TEST_F(GlDrawing, EmptyBatchMakesNoGlCall) {
    // The sentinel pointers are set after beginPolylines. If drawBatch set its own arrays or drew,
    // the pointers read back would differ or a GL error would be raised.
    const float sentinel[2] = {0, 0};
    beginPolylines();
    glVertexPointer(2, GL_FLOAT, 0, sentinel);
    glColorPointer(4, GL_FLOAT, 0, sentinel);
    // Zero and negative counts are both treated as empty.
    for (const int32_t count : {0, -3}) {
        // An invalid mode would raise a GL error if it reached glDrawArrays.
        VertexBatch batch{count, 0x7777, false, {}, {}};
        drawBatch(batch);
    }
    GLvoid* vertexPointer = nullptr;
    GLvoid* colorPointer = nullptr;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &vertexPointer);
    glGetPointerv(GL_COLOR_ARRAY_POINTER, &colorPointer);
    endPolylines();
    EXPECT_EQ(vertexPointer, sentinel);
    EXPECT_EQ(colorPointer, sentinel);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A horizontal segment of width 4 (core half-width 1.44, fade 1.08) with butt caps.
TEST_F(GlDrawing, SegmentDrawsCoreFadeAndCaps) {
    const PolylineColor white{1, 1, 1, 1};
    Anchor anchor = segmentAnchor({10, 32}, {50, 32}, white, white, 4, 4);
    tessellateSegment(anchor, nullptr, true, true, KeepCapStyle);
    beginPolylines();
    drawBatch(anchor.batch);
    endPolylines();

    EXPECT_EQ(pixel(30, 31), (Rgba{255, 255, 255, 255}));  // core rows 31 and 32 (y 30.56 to 33.44)
    EXPECT_EQ(pixel(30, 32), (Rgba{255, 255, 255, 255}));
    // The fade runs from opaque at y 30.56 to clear at 29.48: row 30 is nearly full, row 29 nearly clear.
    EXPECT_GT(pixel(30, 30).r, 200);
    // Row 30's centre at 30.5 lies 0.06 into the 1.08 fade, about 94% alpha; row 29's centre at
    // 29.5 lies just 0.02 inside the clear edge.
    EXPECT_LT(pixel(30, 30).r, 255);
    EXPECT_GT(pixel(30, 33).r, 200);
    EXPECT_LT(pixel(30, 33).r, 255);
    EXPECT_LT(pixel(30, 29).r, 20);
    EXPECT_EQ(pixel(30, 28).a, 0);                           // beyond t + R
    EXPECT_EQ(pixel(30, 35).a, 0);
    EXPECT_EQ(pixel(8, 32).a, 0);                            // butt caps end at the end points
    EXPECT_EQ(pixel(51, 32).a, 0);
    EXPECT_EQ(pixel(12, 32).a, 255);
}
