/*
 * Builds an offscreen image from a texture attached as the colour buffer of a framebuffer object,
 * and switches drawing into it and back. allocate creates the texture and then the framebuffer.
 * begin stores the bound framebuffer and both matrices in saved_ and sets up the image's
 * coordinates. end restores them, so begin and end must come in pairs: a second begin before end
 * overwrites saved_.
 */
#include "ofFbo.h"

#include "ofLog.h"

ofFbo::~ofFbo() { release(); }

void ofFbo::release() {
    // Zero means none, so releasing twice, or releasing before any allocate, deletes nothing.
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    framebuffer_ = 0;
    texture_.clear();
}

void ofFbo::allocate(int width, int height, GLint internalFormat, int numSamples) {
    // Drops the old image first, so a failed allocate leaves the fbo unallocated rather than
    // holding the old size.
    release();
    if (numSamples != 0) ofLogWarning() << "ofFbo: multisampling is not supported, allocating without it";
    texture_.allocate(width, height, internalFormat);
    // isAllocated tests framebuffer_, which is still 0 here, so a refused texture leaves the fbo
    // unallocated.
    if (!texture_.isAllocated()) return;

    GLint previous = 0;
    // The caller's binding is put back afterwards, so allocating never redirects drawing already
    // in progress.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_.getTextureId(), 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // New GPU memory holds whatever was there before; start from transparent black.
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glPopAttrib();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (!complete) {
        ofLogError() << "ofFbo: could not allocate " << width << " x " << height;
        // Also deletes the texture, so getWidth and getHeight read 0.
        release();
    }
}

void ofFbo::begin(ofFboMode mode) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &saved_.framebuffer);
    glGetFloatv(GL_PROJECTION_MATRIX, saved_.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, saved_.modelview);
    // Matrices are not on the attribute stack, so they are saved separately above. The pop in end
    // restores the viewport and the matrix mode.
    glPushAttrib(GL_VIEWPORT_BIT | GL_TRANSFORM_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT | GL_COLOR_BUFFER_BIT);
    if (isAllocated()) glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);

    glMatrixMode(GL_PROJECTION);
    if (mode & OF_FBOMODE_PERSPECTIVE) {
        const int width = int(getWidth()), height = int(getHeight());
        glViewport(0, 0, width, height);
        glLoadIdentity();
        // y up from the image's bottom row (GL's row order); the flip below turns it downwards.
        if (isAllocated()) glOrtho(0, width, 0, height, -1, 1);
    }
    // The result is flip × projection. With the ortho above, y = 0 would map to device y -1, the
    // bottom; after the flip it maps to +1, the row that draw shows at the top.
    if (mode & OF_FBOMODE_MATRIXFLIP) {
        GLfloat projection[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        glLoadIdentity();
        glScalef(1, -1, 1);  // mirrors y after the projection, in normalised device coordinates
        glMultMatrixf(projection);
    }
    glMatrixMode(GL_MODELVIEW);
    if (mode & OF_FBOMODE_PERSPECTIVE) glLoadIdentity();
}

void ofFbo::end() {
    // Rebinds what begin found, which is not always the default framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(saved_.framebuffer));
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(saved_.projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(saved_.modelview);
    glPopAttrib();
}

// Texture row 0 stays at the bottom; texture_.draw turns it upright.
void ofFbo::draw(float x, float y) const { texture_.draw(x, y, getWidth(), getHeight()); }
