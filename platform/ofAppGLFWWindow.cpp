/*
 * Owns one GLFW window with a GL 2.1 context and turns its events into calls on the attached app.
 * The constructor creates the window, loads GL entry points through GLEW and only then registers
 * callbacks, leaving window_ null on any failure. Callbacks reach the object through the window's
 * user pointer; sizes are read in framebuffer pixels and cursor positions are scaled to match.
 */
#include "ofAppGLFWWindow.h"

#include <algorithm>
#include <climits>

#include "ofBaseApp.h"
#include "ofGLIncludes.h"
#include "ofLog.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace {
void logGlfwError(int code, const char* description) {
    ofLogError() << "GLFW error " << code << ": " << description;
}
}  // namespace

ofAppGLFWWindow::ofAppGLFWWindow(int width, int height, ofWindowMode mode) {
    // Set before glfwInit so that errors from initialisation itself are logged.
    glfwSetErrorCallback(logGlfwError);
    if (!glfwInit()) return;
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    window_ = glfwCreateWindow(width, height, "", nullptr, nullptr);
    if (!window_) return;
    glfwMakeContextCurrent(window_);
    const GLenum glewStatus = glewInit();
    // Framebuffer objects must come from GL 3.0 or the ARB extension; otherwise, or when GLEW
    // fails, the window is destroyed so isOpen() reports false.
    if (glewStatus != GLEW_OK || !(GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object)) {
        ofLogError() << "ofAppGLFWWindow: the GL context lacks "
                     << (glewStatus != GLEW_OK ? "its entry points" : "framebuffer objects");
        glfwDestroyWindow(window_);
        window_ = nullptr;
        return;
    }
    glfwSwapInterval(0);  // the main loop paces the frames itself
    // The callbacks below cast this pointer back to the object, so it must be set before any of
    // them can fire.
    glfwSetWindowUserPointer(window_, this);
    glfwSetFramebufferSizeCallback(window_, onFramebufferSize);
    glfwSetMouseButtonCallback(window_, onMouseButton);
    glfwSetKeyCallback(window_, onKey);
    if (mode == OF_FULLSCREEN) toggleFullscreen();
}

// GLFW stays initialised until the process ends: terminating it closes the display connection and
// unloads the GL driver, which Mesa does not do cleanly, and a later window would load it again.
ofAppGLFWWindow::~ofAppGLFWWindow() {
    if (window_) glfwDestroyWindow(window_);
}

float ofAppGLFWWindow::getPixelScreenCoordScale() const {
    int windowWidth = 0, windowHeight = 0, framebufferWidth = 0, framebufferHeight = 0;
    glfwGetWindowSize(window_, &windowWidth, &windowHeight);
    glfwGetFramebufferSize(window_, &framebufferWidth, &framebufferHeight);
    if (windowWidth <= 0 || framebufferWidth <= 0) return 1.0f;
    return float(framebufferWidth) / float(windowWidth);
}

int ofAppGLFWWindow::getWidth() const {
    int width = 0, height = 0;
    glfwGetFramebufferSize(window_, &width, &height);
    return width;
}

int ofAppGLFWWindow::getHeight() const {
    int width = 0, height = 0;
    glfwGetFramebufferSize(window_, &width, &height);
    return height;
}

void ofAppGLFWWindow::setWindowTitle(const std::string& title) { glfwSetWindowTitle(window_, title.c_str()); }

void ofAppGLFWWindow::setWindowShape(int width, int height) {
    const double scale = getPixelScreenCoordScale();
    // A 1600-pixel width at scale 2 gives 800 points; the clamp keeps a negative or oversized
    // quotient inside int.
    auto points = [scale](int pixels) { return int(std::clamp(pixels / scale, 0.0, double(INT_MAX))); };
    glfwSetWindowSize(window_, points(width), points(height));
}

void ofAppGLFWWindow::toggleFullscreen() {
    // A window on a monitor is full screen; going back uses the position and size saved on the way
    // in, with no refresh-rate preference.
    if (glfwGetWindowMonitor(window_)) {
        glfwSetWindowMonitor(window_, nullptr, windowedX_, windowedY_, windowedWidth_, windowedHeight_,
                             GLFW_DONT_CARE);
        return;
    }
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* videoMode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    // Without a primary monitor or its video mode the window stays as it is and nothing is saved.
    if (!videoMode) return;
    glfwGetWindowPos(window_, &windowedX_, &windowedY_);
    glfwGetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    glfwSetWindowMonitor(window_, monitor, 0, 0, videoMode->width, videoMode->height, videoMode->refreshRate);
}

void ofAppGLFWWindow::onFramebufferSize(GLFWwindow* window, int width, int height) {
    auto self = static_cast<ofAppGLFWWindow*>(glfwGetWindowUserPointer(window));
    if (self->app_) self->app_->windowResized(width, height);
}

void ofAppGLFWWindow::onMouseButton(GLFWwindow* window, int button, int action, int /*mods*/) {
    auto self = static_cast<ofAppGLFWWindow*>(glfwGetWindowUserPointer(window));
    if (action != GLFW_PRESS || !self->app_) return;
    double x = 0, y = 0;
    glfwGetCursorPos(window, &x, &y);
    const double scale = self->getPixelScreenCoordScale();
    // Cursor positions come in screen points; at scale 2 a click at (100, 50) reaches the app as
    // (200, 100), matching the framebuffer pixels of getWidth.
    self->app_->mousePressed(int(x * scale), int(y * scale), button);
}

void ofAppGLFWWindow::onKey(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/) {
    auto self = static_cast<ofAppGLFWWindow*>(glfwGetWindowUserPointer(window));
    // Only presses are passed on; releases and repeats are dropped.
    if (action == GLFW_PRESS && self->app_) self->app_->keyPressed(key);
}
