/*
 * Draws into a 64 by 48 window and reads it back with saveFullViewport. The tests check that the
 * result is BGRA with the top row first, and that only the current viewport is read.
 */
#include "run_in_window.h"

namespace {

TEST(ReadbackTest, ReadsTheWholeViewportAsBgraTopRowFirst) {
    drawInWindow(64, 48, [] {
        // The window's pixel coordinates: origin top left, y down.
        ofSetColor(255, 0, 0, 255);
        ofDrawRectangle(0, 0, 64, 1);
        ofSetColor(0, 0, 255, 255);
        ofDrawRectangle(0, 47, 64, 1);

        ofPixels pixels;
        ofGetGLRenderer()->saveFullViewport(pixels);
        ASSERT_EQ(pixels.getWidth(), 64);
        ASSERT_EQ(pixels.getHeight(), 48);
        EXPECT_EQ(pixels.getPixelFormat(), OF_PIXELS_BGRA);
        // The red row drawn at y 0 comes back in row 0 as blue 0, green 0, red 255, which shows
        // both the row order and the byte order.
        EXPECT_EQ(bgraAt(pixels, 0, 0), (std::vector<int>{0, 0, 255, 255}));
        EXPECT_EQ(bgraAt(pixels, 63, 0), (std::vector<int>{0, 0, 255, 255}));
        EXPECT_EQ(bgraAt(pixels, 5, 24), (std::vector<int>{0, 0, 0, 255}));  // the background
        EXPECT_EQ(bgraAt(pixels, 63, 47), (std::vector<int>{255, 0, 0, 255}));
    });
}

TEST(ReadbackTest, ReadsOnlyTheCurrentViewport) {
    drawInWindow(64, 48, [] {
        glViewport(8, 4, 16, 10);
        ofPixels pixels;
        ofGetGLRenderer()->saveFullViewport(pixels);
        EXPECT_EQ(pixels.getWidth(), 16);
        EXPECT_EQ(pixels.getHeight(), 10);
    });
}

}  // namespace
