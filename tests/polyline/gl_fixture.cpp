// GLEW's header must come before any other GL header.
#include <GL/glew.h>

#include "gl_fixture.h"

#include <GLFW/glfw3.h>

#include <cstdlib>
#include <ostream>
#include <string>

// Google Test calls PrintTo to show an Rgba in failure messages; each channel is cast to int so
// the bytes print as numbers rather than as characters.
void PrintTo(const Rgba& c, std::ostream* os) {
    *os << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

namespace {

// One hidden window and framebuffer for the whole test program. They live until the program ends:
// tearing a Mesa context down leaks a little driver memory that the leak checker would report.
struct Target {
    GLFWwindow* window = nullptr;
    GLuint framebuffer = 0;
    std::string error;
};

// Builds the target step by step and stops at the first failure, leaving the message in error and
// the remaining fields at their defaults. On success the framebuffer object stays bound, so later
// drawing and glReadPixels use its RGBA8 renderbuffer instead of the hidden window's own buffer.
Target makeTarget() {
    Target target;
    if (glfwInit() != GLFW_TRUE) {
        target.error = "glfwInit failed";
        return target;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    target.window = glfwCreateWindow(GlFixture::Width, GlFixture::Height, "polyline tests", nullptr, nullptr);
    if (!target.window) {
        target.error = "no OpenGL 2.1 context";
        return target;
    }
    glfwMakeContextCurrent(target.window);
    // The function pointer is checked as well as glewInit, because GLEW leaves an entry point null
    // when the driver lacks it, and calling through it would crash.
    if (glewInit() != GLEW_OK || !glGenFramebuffers) {
        target.error = "no framebuffer objects";
        return target;
    }

    GLuint colorBuffer = 0;
    glGenRenderbuffers(1, &colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GlFixture::Width, GlFixture::Height);
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        target.error = "incomplete framebuffer";
    }
    return target;
}

}  // namespace

void GlFixture::SetUp() {
    // GTEST_SKIP returns from SetUp before anything is pushed, so stateSaved_ stays false and
    // TearDown pops nothing.
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "no X display; run under xvfb-run";
    }
    // The static local is built by the first test that gets past the skip. A failure is stored
    // with it, and every later test reports the same error.
    static const Target target = makeTarget();
    ASSERT_TRUE(target.error.empty()) << target.error;

    // Every test starts from the same state and gives it back in TearDown.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    // Set only after both pushes, so TearDown pops exactly when SetUp pushed; a failed assertion
    // above leaves it false.
    stateSaved_ = true;
    glViewport(0, 0, Width, Height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With top 0 and bottom Height, y grows downward: y = 0 is the top edge and y = 64 the bottom.
    glOrtho(0, Width, Height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // Any GL error left by setup fails the test here, before the test body can be blamed for it.
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

void GlFixture::TearDown() {
    if (stateSaved_) {
        glPopClientAttrib();
        glPopAttrib();
        // Drains every pending error flag so that the check at the end of the next SetUp starts
        // clean.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
}

std::vector<Rgba> GlFixture::pixels() const {
    std::vector<Rgba> bottomUp(Width * Height);
    // Rows are read with no padding. This client pixel-store setting is undone by
    // glPopClientAttrib in TearDown.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<Rgba> topDown(Width * Height);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            // GL returns the bottom row first, so the rows are flipped: top row y = 0 comes from
            // GL row 63 and y = 63 from GL row 0.
            topDown[y * Width + x] = bottomUp[(Height - 1 - y) * Width + x];
        }
    }
    return topDown;
}

Rgba GlFixture::pixel(int x, int y) const {
    Rgba c{0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Converts to GL's bottom-up rows: pixel(3, 0) reads GL row 63.
    glReadPixels(x, Height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &c);
    return c;
}
