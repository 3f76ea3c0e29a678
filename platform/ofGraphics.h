// Drawing helpers over the fixed-function pipeline. All of them need the GL context current, except
// ofBackground, which only records the colour.
#pragma once

#include "ofColor.h"

// The colour the main loop clears the window to before every frame (channels clamped to 0..255).
void ofBackground(int r, int g, int b, int a);
ofColor ofGetBackgroundColor();

// Blending on with the additive equation and (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA).
void ofEnableAlphaBlending();

// The current drawing colour, each channel divided by 255 (the GL clamps it to 0..1).
void ofSetColor(int r, int g, int b, int a);
void ofSetColor(const ofColor& color);

// Shapes are drawn filled.
void ofFill();

void ofDrawRectangle(float x, float y, float w, float h);
void ofDrawCircle(float x, float y, float radius);
