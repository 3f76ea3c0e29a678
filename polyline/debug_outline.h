// The debug hooks: collecting a run's geometry and outlining its triangles.
#pragma once

#include "polyline/polyline.h"

#include <initializer_list>

// Ends a run drawer: draws the run's batches in the given order, or appends them to the debug
// record's collecting batch instead, then outlines each of them when the debug record asks for it.
void drawRunBatches(std::initializer_list<const VertexBatch*> batches, const PolylineOptions* options);

// The debug record's collecting batch when a run of triangles can be tessellated straight into it:
// it collects triangles and nothing is outlined. Null otherwise.
VertexBatch* collectingTriangles(const PolylineOptions* options);

// Outlines every triangle of batch in translucent red, one thin polyline per triangle.
void drawWireframe(const VertexBatch& batch);
