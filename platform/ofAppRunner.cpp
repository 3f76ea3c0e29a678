#include "ofAppRunner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "ofGLIncludes.h"
#include "ofGraphics.h"
#include "ofLog.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace {
std::unique_ptr<ofAppGLFWWindow> mainWindow;
std::atomic<int> requestedFrameRate{60};  // written by any thread, read by the main loop
int appliedFrameRate = 0;                  // main thread only

// The platform's drawing defaults, set once per context.
void setDefaultStyle() {
    ofEnableAlphaBlending();
    ofSetColor(255, 255, 255, 255);
    ofFill();
}

// Clears the window to the background and sets its pixel coordinates: origin top left, y down.
void beginFrame() {
    const int width = ofGetWidth(), height = ofGetHeight();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    const ofColor background = ofGetBackgroundColor();
    glClearColor(background.r / 255.0f, background.g / 255.0f, background.b / 255.0f, background.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (width > 0 && height > 0) glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Sleeps until the next frame is due at the applied frame rate. A loop that has fallen behind by more
// than a frame starts counting afresh instead of rushing to catch up.
void waitForNextFrame(std::chrono::steady_clock::time_point& due) {
    using namespace std::chrono;
    const auto now = steady_clock::now();
    if (appliedFrameRate < 1) {
        due = now;
        return;
    }
    const auto period = duration_cast<steady_clock::duration>(duration<double>(1.0 / appliedFrameRate));
    due += period;
    if (due < now - period) due = now;
    std::this_thread::sleep_until(due);
}
}  // namespace

void ofSetupOpenGL(int width, int height, ofWindowMode mode) {
    mainWindow.reset();
    mainWindow = std::make_unique<ofAppGLFWWindow>(width, height, mode);
    if (!mainWindow->isOpen()) {
        ofLogError() << "ofSetupOpenGL: could not open a window with an OpenGL 2.1 context";
        mainWindow.reset();
        return;
    }
    setDefaultStyle();
}

int ofRunApp(ofBaseApp* app) {
    std::unique_ptr<ofBaseApp> owned(app);
    if (!mainWindow) {
        ofLogError() << "ofRunApp: no window; call ofSetupOpenGL first";
        return 1;
    }
    GLFWwindow* window = mainWindow->getGLFWWindow();
    mainWindow->setApp(app);
    app->setup();
    auto due = std::chrono::steady_clock::now();
    while (!glfwWindowShouldClose(window)) {
        appliedFrameRate = std::max(requestedFrameRate.load(), 0);
        glfwPollEvents();
        if (glfwWindowShouldClose(window)) break;
        app->update();
        beginFrame();
        app->draw();
        glfwSwapBuffers(window);
        waitForNextFrame(due);
    }
    mainWindow->setApp(nullptr);
    app->exit();
    owned.reset();  // the context is still current
    mainWindow.reset();
    return 0;
}

ofAppGLFWWindow* ofGetWindowPtr() { return mainWindow.get(); }

void ofSetFrameRate(int fps) { requestedFrameRate.store(fps); }

int ofGetTargetFrameRate() { return appliedFrameRate; }

void ofSetWindowTitle(std::string title) {
    if (mainWindow) mainWindow->setWindowTitle(title);
}

void ofSetWindowShape(int width, int height) {
    if (mainWindow) mainWindow->setWindowShape(width, height);
}

int ofGetWidth() { return mainWindow ? mainWindow->getWidth() : 0; }

int ofGetHeight() { return mainWindow ? mainWindow->getHeight() : 0; }

void ofToggleFullscreen() {
    if (mainWindow) mainWindow->toggleFullscreen();
}
