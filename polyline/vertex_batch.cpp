#include "polyline/vertex_batch.h"

#include <GL/gl.h>

#include <cstddef>

int32_t pushVertex(VertexBatch& batch, const double point[2], const PolylineColor& color, bool transparent) {
    const int32_t index = batch.count;
    const float x = static_cast<float>(point[0]);
    const float y = static_cast<float>(point[1]);
    const float alpha = transparent ? 0.0f : color.a;
    batch.positions.insert(batch.positions.end(), {x, y});
    batch.colors.insert(batch.colors.end(), {color.r, color.g, color.b, alpha});
    ++batch.count;
    if (batch.jump) {
        // The duplicate joins two strip pieces with degenerate triangles.
        batch.jump = false;
        batch.positions.insert(batch.positions.end(), {x, y});
        batch.colors.insert(batch.colors.end(), {color.r, color.g, color.b, alpha});
        ++batch.count;
    }
    return index;
}

void appendBatch(VertexBatch& dst, const VertexBatch& src) {
    if (dst.mode == src.mode) {
        dst.count += src.count;
        dst.positions.insert(dst.positions.end(), src.positions.begin(), src.positions.end());
        dst.colors.insert(dst.colors.end(), src.colors.begin(), src.colors.end());
        return;
    }
    if (dst.mode != GL_TRIANGLES || src.mode != GL_TRIANGLE_STRIP || src.count < 3) {
        return;
    }
    // Every strip triangle (i-2, i-1, i) in the strip's own vertex order; winding is not corrected.
    for (int32_t i = 2; i < src.count; ++i) {
        for (int32_t v = i - 2; v <= i; ++v) {
            const auto position = src.positions.begin() + 2 * v;
            const auto color = src.colors.begin() + 4 * v;
            dst.positions.insert(dst.positions.end(), position, position + 2);
            dst.colors.insert(dst.colors.end(), color, color + 4);
            ++dst.count;
        }
    }
}

void drawBatch(const VertexBatch& batch) {
    if (batch.count <= 0) {
        return;
    }
    glVertexPointer(2, GL_FLOAT, 0, batch.positions.data());
    glColorPointer(4, GL_FLOAT, 0, batch.colors.data());
    glDrawArrays(static_cast<GLenum>(batch.mode), 0, batch.count);
}
