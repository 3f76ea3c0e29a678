// The GL renderer's reading back of what has been drawn.
#pragma once

#include "ofPixels.h"

class ofBaseGLRenderer {
public:
    // Reads the whole current viewport of the bound framebuffer into pixels, as BGRA, row 0 the top
    // row. Needs the GL context current; before anything is bound that is the window's back buffer.
    void saveFullViewport(ofPixels& pixels) const;
};

ofBaseGLRenderer* ofGetGLRenderer();
