/*
 * Reads the pixels of the current viewport back from the GL into memory; the renderer is one
 * shared instance.
 */
#include "ofGLRenderer.h"

#include "ofGLIncludes.h"

void ofBaseGLRenderer::saveFullViewport(ofPixels& pixels) const {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // A viewport with a zero side leaves pixels empty, and nothing is read.
    pixels.allocate(viewport[2], viewport[3], OF_PIXELS_BGRA);
    if (!pixels.isAllocated()) return;
    // Tightly packed rows match ofPixels' layout: each BGRA row is a multiple of 4 bytes. The pop
    // restores the caller's pack settings.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_BGRA, GL_UNSIGNED_BYTE, pixels.getData());
    glPopClientAttrib();
    // GL returns the bottom row first.
    pixels.mirrorVertically();
}

ofBaseGLRenderer* ofGetGLRenderer() {
    // Built on the first call; every call returns the same object.
    static ofBaseGLRenderer renderer;
    return &renderer;
}
