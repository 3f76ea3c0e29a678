// The three operations on a VertexBatch: push one vertex, append one batch to another, draw.
#pragma once

#include "polyline/polyline.h"

// Appends one vertex (rounded to float) and returns its index; transparent writes alpha 0.
// With batch.jump set the vertex is written twice and jump is cleared.
int32_t pushVertex(VertexBatch& batch, const double point[2], const PolylineColor& color, bool transparent);

// Appends src to dst: same modes concatenate; a strip into triangles is split into triangles;
// anything else appends nothing.
void appendBatch(VertexBatch& dst, const VertexBatch& src);

// One glDrawArrays over client-side arrays; no GL call at all for an empty batch.
void drawBatch(const VertexBatch& batch);
