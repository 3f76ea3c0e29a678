// An offscreen RGBA image to draw into, shown later through its texture.
#pragma once

#include "ofGLIncludes.h"
#include "ofTexture.h"

// Options of ofFbo::begin, to be combined.
enum ofFboMode {
    OF_FBOMODE_NODEFAULTS = 0,   // keep the viewport and matrices as they are
    OF_FBOMODE_PERSPECTIVE = 1,  // the image's own viewport and pixel coordinates
    OF_FBOMODE_MATRIXFLIP = 2,   // y runs down from the image's top row as it is shown
};

inline ofFboMode operator|(ofFboMode a, ofFboMode b) { return ofFboMode(int(a) | int(b)); }

class ofFbo {
public:
    ofFbo() = default;
    ~ofFbo();
    ofFbo(const ofFbo&) = delete;
    ofFbo& operator=(const ofFbo&) = delete;

    // Replaces the image by a new one of width × height pixels, cleared to transparent black. Needs a
    // current GL context. Multisampling is not offered: numSamples must be 0. A size that is not
    // positive or that the GL refuses leaves the fbo unallocated (of size 0 × 0).
    void allocate(int width, int height, GLint internalFormat = GL_RGBA, int numSamples = 0);
    bool isAllocated() const { return framebuffer_ != 0; }

    // Directs drawing into the image until end(). Saves the viewport, the matrices, the colour, the
    // fill mode and the blending, which end() restores together with the framebuffer that was bound.
    // With OF_FBOMODE_PERSPECTIVE | OF_FBOMODE_MATRIXFLIP, coordinates are the image's pixels with
    // the origin at its top-left corner as draw() shows it, y pointing down. Drawing into an
    // unallocated fbo with OF_FBOMODE_PERSPECTIVE lands nowhere (its viewport is empty).
    void begin(ofFboMode mode = OF_FBOMODE_PERSPECTIVE | OF_FBOMODE_MATRIXFLIP);
    void end();

    // Draws the image upright with its top-left corner at (x, y), at its own width and height.
    void draw(float x, float y) const;

    const ofTexture& getTexture() const { return texture_; }
    ofTexture& getTexture() { return texture_; }
    float getWidth() const { return texture_.getWidth(); }
    float getHeight() const { return texture_.getHeight(); }

private:
    void release();

    struct SavedView {
        GLint framebuffer = 0;
        GLfloat projection[16] = {};
        GLfloat modelview[16] = {};
    };

    GLuint framebuffer_ = 0;
    ofTexture texture_;
    SavedView saved_;
};
