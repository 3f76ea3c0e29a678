// Drawing of the latest laser frame: each frame fades the accumulated picture with a black cover,
// strokes the frame's paths into it, and shows it in the window.
#include <optional>

#include "ofApp.h"

#include "draw_arithmetic.h"
#include "heap_policy.h"
#include "host_messages.h"
#include "polyline/polyline.h"

namespace {

// A path that does not move, drawn as a round dot after all strokes.
struct Dot {
    float x;
    float y;
    ofColor color;
};

}  // namespace

void ofApp::draw() {
    std::optional<StrokeSettings> settings;
    const size_t previousPathCount = drawPaths.size();
    {
        // One consistent snapshot of what the client thread replaces.
        std::lock_guard<std::mutex> lock(handOver);
        if (isEmptyPayload(preferences) || isEmptyPayload(features)) return;
        settings = readStrokeSettings(preferences);
        if (!settings) return;  // preferences without usable numbers: skip the frame
        drawPaths = receivedPaths;
    }
    if (isMuchSmallerFrame(drawPaths.size(), previousPathCount)) returnFreedHeapMemory();

    fbo.begin(OF_FBOMODE_PERSPECTIVE | OF_FBOMODE_MATRIXFLIP);
    const int32_t w = ofGetWidth();
    const int32_t h = ofGetHeight();
    const DrawingSquare square = drawingSquare(w, h);

    ofEnableAlphaBlending();
    ofSetColor(0, 0, 0, fadeAlpha(settings->afterglow));
    ofFill();
    ofDrawRectangle(0, 0, float(w), float(h));

    beginPolylines();
    const float width = strokeWidth(settings->lineWidth, square.s);
    PolylineOptions options;
    options.joint = JointRound;
    options.cap = CapRound;
    std::vector<Dot> dots;
    for (const ColorPath& path : drawPaths) {
        const int32_t n = int32_t(path.size());
        std::vector<PolylinePoint> points(path.size());
        std::vector<PolylineColor> colors(path.size());
        const bool moved = polylineOfPath(path, square, points.data(), colors.data());
        if (moved) {
            drawPolyline(points.data(), colors.data(), n, &options, double(width));
        } else {
            const PolylineColor& first = colors[0];
            dots.push_back({float(points[0].x), float(points[0].y),
                            ofColor(first.r * 255.0f, first.g * 255.0f, first.b * 255.0f,
                                    dotAlpha(first.a, n))});
        }
    }
    endPolylines();

    const float radius = width * 0.5f;
    for (const Dot& dot : dots) {
        ofEnableAlphaBlending();
        ofSetColor(dot.color);
        ofFill();
        ofDrawCircle(dot.x, dot.y, radius);
    }
    fbo.end();

    // fbo holds colours already multiplied by their alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    fbo.draw(0, 0);

    publishOutputs();
}
