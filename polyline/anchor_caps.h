// Caps at the outer points of an anchor, knife-cut where they overlap the other half segment.
#pragma once

#include "polyline/anchor.h"

void emitAnchorCaps(const PolylinePoint points[3], const PolylineColor colors[3], const EndFrame frames[3],
                    VertexBatch& batch, const double capStart[2], const double capEnd[2]);
