// The operations on a VertexBatch: push one vertex, append one batch to another, draw.
#pragma once

#include "polyline/polyline.h"

// Appends one vertex (rounded to float) and returns its index; transparent writes alpha 0.
// With batch.jump set the vertex is written twice and jump is cleared.
int32_t pushVertex(VertexBatch& batch, const double point[2], const PolylineColor& color, bool transparent);

// pushVertex for a point held as a PolylinePoint.
inline int32_t pushPoint(VertexBatch& batch, PolylinePoint point, const PolylineColor& color,
                         bool transparent = false) {
    const double xy[2] = {point.x, point.y};
    return pushVertex(batch, xy, color, transparent);
}

// Vertex i of a batch, read back.
inline PolylinePoint vertexPoint(const VertexBatch& batch, int32_t i) {
    return {batch.positions[2 * i], batch.positions[2 * i + 1]};
}

inline PolylineColor vertexColor(const VertexBatch& batch, int32_t i) {
    const float* c = &batch.colors[4 * i];
    return {c[0], c[1], c[2], c[3]};
}

// Appends src to dst: same modes concatenate; a strip into triangles is split into triangles;
// anything else appends nothing.
void appendBatch(VertexBatch& dst, const VertexBatch& src);

// One glDrawArrays over client-side arrays; no GL call at all for an empty batch.
void drawBatch(const VertexBatch& batch);
