/*
 * Merges one vertex batch into another and draws a batch from client-side arrays with a single
 * glDrawArrays call.
 */
#include "polyline/vertex_batch.h"

#include <GL/gl.h>

#include <cstring>

void appendBatch(VertexBatch& dst, const VertexBatch& src) {
    if (dst.mode == src.mode) {
        dst.count += src.count;
        dst.positions.append(src.positions.begin(), src.positions.end());
        dst.colors.append(src.colors.begin(), src.colors.end());
        return;
    }
    // Any other pair of modes, or a strip of fewer than three vertices, appends nothing and leaves
    // dst unchanged.
    if (dst.mode != GL_TRIANGLES || src.mode != GL_TRIANGLE_STRIP || src.count < 3) {
        return;
    }
    // Every strip triangle (i-2, i-1, i) in the strip's own vertex order; winding is not corrected.
    const int32_t triangles = src.count - 2;
    VertexSlots slots = appendSlots(dst, 3 * triangles);
    const float* position = src.positions.data();
    const float* color = src.colors.data();
    for (int32_t i = 0; i < triangles; ++i) {
        // Triangle i reads strip vertices i, i+1 and i+2: six position floats and twelve colour
        // floats starting at vertex i.
        std::memcpy(slots.position + 6 * i, position + 2 * i, 6 * sizeof(float));
        std::memcpy(slots.color + 12 * i, color + 4 * i, 12 * sizeof(float));
    }
}

void drawBatch(const VertexBatch& batch) {
    if (batch.count <= 0) {
        return;
    }
    // These pointers take effect only with the vertex and colour client states enabled, which this
    // function does not do.
    glVertexPointer(2, GL_FLOAT, 0, batch.positions.data());
    glColorPointer(4, GL_FLOAT, 0, batch.colors.data());
    glDrawArrays(static_cast<GLenum>(batch.mode), 0, batch.count);
}
