// Runs test code inside the draw hook of the real main loop, in a fresh window.
#pragma once

#include <functional>

#include <gtest/gtest.h>

#include "ofMain.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

// Opens a window of width × height, runs body once as the first frame's draw, then closes the window.
inline void drawInWindow(int width, int height, std::function<void()> body) {
    struct OneFrameApp : ofBaseApp {
        std::function<void()> body;
        void draw() override {
            body();
            glfwSetWindowShouldClose(glfwGetCurrentContext(), GLFW_TRUE);
        }
    };
    ofSetupOpenGL(width, height, OF_WINDOW);
    ASSERT_NE(ofGetWindowPtr(), nullptr) << "no window; run under xvfb-run";
    auto app = new OneFrameApp;
    app->body = std::move(body);
    ofRunApp(app);
}

// The BGRA bytes of pixel (x, y), y counted from the top row.
inline std::vector<int> bgraAt(const ofPixels& pixels, int x, int y) {
    const unsigned char* p = pixels.getData() + (size_t(y) * pixels.getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}
