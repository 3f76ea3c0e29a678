// The two half segments of an anchor and the fill of its joint.
#pragma once

#include "polyline/anchor.h"

void emitAnchorJoint(const PolylinePoint points[3], const PolylineColor colors[3], const EndFrame frames[3],
                     VertexBatch& batch, const double capStart[2], const double capEnd[2]);
