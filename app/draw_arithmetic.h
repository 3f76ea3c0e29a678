// The arithmetic of frame drawing, apart from the GL calls so that it can be checked on its own.
// Single or double precision and the order of operations are as draw needs them.
#pragma once

#include <cstdint>

#include "ofMain.h"

#include "ColorPath.h"
#include "polyline/polyline.h"

// Edge, in screen points, of the drawing square in which the host states its line width.
constexpr int32_t simulationSize = 348;

// Alpha (0..255 scale, not clamped) of the black cover laid over the image each frame:
// 255 / afterglow. Afterglow 0 gives 255; a quotient beyond the int32 range is clamped to it, and
// NaN gives 255 (an opaque cover).
int32_t fadeAlpha(float afterglow);

// The square of the window's smaller side, centred in the window.
struct DrawingSquare {
    int32_t s;   // edge in pixels
    int32_t ox;  // left edge
    int32_t oy;  // top edge
};
DrawingSquare drawingSquare(int32_t w, int32_t h);

// Stroke width in pixels for a line width stated in points of the simulation square.
float strokeWidth(float lineWidth, int32_t s);

// A point's position in pixels of the image: coordinate × s + offset, in single precision.
float mapToSquare(float coordinate, int32_t s, int32_t offset);

// The point's colour raised to full brightness with its hue and saturation kept; its former
// brightness becomes its alpha. Channels are truncated to 8 bits first.
ofColor shapeColor(const ColorPoint& point);

// Alpha (0..255) of a dot that stands for n coats of alpha a (0..1): (1 - (1 - a)^n) × 255.
float dotAlpha(float a, int32_t n);

// The renderer's input for one path of n points: each point mapped into the square, its colour
// shaped and scaled to 0..1, into points[0..n) and colors[0..n). True when some point lies apart
// from the one before it (NaN positions count as apart); a path that does not move is drawn as a dot.
bool polylineOfPath(const ColorPath& path, const DrawingSquare& square, PolylinePoint* points,
                    PolylineColor* colors);
