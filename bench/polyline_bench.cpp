// Tessellation speed of the stroke renderer on realistic frames. Every polyline goes through
// drawPolylineRuns with the application's options (round joints and caps) and a debug record that
// collects the geometry, so no GL time is counted. Reports points and vertices per second.
//
// The mixed frame is the ILDA scanner test pattern, read from ILDA12K.ild: set BEAMORA_ILDA to its
// path, or keep the shared data next to the repository (../shared/data/ilda); without it that
// benchmark is skipped.
#include "polyline/polyline.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Stroke {
    std::vector<PolylinePoint> points;
    std::vector<PolylineColor> colors;
};

using Frame = std::vector<Stroke>;

constexpr double Pi = 3.141592653589793;

Stroke strokeOf(std::vector<PolylinePoint> points) {
    Stroke stroke;
    stroke.colors.assign(points.size(), PolylineColor{0.2f, 1, 0.4f, 1});
    stroke.points = std::move(points);
    return stroke;
}

// A Lissajous figure across an 800-pixel frame: every joint turns a little (gentle runs).
Frame smoothCurve() {
    std::vector<PolylinePoint> points;
    for (int i = 0; i < 1000; ++i) {
        const double a = 2 * Pi * i / 1000;
        points.push_back({400 + 350 * std::sin(3 * a), 400 + 350 * std::sin(2 * a)});
    }
    return {strokeOf(std::move(points))};
}

// Steps of 10 pixels across and 20 up or down: every joint turns by about 127 degrees (anchor runs).
Frame zigzag() {
    std::vector<PolylinePoint> points;
    for (int i = 0; i < 1000; ++i) points.push_back({10.0 * (i % 80), 50.0 * (i / 80) + (i % 2 ? 20 : 0)});
    return {strokeOf(std::move(points))};
}

int32_t bigEndian16(const unsigned char* bytes) { return static_cast<int16_t>((bytes[0] << 8) | bytes[1]); }

// The first section of an ILDA file in point format 0 (3D, indexed colour), as lit strokes on an
// 800-pixel frame. Each section has a 32-byte header ("ILDA", format byte at 7, big-endian record
// count at 24), then records of 8 bytes: x, y, z as big-endian int16, a status byte (bit 6: blank)
// and a colour index, left aside here since tessellation does not depend on colour. A stroke ends
// at a blank point and where the path turns by more than a quarter turn, as the display cuts frames.
Frame ildaFrame(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Frame frame;
    constexpr size_t HeaderSize = 32, RecordSize = 8;
    if (data.size() < HeaderSize || std::string(data.begin(), data.begin() + 4) != "ILDA" || data[7] != 0) {
        return frame;
    }
    const size_t records = static_cast<size_t>((data[24] << 8) | data[25]);
    if (data.size() < HeaderSize + records * RecordSize) return frame;

    std::vector<PolylinePoint> current;
    auto endStroke = [&] {
        if (current.size() >= 2) frame.push_back(strokeOf(current));
        current.clear();
    };
    for (size_t i = 0; i < records; ++i) {
        const unsigned char* record = &data[HeaderSize + i * RecordSize];
        const bool blank = record[6] & 0x40;
        const PolylinePoint p = {400 + 400 * bigEndian16(record) / 32768.0,
                                 400 - 400 * bigEndian16(record + 2) / 32768.0};
        if (blank) {
            endStroke();
            continue;
        }
        if (!current.empty() && current.back().x == p.x && current.back().y == p.y) continue;
        if (current.size() >= 2) {
            const PolylinePoint& q = current[current.size() - 2];
            const PolylinePoint& l = current.back();
            if ((l.x - q.x) * (p.x - l.x) + (l.y - q.y) * (p.y - l.y) < 0) {
                const PolylinePoint corner = l;
                endStroke();
                current.push_back(corner);
            }
        }
        current.push_back(p);
    }
    endStroke();
    return frame;
}

std::string ildaPath() {
    if (const char* path = std::getenv("BEAMORA_ILDA")) return path;
    const std::string source = __FILE__;  // <repository>/bench/polyline_bench.cpp
    return source.substr(0, source.rfind("/bench/")) + "/../shared/data/ilda/ILDA12K.ild";
}

void drawFrame(benchmark::State& state, const Frame& frame) {
    if (frame.empty()) {
        state.SkipWithError("no frame to draw");
        return;
    }
    const double width = static_cast<double>(state.range(0));
    VertexBatch collected{0, 4, false, {}, {}};  // GL_TRIANGLES: strips are collected as triangles
    PolylineDebug debug;
    debug.collect = true;
    debug.collectInto = &collected;
    PolylineOptions options;
    options.debug = &debug;
    options.joint = JointRound;
    options.cap = CapRound;
    int64_t points = 0;
    int64_t vertices = 0;
    for (auto _ : state) {
        collected.count = 0;
        collected.positions.clear();
        collected.colors.clear();
        for (const Stroke& stroke : frame) {
            drawPolyline(stroke.points.data(), stroke.colors.data(), static_cast<int32_t>(stroke.points.size()),
                         &options, width);
            points += static_cast<int64_t>(stroke.points.size());
        }
        vertices += collected.count;
        benchmark::DoNotOptimize(collected.positions.data());
    }
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
    state.counters["vertices/s"] = benchmark::Counter(static_cast<double>(vertices), benchmark::Counter::kIsRate);
}

void BM_SmoothCurve(benchmark::State& state) {
    static const Frame frame = smoothCurve();
    drawFrame(state, frame);
}

void BM_Zigzag(benchmark::State& state) {
    static const Frame frame = zigzag();
    drawFrame(state, frame);
}

void BM_IldaTestPattern(benchmark::State& state) {
    static const Frame frame = ildaFrame(ildaPath());
    drawFrame(state, frame);
}

}  // namespace

BENCHMARK(BM_SmoothCurve)->Arg(1)->Arg(3)->Arg(10);
BENCHMARK(BM_Zigzag)->Arg(1)->Arg(3)->Arg(10);
BENCHMARK(BM_IldaTestPattern)->Arg(1)->Arg(3)->Arg(10);

BENCHMARK_MAIN();
