// Public interface of the stroke renderer: turns a polyline with a colour per point and a line width
// into feathered, anti-aliased triangles and draws them through OpenGL client-side arrays.
#pragma once

#include <cstdint>

#include "polyline/float_array.h"

struct PolylinePoint {
    double x;
    double y;
};

struct PolylineColor {
    float r;
    float g;
    float b;
    float a;
};

enum JointStyle : uint8_t { JointMiter = 0, JointBevel = 1, JointRound = 2 };

enum CapStyle : uint8_t { CapButt = 0, CapRound = 1, CapSquare = 2 };

// Tens digit of PolylineOptions::cap: which ends of the polyline get no cap.
enum CapSkip : uint8_t { CapSkipLast = 10, CapSkipFirst = 20, CapSkipBoth = 30 };

// Vertices drawn with one glDrawArrays call, in GL_TRIANGLES (4) or GL_TRIANGLE_STRIP (5) mode.
// positions holds 2 floats per vertex, colors 4.
struct VertexBatch {
    int32_t count = 0;
    int32_t mode = 4;
    bool jump = false;  // the next pushVertex writes its vertex twice (joins strip pieces)
    FloatArray positions;
    FloatArray colors;
};

struct PolylineDebug {
    bool wireframe = false;            // outline every triangle after drawing or collecting it
    bool collect = false;              // append the geometry to collectInto instead of drawing it
    VertexBatch* collectInto = nullptr;
};

struct PolylineOptions {
    PolylineDebug* debug = nullptr;
    uint8_t joint = JointMiter;  // a JointStyle
    uint8_t cap = CapButt;       // units digit: CapStyle; tens digit: CapSkip
    bool feather = false;
    double featherFactor = 0;
    bool noCapFeather = false;
    bool noSideFeather = false;
};

struct PolylineRunFlags {
    bool singleColor = false;  // every point takes colors[0]
    bool singleWidth = false;  // every point takes widths[0]
    bool noFirstCap = false;
    bool noLastCap = false;
    bool startAtMiddle = false;  // the run begins at the middle of its first segment
    bool endAtMiddle = false;    // the run ends at the middle of its last segment
    const double* segmentLengths = nullptr;  // element i: length from point i-1 to i; null: computed
};

// Switch the client-array and blending state on before drawing polylines, and off afterwards.
void beginPolylines();
void endPolylines();

// Draws one polyline of count points at one full line width in pixels. options may be null.
void drawPolyline(const PolylinePoint* points, const PolylineColor* colors, int32_t count,
                  const PolylineOptions* options, double width);

// Draws one polyline with a width per point; options and runFlags may be null.
void drawPolylineRuns(const PolylinePoint* points, const PolylineColor* colors, const double* widths,
                      int32_t count, const PolylineOptions* options, const PolylineRunFlags* runFlags);
