// Tessellation speed of the stroke renderer on frames as the display strokes them: each frame is
// sent as a frame message, decoded into paths (a turn sharper than a right angle starts a new path)
// and mapped into an 800-pixel square, and every moving path goes through drawPolyline with the
// display's round joints and caps and a debug record that collects the geometry, so that no GL time
// is counted. The heap is set up as the program sets it up.
//
// Frames: a circle, a zigzag of 150-degree turns and a spiral of 1,000 points each, and the ILDA
// sample frames (from $BEAMORA_ILDA or the shared data next to the repository; skipped without
// them), at line widths of 1, 3 and 10 pixels. Reports the time per point, collected vertices per second,
// and heap allocations per frame, counted by this program's operator new.
#include "draw_arithmetic.h"
#include "frame_decoding.h"
#include "frame_message.h"
#include "heap_policy.h"
#include "ilda_reader.h"
#include "polyline/polyline.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

int64_t allocations = 0;

}  // namespace

// Counts every allocation of the program; the renderer allocates only through its vectors.
void* operator new(size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

constexpr double Pi = 3.141592653589793;
constexpr int32_t Points = 1000;
constexpr ColorPoint Green = {0, 0, 0.2f, 1, 0.4f};

struct Stroke {
    std::vector<PolylinePoint> points;
    std::vector<PolylineColor> colors;
};

using Frame = std::vector<Stroke>;

ColorPoint at(double x, double y, const ColorPoint& color = Green) {
    return {float(x), float(y), color.r, color.g, color.b};
}

// The strokes that draw gives the renderer for these points in an 800-pixel window.
Frame strokesOf(const std::vector<ColorPoint>& points) {
    const DrawingSquare square = drawingSquare(800, 800);
    Frame frame;
    for (const ColorPath& path : decodePaths(frameMessage(points))) {
        Stroke stroke{std::vector<PolylinePoint>(path.size()), std::vector<PolylineColor>(path.size())};
        if (polylineOfPath(path, square, stroke.points.data(), stroke.colors.data())) {
            frame.push_back(std::move(stroke));
        }
    }
    return frame;
}

// Every joint turns a little: one gentle run.
std::vector<ColorPoint> circle() {
    std::vector<ColorPoint> points;
    for (int32_t i = 0; i < Points; ++i) {
        const double a = 2 * Pi * i / Points;
        points.push_back(at(0.5 + 0.4 * std::cos(a), 0.5 + 0.4 * std::sin(a)));
    }
    return points;
}

// Five turns outwards: gentle joints, the inner ones turning more.
std::vector<ColorPoint> spiral() {
    std::vector<ColorPoint> points;
    for (int32_t i = 0; i < Points; ++i) {
        const double a = 10 * Pi * i / Points;
        const double r = 0.05 + 0.4 * i / Points;
        points.push_back(at(0.5 + r * std::cos(a), 0.5 + r * std::sin(a)));
    }
    return points;
}

// Rows of 16-pixel strokes turning by 150 degrees at every point, so that the display draws each
// stroke on its own with two round caps. A blank point starts each row.
std::vector<ColorPoint> zigzag() {
    constexpr int32_t PerRow = 160;
    const double step = 0.02 * std::cos(75 * Pi / 180);
    const double rise = 0.02 * std::sin(75 * Pi / 180);
    std::vector<ColorPoint> points;
    for (int32_t i = 0; i < Points; ++i) {
        const int32_t row = i / PerRow;
        const int32_t k = i % PerRow;
        const ColorPoint p = at(0.08 + k * step, 0.1 + row * 0.12 + (k % 2 ? rise : 0));
        points.push_back(k == 0 ? ColorPoint{p.x, p.y, 0, 0, 0} : p);
    }
    return points;
}

void tessellate(benchmark::State& state, const Frame& frame, double width) {
    VertexBatch collected{0, 4, false, {}, {}};  // GL_TRIANGLES: strips are collected as triangles
    PolylineDebug debug;
    debug.collect = true;
    debug.collectInto = &collected;
    PolylineOptions options;
    options.debug = &debug;
    options.joint = JointRound;
    options.cap = CapRound;
    const auto drawFrame = [&] {
        collected.count = 0;
        collected.positions.clear();
        collected.colors.clear();
        for (const Stroke& stroke : frame) {
            drawPolyline(stroke.points.data(), stroke.colors.data(), int32_t(stroke.points.size()), &options, width);
        }
    };
    drawFrame();  // the first frame sizes whatever is kept for the next
    int64_t points = 0;
    int64_t vertices = 0;
    const int64_t allocationsBefore = allocations;
    for (auto _ : state) {
        drawFrame();
        for (const Stroke& stroke : frame) points += int64_t(stroke.points.size());
        vertices += collected.count;
        benchmark::DoNotOptimize(collected.positions.data());
    }
    const int64_t allocated = allocations - allocationsBefore;  // before the counters allocate their own
    using benchmark::Counter;
    state.counters["time/point"] = Counter(double(points), Counter::kIsRate | Counter::kInvert);
    state.counters["vertices/s"] = Counter(double(vertices), Counter::kIsRate);
    state.counters["allocs/frame"] = Counter(double(allocated), Counter::kAvgIterations);
}

}  // namespace

int main(int argc, char** argv) {
    keepFrameSizedBlocks();
    std::vector<std::pair<std::string, std::vector<ColorPoint>>> sources = {
        {"circle", circle()}, {"zigzag", zigzag()}, {"spiral", spiral()}};
    for (const char* name : {"ILDA12K.ild", "euskal18.ild", "lase_title.ild"}) {
        const auto frames = readIldaFrames(ildaSampleDirectory() + "/" + name);
        if (!frames.empty()) sources.emplace_back(name, frames[0]);
    }
    static std::vector<std::pair<std::string, Frame>> frames;
    for (const auto& [name, points] : sources) frames.emplace_back(name, strokesOf(points));
    for (const auto& [name, frame] : frames) {
        for (const double width : {1.0, 3.0, 10.0}) {
            const std::string title = "tessellate/" + name + "/width:" + std::to_string(int(width));
            benchmark::RegisterBenchmark(title.c_str(), tessellate, frame, width);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
