// Working records of one renderer call: the offset geometry at the ends of a segment or at a joint,
// and the anchor that holds a start, joint and end point with everything computed for them.
#pragma once

#include "polyline/polyline.h"

#include <GL/gl.h>

// Offsets point to the outer side of a turn; the inner side is reached by subtracting them.
struct EndFrame {
    double coreMiter[2] = {0, 0};     // joint: joint point to where the outer core edges cross
    double fadeMiter[2] = {0, 0};     // joint: coreMiter scaled by R / t
    double coreOffset[2] = {0, 0};    // unit normal times coreHalfWidth
    double fadeOffset[2] = {0, 0};    // unit normal times fadeWidth
    double nudge[2] = {0, 0};         // unit direction of the segment, or shortened to 0.01
    double inCoreOffset[2] = {0, 0};  // joint: incoming segment's core offset
    double inFadeOffset[2] = {0, 0};  // joint: incoming segment's fade offset
    float coreHalfWidth = 0;          // t
    float fadeWidth = 0;              // R
    bool coreDegenerate = false;
    bool fadeDegenerate = false;
    bool crossOnFirst = false;
    double coreCross[2] = {0, 0};
    double fadeCross[2] = {0, 0};
    float crossParam = 0;
    bool capCut = false;
    uint8_t style = 0;  // start or end frame: CapStyle; joint frame: JointStyle drawn
};

struct Anchor {
    PolylinePoint points[3] = {};  // start, joint, end
    PolylineColor colors[3] = {};
    double widths[3] = {0, 0, 0};
    double capStart[2] = {0, 0};   // zero: no cap
    double capEnd[2] = {0, 0};
    EndFrame frames[3];            // start, joint, end
    VertexBatch batch{0, GL_TRIANGLES, false, {}, {}};
};
