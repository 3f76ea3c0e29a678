/*
 * Owns one GL texture name together with its size. allocate replaces it, clear and the destructor
 * delete it, and draw maps it onto a quad.
 */
#include "ofTexture.h"

#include "ofLog.h"

ofTexture::~ofTexture() { clear(); }

void ofTexture::allocate(int width, int height, GLint internalFormat) {
    // A failed allocate therefore leaves the texture unallocated, with size 0 × 0.
    clear();
    if (width <= 0 || height <= 0) return;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // A side above the GL's limit is refused with an error logged, and nothing is created.
    if (width > maxSize || height > maxSize) {
        ofLogError() << "ofTexture: " << width << " x " << height << " exceeds the GL's limit of " << maxSize;
        return;
    }
    GLint previous = 0;
    // The caller's binding is restored below, so allocating does not change which texture later
    // drawing uses.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A null data pointer reserves storage without filling it.
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    // The size is stored only once the texture exists, so width and height stay 0 on every early
    // return.
    width_ = width;
    height_ = height;
}

void ofTexture::clear() {
    if (id_ != 0) glDeleteTextures(1, &id_);
    id_ = 0;
    width_ = height_ = 0;
}

void ofTexture::draw(float x, float y, float w, float h) const {
    if (!isAllocated()) return;
    // Restores the enables and the texture binding afterwards.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, id_);
    // Modulate multiplies each texel by the current colour, which is how the colour tints the
    // image.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Texture row 0 is the image's bottom row, so the top edge (y) takes t = 1.
    glBegin(GL_TRIANGLE_FAN);
    glTexCoord2f(0, 1); glVertex2f(x, y);
    glTexCoord2f(1, 1); glVertex2f(x + w, y);
    glTexCoord2f(1, 0); glVertex2f(x + w, y + h);
    glTexCoord2f(0, 0); glVertex2f(x, y + h);
    glEnd();
    glPopAttrib();
}
