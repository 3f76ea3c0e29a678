// Offscreen OpenGL target for renderer tests that draw for real.
//
// GlFixture draws into a Width x Height RGBA framebuffer object of a legacy OpenGL 2.1
// (compatibility) context in a hidden GLFW window, made once per test program. Every test starts
// with the framebuffer cleared to transparent black and default GL state; whatever it changes with
// enable, blend, client-array or pointer calls is undone after it (glPush/PopAttrib). The
// projection maps one unit to one pixel with the origin at the top left and y pointing down, as the
// application draws; pixel(x, y) reads back the pixel whose centre is (x + 0.5, y + 0.5) in those
// coordinates.
//
//   class MyGlTest : public GlFixture {};
//   TEST_F(MyGlTest, Draws) { beginPolylines(); ...; endPolylines(); EXPECT_EQ(pixel(3, 4).a, 255); }
//
// It needs an X display: run the tests under xvfb-run. Without DISPLAY the test is skipped.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>
#include <vector>

struct Rgba {
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

void PrintTo(const Rgba& c, std::ostream* os);

class GlFixture : public ::testing::Test {
public:
    static constexpr int Width = 64;
    static constexpr int Height = 64;

protected:
    void SetUp() override;
    void TearDown() override;

    // The pixel in column x and row y, row 0 at the top.
    Rgba pixel(int x, int y) const;
    // All pixels, row 0 at the top, Width per row.
    std::vector<Rgba> pixels() const;

private:
    bool stateSaved_ = false;
};
