/*
 * Checks ofFbo inside a real window's first frame: allocation and clearing, refused sizes, the
 * pixel mode's top-left origin, the GL state that begin saves and end restores across nesting, and
 * drawing the result back. Fbo contents are read straight from the texture in GL's bottom-up row
 * order and flipped by rgbaShownAt, while window contents come from saveFullViewport as BGRA rows
 * counted from the top.
 */
#include <array>
#include <vector>

#include "run_in_window.h"

namespace {

// The mode each test begins with; the tests show it puts the fbo's origin at the top-left of the
// image as shown.
const ofFboMode pixelMode = OF_FBOMODE_PERSPECTIVE | OF_FBOMODE_MATRIXFLIP;

// The fbo's RGBA texels in GL's row order: row 0 is the image's bottom row as it is shown.
std::vector<unsigned char> texels(const ofFbo& fbo) {
    // Four bytes per texel, matching the GL_RGBA and GL_UNSIGNED_BYTE read below.
    std::vector<unsigned char> data(size_t(fbo.getWidth() * fbo.getHeight() * 4));
    glBindTexture(GL_TEXTURE_2D, fbo.getTexture().getTextureId());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, data.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return data;
}

// The RGBA texel at (x, y) of the image as shown, y counted from the top.
std::vector<int> rgbaShownAt(const ofFbo& fbo, const std::vector<unsigned char>& data, int x, int y) {
    const int width = int(fbo.getWidth()), height = int(fbo.getHeight());
    // Rows are stored bottom first, so shown row y is stored row height − 1 − y: in a 16-row fbo,
    // y = 0 reads row 15.
    const unsigned char* p = data.data() + (size_t(height - 1 - y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(FboTest, AllocateClearsToTransparentBlack) {
    drawInWindow(64, 64, [] {
        ofFbo fbo;
        fbo.allocate(32, 16, GL_RGBA, 0);
        fbo.begin(pixelMode);
        ofSetColor(255, 255, 255, 255);
        ofDrawRectangle(0, 0, 32, 16);
        fbo.end();
        // Proves the first allocation held white, so the zeros after reallocating come from the
        // second allocate and not from a draw that never landed.
        ASSERT_EQ(texels(fbo)[0], 255);

        fbo.allocate(32, 16, GL_RGBA, 0);  // what it held is gone
        ASSERT_TRUE(fbo.isAllocated());
        EXPECT_EQ(fbo.getWidth(), 32);
        EXPECT_EQ(fbo.getHeight(), 16);
        const std::vector<unsigned char> data = texels(fbo);
        EXPECT_EQ(data, std::vector<unsigned char>(data.size(), 0));
    });
}

TEST(FboTest, UnusableSizesLeaveItUnallocatedAndDrawingLandsNowhere) {
    drawInWindow(64, 64, [] {
        ofFbo fbo;
        // A zero width, a negative height and a width of 2^30 each leave it unallocated with width
        // 0.
        for (const std::array<int, 2> size : {std::array<int, 2>{0, 10}, {10, -1}, {1 << 30, 4}}) {
            fbo.allocate(size[0], size[1]);
            EXPECT_FALSE(fbo.isAllocated());
            EXPECT_EQ(fbo.getWidth(), 0);
        }
        fbo.begin(pixelMode);
        ofSetColor(255, 255, 255, 255);
        ofDrawRectangle(0, 0, 64, 64);
        fbo.end();
        fbo.draw(0, 0);
        ofPixels window;
        ofGetGLRenderer()->saveFullViewport(window);
        // The window stays opaque black there, so neither the rectangle drawn between begin and
        // end nor fbo.draw reached it.
        EXPECT_EQ(bgraAt(window, 10, 10), (std::vector<int>{0, 0, 0, 255}));
    });
}

TEST(FboTest, PixelModePutsTheOriginAtTheTopLeft) {
    drawInWindow(64, 64, [] {
        ofFbo fbo;
        fbo.allocate(32, 16);
        fbo.begin(pixelMode);
        ofSetColor(255, 0, 0, 255);
        ofDrawRectangle(0, 0, 4, 2);
        fbo.end();
        const std::vector<unsigned char> data = texels(fbo);
        const std::vector<int> red{255, 0, 0, 255}, clear{0, 0, 0, 0};
        // The 4×2 red block covers x 0–3 and y 0–1 from the top; (4, 0) and (0, 2) sit just
        // outside it, and the bottom row y = 15 stays clear.
        EXPECT_EQ(rgbaShownAt(fbo, data, 0, 0), red);
        EXPECT_EQ(rgbaShownAt(fbo, data, 3, 1), red);
        EXPECT_EQ(rgbaShownAt(fbo, data, 4, 0), clear);
        EXPECT_EQ(rgbaShownAt(fbo, data, 0, 2), clear);
        EXPECT_EQ(rgbaShownAt(fbo, data, 0, 15), clear);
    });
}

struct GlState {
    // Only the first of the two polygon-mode values is compared by expectSameState.
    GLint framebuffer = 0, viewport[4] = {}, blendSrc = 0, blendDst = 0, polygonMode[2] = {};
    GLboolean blend = GL_FALSE;
    GLfloat color[4] = {}, projection[16] = {}, modelview[16] = {};

    static GlState current() {
        GlState s;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &s.framebuffer);
        glGetIntegerv(GL_VIEWPORT, s.viewport);
        glGetBooleanv(GL_BLEND, &s.blend);
        glGetIntegerv(GL_BLEND_SRC_RGB, &s.blendSrc);
        glGetIntegerv(GL_BLEND_DST_RGB, &s.blendDst);
        glGetIntegerv(GL_POLYGON_MODE, s.polygonMode);
        glGetFloatv(GL_CURRENT_COLOR, s.color);
        glGetFloatv(GL_PROJECTION_MATRIX, s.projection);
        glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
        return s;
    }
};

void expectSameState(const GlState& a, const GlState& b) {
    EXPECT_EQ(a.framebuffer, b.framebuffer);
    EXPECT_EQ(std::vector<GLint>(a.viewport, a.viewport + 4), std::vector<GLint>(b.viewport, b.viewport + 4));
    EXPECT_EQ(a.blend, b.blend);
    EXPECT_EQ(a.blendSrc, b.blendSrc);
    EXPECT_EQ(a.blendDst, b.blendDst);
    EXPECT_EQ(a.polygonMode[0], b.polygonMode[0]);
    EXPECT_EQ(std::vector<GLfloat>(a.color, a.color + 4), std::vector<GLfloat>(b.color, b.color + 4));
    EXPECT_EQ(std::vector<GLfloat>(a.projection, a.projection + 16), std::vector<GLfloat>(b.projection, b.projection + 16));
    EXPECT_EQ(std::vector<GLfloat>(a.modelview, a.modelview + 16), std::vector<GLfloat>(b.modelview, b.modelview + 16));
}

// Changes everything that begin saves.
void disturbState() {
    ofEnableAlphaBlending();
    glBlendFunc(GL_DST_COLOR, GL_ONE);
    ofSetColor(255, 0, 0, 255);
    glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
    glViewport(3, 3, 3, 3);
    glMatrixMode(GL_PROJECTION);
    glTranslatef(5, 0, 0);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0, 7, 0);
}

TEST(FboTest, EndRestoresTheViewTheStyleAndThePreviousFramebuffer) {
    drawInWindow(64, 48, [] {
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        ofSetColor(10, 20, 30, 40);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        // The window state is set away from what disturbState writes, so a restore to the wrong
        // values would show.
        const GlState window = GlState::current();

        ofFbo outer, inner;
        outer.allocate(32, 16);
        inner.allocate(8, 8);
        outer.begin(pixelMode);
        const GlState inOuter = GlState::current();
        EXPECT_NE(inOuter.framebuffer, 0);
        EXPECT_EQ(std::vector<GLint>(inOuter.viewport, inOuter.viewport + 4), (std::vector<GLint>{0, 0, 32, 16}));
        disturbState();

        const GlState disturbedOuter = GlState::current();
        // Inner is begun inside outer, so its end must return to outer's framebuffer with the
        // state disturbState left there, not to the window's.
        inner.begin(pixelMode);
        disturbState();
        inner.end();
        expectSameState(GlState::current(), disturbedOuter);

        outer.end();
        expectSameState(GlState::current(), window);
    });
}

TEST(FboTest, DrawShowsTheImageUprightAtItsOwnSize) {
    drawInWindow(64, 48, [] {
        ofFbo fbo;
        fbo.allocate(32, 16);
        fbo.begin(pixelMode);
        ofSetColor(255, 0, 0, 255);
        ofDrawRectangle(0, 0, 4, 2);  // top left
        ofSetColor(0, 255, 0, 255);
        ofDrawRectangle(30, 15, 2, 1);  // bottom right
        fbo.end();

        // Drawn at (10, 20), the fbo's top-left red block covers window x 10–13, y 20–21, and its
        // green block at fbo (30–31, 15) lands at (40–41, 35); the black neighbours on each side
        // show it was neither flipped nor scaled. Red reads 0, 0, 255, 255 because window pixels
        // are BGRA.
        fbo.draw(10, 20);
        ofPixels window;
        ofGetGLRenderer()->saveFullViewport(window);
        const std::vector<int> red{0, 0, 255, 255}, green{0, 255, 0, 255}, black{0, 0, 0, 255};
        EXPECT_EQ(bgraAt(window, 10, 20), red);
        EXPECT_EQ(bgraAt(window, 13, 21), red);
        EXPECT_EQ(bgraAt(window, 14, 20), black);
        EXPECT_EQ(bgraAt(window, 41, 35), green);
        EXPECT_EQ(bgraAt(window, 40, 35), green);
        EXPECT_EQ(bgraAt(window, 42, 35), black);
        EXPECT_EQ(bgraAt(window, 41, 36), black);
        EXPECT_EQ(bgraAt(window, 9, 20), black);
        EXPECT_EQ(bgraAt(window, 10, 19), black);
    });
}

}  // namespace
