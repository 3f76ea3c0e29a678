// A 2D RGBA texture on the GPU, owned by this object (moved, never copied).
#pragma once

#include "ofGLIncludes.h"

class ofTexture {
public:
    ofTexture() = default;
    ~ofTexture();
    ofTexture(const ofTexture&) = delete;
    ofTexture& operator=(const ofTexture&) = delete;

    // Replaces the texture by a new one of width × height texels; its content is undefined. Needs a
    // current GL context. A size that is not positive, or one the GL refuses, leaves it unallocated.
    void allocate(int width, int height, GLint internalFormat);
    void clear();

    bool isAllocated() const { return id_ != 0; }
    GLuint getTextureId() const { return id_; }
    GLenum getTextureTarget() const { return GL_TEXTURE_2D; }
    float getWidth() const { return float(width_); }
    float getHeight() const { return float(height_); }

    // Whether the image's top row is stored in texture row 0. Our textures keep GL's order, bottom
    // row first, so this is false.
    bool isFlipped() const { return false; }

    // Draws the texture upright into the rectangle (x, y, w, h) of the current coordinates, whose y
    // axis points down, with the current colour as a tint.
    void draw(float x, float y, float w, float h) const;

private:
    GLuint id_ = 0;
    int width_ = 0;
    int height_ = 0;
};
