// Tessellates one anchor (start, joint, end) into anchor.batch.
#pragma once

#include "polyline/anchor.h"

void tessellateAnchor(Anchor& anchor, const PolylineOptions* options, bool capAtStart, bool capAtEnd);
