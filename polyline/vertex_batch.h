// The operations on a VertexBatch: push one vertex, append one batch to another, draw.
#pragma once

#include "polyline/polyline.h"

#include <cstring>

// Room made at the end of a batch for vertices that are then written in order with writeVertex or
// writePoint, so that a run of known length grows the arrays once rather than value by value. For
// batches whose jump is clear: a jump is honoured by pushVertex only.
struct VertexSlots {
    float* position;
    float* color;
};

// Makes room for n more vertices and raises the count by n; every one of them must be written.
inline VertexSlots appendSlots(VertexBatch& batch, int32_t n) {
    batch.count += n;
    return {batch.positions.extend(2 * static_cast<size_t>(n)), batch.colors.extend(4 * static_cast<size_t>(n))};
}

inline void writeVertex(VertexSlots& slots, float x, float y, const PolylineColor& color, float alpha) {
    // Whole vertices at a time: one store for the position, one for the colour.
    const float position[2] = {x, y};
    const float rgba[4] = {color.r, color.g, color.b, alpha};
    std::memcpy(slots.position, position, sizeof position);
    std::memcpy(slots.color, rgba, sizeof rgba);
    slots.position += 2;
    slots.color += 4;
}

inline void writePoint(VertexSlots& slots, PolylinePoint point, const PolylineColor& color,
                       bool transparent = false) {
    writeVertex(slots, static_cast<float>(point.x), static_cast<float>(point.y), color,
                transparent ? 0.0f : color.a);
}

// Appends one vertex (rounded to float) and returns its index; transparent writes alpha 0.
// With batch.jump set the vertex is written twice and jump is cleared.
inline int32_t pushVertex(VertexBatch& batch, const double point[2], PolylineColor color, bool transparent) {
    const int32_t index = batch.count;
    const float x = static_cast<float>(point[0]);
    const float y = static_cast<float>(point[1]);
    const float alpha = transparent ? 0.0f : color.a;
    // The duplicate of a jump joins two strip pieces with degenerate triangles.
    const int32_t copies = batch.jump ? 2 : 1;
    batch.jump = false;
    VertexSlots slots = appendSlots(batch, copies);
    for (int32_t k = 0; k < copies; ++k) writeVertex(slots, x, y, color, alpha);
    return index;
}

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
