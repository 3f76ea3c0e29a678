// Cost of one ofApp::draw on realistic laser frames of 100, 1,000 and 10,000 points: the fade cover,
// the colour shaping, the strokes, the dots and the copy of the image into the window, with GL work
// finished inside the timed region. The app draws in a 696-pixel window (a 348-point window at pixel
// scale 2) with line width 3 and afterglow 4, as the host sets them, without connecting to a host:
// the payloads and the frame are set directly. Reports points of the frame message per second.
//
// The heap is set up as the program sets it up (keepFrameSizedBlocks), so that the megabytes of
// short-lived arrays of a 10,000-point draw stay in the process between draws, as they do there.
//
// Needs an X display; run it under Xvfb, e.g.
//   xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" build/bench/draw_bench
// Without DISPLAY it says so and exits successfully.
#include "ofApp.h"

#include "frame_decoding.h"
#include "heap_policy.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <utility>
#include <vector>

namespace {

constexpr int windowEdge = 696;
constexpr double Pi = 3.141592653589793;

struct Color {
    float r;
    float g;
    float b;
};

// Fully saturated colour of the given hue (0..1 around the colour wheel).
Color rainbow(double hue) {
    const auto channel = [&](double offset) {
        const double d = std::fabs(std::fmod(hue * 6 + offset, 6.0) - 3);
        return float(std::fmin(std::fmax(d - 1, 0.0), 1.0));
    };
    return {channel(0), channel(4), channel(2)};
}

// A binary frame message as the host sends it: a 4-byte header, then x, y, r, g, b per point as
// little-endian float32.
class FrameMessage {
public:
    explicit FrameMessage(int32_t capacity) : capacity_(capacity) { bytes_.assign(4, 0); }

    bool full() const { return count_ >= capacity_; }
    int32_t count() const { return count_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

    void point(double x, double y, Color c) {
        if (full()) return;
        for (const float value : {float(x), float(y), c.r, c.g, c.b}) {
            uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(uint8_t(bits >> shift));
        }
        ++count_;
    }

    // The beam travels dark to (x, y): it ends the stroke that was being drawn.
    void blank(double x, double y) { point(x, y, {0, 0, 0}); }

private:
    int32_t capacity_;
    int32_t count_ = 0;
    std::vector<uint8_t> bytes_;
};

// A 3:2 Lissajous figure, a smooth closed curve, drawn in `strokes` parts of different colours with
// dark gaps between them; `points` counts the dark ones too.
void lissajous(FrameMessage& frame, int32_t points, int32_t strokes) {
    const int32_t perStroke = std::max(points / strokes - 1, 3);
    for (int32_t s = 0; s < strokes; ++s) {
        const Color color = rainbow(double(s) / strokes);
        for (int32_t i = 0; i < perStroke; ++i) {
            const double t = 2 * Pi * (s + double(i) / (perStroke - 1) * 0.9) / strokes;
            const double x = 0.5 + 0.42 * std::sin(3 * t + Pi / 2);
            const double y = 0.5 + 0.42 * std::sin(2 * t);
            if (i == 0) frame.blank(x, y);
            frame.point(x, y, color);
        }
    }
}

// A circle whose colour runs once round the colour wheel, in `points` records with the dark one
// that leads to it.
void rainbowCircle(FrameMessage& frame, int32_t points, double cx, double cy, double radius) {
    points = std::max(points - 2, 3);
    for (int32_t i = 0; i <= points; ++i) {
        const double t = 2 * Pi * i / points;
        const double x = cx + radius * std::cos(t), y = cy + radius * std::sin(t);
        if (i == 0) frame.blank(x, y);
        frame.point(x, y, rainbow(double(i) / points));
    }
}

// A closed polygon with points spread along its edges and the beam dwelling twice at each corner,
// as laser frames do so that corners come out sharp.
void polygon(FrameMessage& frame, const std::vector<std::pair<double, double>>& corners, int32_t points,
             Color color) {
    const size_t n = corners.size();
    const int32_t perEdge = std::max((points - 2) / int32_t(n) - 2, 0);
    frame.blank(corners[0].first, corners[0].second);
    for (size_t k = 0; k < n; ++k) {
        const auto [x0, y0] = corners[k];
        const auto [x1, y1] = corners[(k + 1) % n];
        frame.point(x0, y0, color);
        frame.point(x0, y0, color);
        for (int32_t i = 0; i < perEdge; ++i) {
            const double f = double(i + 1) / (perEdge + 1);
            frame.point(x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, color);
        }
    }
    frame.point(corners[0].first, corners[0].second, color);
}

std::vector<std::pair<double, double>> star(double cx, double cy, double outer, double inner) {
    std::vector<std::pair<double, double>> corners;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? inner : outer, a = Pi * i / 5 - Pi / 2;
        corners.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return corners;
}

// A frame of exactly `points` records: a Lissajous figure in three strokes (40 %), a rainbow circle
// (20 %), a star (20 %), a square and a triangle (10 % each), then the beam parked dark in the middle.
std::vector<uint8_t> laserFrame(int32_t points) {
    FrameMessage frame(points);
    lissajous(frame, points * 4 / 10, 3);
    rainbowCircle(frame, points * 2 / 10, 0.5, 0.5, 0.2);
    polygon(frame, star(0.5, 0.5, 0.15, 0.06), points * 2 / 10, {1, 1, 0});
    polygon(frame, {{0.05, 0.05}, {0.25, 0.05}, {0.25, 0.25}, {0.05, 0.25}}, points / 10, {0, 1, 1});
    polygon(frame, {{0.85, 0.75}, {0.95, 0.95}, {0.75, 0.95}}, points / 10, {1, 0, 1});
    while (!frame.full()) frame.blank(0.5, 0.5);
    return frame.bytes();
}

void drawFrame(benchmark::State& state, ofApp& app) {
    const int32_t points = int32_t(state.range(0));
    app.receivedPaths = decodePaths(laserFrame(points));
    for (auto _ : state) {
        app.draw();
        glFinish();
    }
    state.counters["points/s"] =
        benchmark::Counter(double(points) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The window's pixel coordinates as the main loop sets them before each draw: origin top left, y down.
void useWindowCoordinates() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, ofGetWidth(), ofGetHeight());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, ofGetWidth(), ofGetHeight(), 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

}  // namespace

int main(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::cout << "draw_bench: no DISPLAY, skipped (run it under xvfb-run)" << std::endl;
        return 0;
    }
    keepFrameSizedBlocks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    ofSetupOpenGL(windowEdge, windowEdge, OF_WINDOW);
    if (!ofGetWindowPtr()) return 1;
    {
        // Destroyed before the window, while its GL context is current.
        ofApp app;
        app.fbo.allocate(windowEdge, windowEdge, GL_RGBA, 0);
        app.preferences = {{"simulationLineWidth", 3}, {"simulationAfterglow", 4}};
        app.features = {{"syphon", false}, {"ndi", false}};
        useWindowCoordinates();

        benchmark::RegisterBenchmark("BM_Draw", [&app](benchmark::State& state) { drawFrame(state, app); })
            ->Arg(100)
            ->Arg(1000)
            ->Arg(10000);
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
