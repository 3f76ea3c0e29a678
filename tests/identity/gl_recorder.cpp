// Stand-ins for the GL entry points that the renderer calls. Linked into the test program, they take
// the place of the GL library's own: each call goes into the digest with its arguments, and a draw
// with the vertices and colours that the array pointers give it. No GL context is needed.
#include "output_digest.h"

#include <GL/gl.h>

namespace {

enum Call : uint32_t {
    EnableClientState = 1, DisableClientState, Enable, Disable, BlendFunc, VertexPointer, ColorPointer, DrawArrays
};

const float* vertexArray = nullptr;
const float* colorArray = nullptr;
GLint vertexSize = 0;
GLint colorSize = 0;

void record(Call call, uint32_t a, uint32_t b = 0, uint32_t c = 0) {
    OutputDigest& digest = glDigest();
    digest.add(call);
    digest.add(a);
    digest.add(b);
    digest.add(c);
}

}  // namespace

OutputDigest& glDigest() {
    static OutputDigest digest;
    return digest;
}

extern "C" {

void glEnableClientState(GLenum array) { record(EnableClientState, array); }
void glDisableClientState(GLenum array) { record(DisableClientState, array); }
void glEnable(GLenum cap) { record(Enable, cap); }
void glDisable(GLenum cap) { record(Disable, cap); }
void glBlendFunc(GLenum source, GLenum destination) { record(BlendFunc, source, destination); }

void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    record(VertexPointer, uint32_t(size), type, uint32_t(stride));
    vertexArray = static_cast<const float*>(pointer);
    vertexSize = size;
}

void glColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    record(ColorPointer, uint32_t(size), type, uint32_t(stride));
    colorArray = static_cast<const float*>(pointer);
    colorSize = size;
}

// Only tightly packed float arrays are read, which is all the renderer hands over.
void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    record(DrawArrays, mode, uint32_t(first), uint32_t(count));
    glDigest().addFloats(vertexArray + first * vertexSize, size_t(count) * size_t(vertexSize));
    glDigest().addFloats(colorArray + first * colorSize, size_t(count) * size_t(colorSize));
}

}  // extern "C"
