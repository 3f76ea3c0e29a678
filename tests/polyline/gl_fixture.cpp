#include "gl_fixture.h"

#include <GL/glext.h>
#include <GLFW/glfw3.h>

#include <cstdlib>
#include <dlfcn.h>
#include <ostream>
#include <string>

// The few GLFW calls the fixture makes, looked up in the shared library, which stays loaded.
struct GlfwCalls {
    void* library = nullptr;
    decltype(&glfwInit) init = nullptr;
    decltype(&glfwTerminate) terminate = nullptr;
    decltype(&glfwDefaultWindowHints) defaultWindowHints = nullptr;
    decltype(&glfwWindowHint) windowHint = nullptr;
    decltype(&glfwCreateWindow) createWindow = nullptr;
    decltype(&glfwDestroyWindow) destroyWindow = nullptr;
    decltype(&glfwMakeContextCurrent) makeContextCurrent = nullptr;
    decltype(&glfwGetProcAddress) getProcAddress = nullptr;

    template <typename F>
    bool find(F& function, const char* name) {
        function = reinterpret_cast<F>(dlsym(library, name));
        return function != nullptr;
    }

    bool load() {
        library = dlopen("libglfw.so.3", RTLD_NOW | RTLD_LOCAL);
        return library && find(init, "glfwInit") && find(terminate, "glfwTerminate") &&
               find(defaultWindowHints, "glfwDefaultWindowHints") && find(windowHint, "glfwWindowHint") &&
               find(createWindow, "glfwCreateWindow") && find(destroyWindow, "glfwDestroyWindow") &&
               find(makeContextCurrent, "glfwMakeContextCurrent") &&
               find(getProcAddress, "glfwGetProcAddress");
    }
};

namespace {

const GlfwCalls* loadGlfw() {
    static GlfwCalls glfw;
    static const bool loaded = glfw.load();
    return loaded ? &glfw : nullptr;
}

template <typename F>
F glFunction(const GLFWglproc address) {
    return reinterpret_cast<F>(address);
}

}  // namespace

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

Target makeTarget() {
    Target target;
    const GlfwCalls* glfw = loadGlfw();
    if (!glfw) {
        target.error = "cannot load libglfw.so.3";
        return target;
    }
    if (glfw->init() != GLFW_TRUE) {
        target.error = "glfwInit failed";
        return target;
    }
    glfw->defaultWindowHints();
    glfw->windowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfw->windowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfw->windowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    target.window = glfw->createWindow(GlFixture::Width, GlFixture::Height, "polyline tests", nullptr, nullptr);
    if (!target.window) {
        target.error = "no OpenGL 2.1 context";
        return target;
    }
    glfw->makeContextCurrent(target.window);

    const auto proc = glfw->getProcAddress;
    const auto genFramebuffers = glFunction<PFNGLGENFRAMEBUFFERSPROC>(proc("glGenFramebuffers"));
    const auto bindFramebuffer = glFunction<PFNGLBINDFRAMEBUFFERPROC>(proc("glBindFramebuffer"));
    const auto genRenderbuffers = glFunction<PFNGLGENRENDERBUFFERSPROC>(proc("glGenRenderbuffers"));
    const auto bindRenderbuffer = glFunction<PFNGLBINDRENDERBUFFERPROC>(proc("glBindRenderbuffer"));
    const auto renderbufferStorage = glFunction<PFNGLRENDERBUFFERSTORAGEPROC>(proc("glRenderbufferStorage"));
    const auto framebufferRenderbuffer =
        glFunction<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(proc("glFramebufferRenderbuffer"));
    const auto checkFramebufferStatus = glFunction<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(proc("glCheckFramebufferStatus"));
    if (!genFramebuffers || !bindFramebuffer || !genRenderbuffers || !bindRenderbuffer || !renderbufferStorage ||
        !framebufferRenderbuffer || !checkFramebufferStatus) {
        target.error = "no framebuffer objects";
        return target;
    }
    GLuint colorBuffer = 0;
    genRenderbuffers(1, &colorBuffer);
    bindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GlFixture::Width, GlFixture::Height);
    genFramebuffers(1, &target.framebuffer);
    bindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    if (checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        target.error = "incomplete framebuffer";
    }
    return target;
}

}  // namespace

void GlFixture::SetUp() {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "no X display; run under xvfb-run";
    }
    static const Target target = makeTarget();
    ASSERT_TRUE(target.error.empty()) << target.error;

    // Every test starts from the same state and gives it back in TearDown.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    stateSaved_ = true;
    glViewport(0, 0, Width, Height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, Width, Height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

void GlFixture::TearDown() {
    if (stateSaved_) {
        glPopClientAttrib();
        glPopAttrib();
        while (glGetError() != GL_NO_ERROR) {
        }
    }
}

std::vector<Rgba> GlFixture::pixels() const {
    std::vector<Rgba> bottomUp(Width * Height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<Rgba> topDown(Width * Height);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            topDown[y * Width + x] = bottomUp[(Height - 1 - y) * Width + x];
        }
    }
    return topDown;
}

Rgba GlFixture::pixel(int x, int y) const {
    Rgba c{0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, Height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &c);
    return c;
}
