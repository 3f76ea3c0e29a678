/*
 * Keeps the background colour for the main loop and sends colours, fill mode, blending and
 * immediate-mode shapes to the current GL context.
 */
#include "ofGraphics.h"

#include <algorithm>
#include <cmath>

#include "ofGLIncludes.h"

namespace {
ofColor background(0, 0, 0, 255);
constexpr int circleResolution = 32;  // segments of a circle
constexpr float twoPi = 6.2831853f;
}  // namespace

void ofBackground(int r, int g, int b, int a) {
    // Clamping first matters because ofColor wraps out-of-range values: 300 would become 44, but
    // here it becomes 255.
    auto channel = [](int v) { return float(std::clamp(v, 0, 255)); };
    background = ofColor(channel(r), channel(g), channel(b), channel(a));
}

ofColor ofGetBackgroundColor() { return background; }

void ofEnableAlphaBlending() {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void ofSetColor(int r, int g, int b, int a) {
    // 255 maps to 1.0 and 128 to about 0.5.
    glColor4f(float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f);
}

void ofSetColor(const ofColor& color) { ofSetColor(color.r, color.g, color.b, color.a); }

void ofFill() { glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); }

void ofDrawRectangle(float x, float y, float w, float h) {
    // A fan of four corners draws two triangles covering the rectangle.
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(x, y);
    glVertex2f(x + w, y);
    glVertex2f(x + w, y + h);
    glVertex2f(x, y + h);
    glEnd();
}

void ofDrawCircle(float x, float y, float radius) {
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(x, y);
    // The loop runs 33 times and the last angle is 0 again, so the rim closes on its first vertex:
    // 34 vertices in all, with the centre.
    for (int i = 0; i <= circleResolution; ++i) {
        const float angle = twoPi * float(i % circleResolution) / float(circleResolution);
        glVertex2f(x + radius * std::cos(angle), y + radius * std::sin(angle));
    }
    glEnd();
}
