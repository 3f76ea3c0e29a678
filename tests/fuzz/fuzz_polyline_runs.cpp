// Fuzz target: drawPolylineRuns through the collecting debug hook, so that no GL is needed. The
// bytes choose every option byte and flag, and per point the position, colour, width and segment
// length, with NaN, infinities, huge, tiny and repeated (coincident) values among the choices.
//
// Every call must end (libFuzzer's -timeout catches one that does not) and its output must be
// bounded by its input: the collected vertex count is at most VerticesPerPoint per point.
//
// Why VerticesPerPoint is a sound bound: an arc is capped at 102 pairs, 204 vertices, and an arc
// kept as a strip becomes at most 3 × 204 = 612 vertices when collected as triangles. A point is the
// joint of at most one anchor in each run that holds it, and holds in at most two runs (neighbouring
// runs share one segment). One anchor draws at most two caps (two arcs each), one joint (two arcs)
// and a few dozen straight vertices, so at most 6 × 612 + 200 = 3872 vertices; a gentle run adds 18
// vertices per point (six strip vertices, three per strip vertex as triangles) plus two end pieces
// that are anchors in all but name. Two runs per point: 2 × 4096 per point covers it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include <GL/gl.h>

#include "polyline/polyline.h"

namespace {

constexpr int64_t VerticesPerPoint = 8192;
constexpr size_t MaxPoints = 256;

void check(bool condition) {
    if (!condition) std::abort();
}

// A double chosen by one selector byte: a special value, the previous value (coincident points),
// a small screen-like value, or any bit pattern.
double pickDouble(FuzzedDataProvider& in, double previous) {
    switch (in.ConsumeIntegralInRange<uint8_t>(0, 15)) {
    case 0: return std::numeric_limits<double>::quiet_NaN();
    case 1: return std::numeric_limits<double>::infinity();
    case 2: return -std::numeric_limits<double>::infinity();
    case 3: return 0.0;
    case 4: return -0.0;
    case 5: return 1e300;
    case 6: return -1e300;
    case 7: return std::numeric_limits<double>::max();
    case 8: return std::numeric_limits<double>::denorm_min();
    case 9: return 1e-12;
    case 10: return previous;
    case 11: return previous + in.ConsumeIntegral<int8_t>() * 1e-9;
    case 12:
    case 13: return in.ConsumeIntegral<int16_t>() / 16.0;
    default: {
        const uint64_t bits = in.ConsumeIntegral<uint64_t>();
        double value;
        static_assert(sizeof value == sizeof bits, "double is 64 bits");
        __builtin_memcpy(&value, &bits, sizeof value);
        return value;
    }
    }
}

float pickFloat(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<uint8_t>(0, 7)) {
    case 0: return std::numeric_limits<float>::quiet_NaN();
    case 1: return std::numeric_limits<float>::infinity();
    case 2: return -1.0f;
    case 3: return 0.0f;
    case 4: return 1.0f;
    default: return in.ConsumeFloatingPoint<float>();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);

    VertexBatch collected;
    collected.mode = in.ConsumeBool() ? GL_TRIANGLE_STRIP : GL_TRIANGLES;
    PolylineDebug debug;
    debug.collect = true;
    debug.collectInto = &collected;

    PolylineOptions options;
    options.debug = &debug;
    options.joint = in.ConsumeIntegral<uint8_t>();
    options.cap = in.ConsumeIntegral<uint8_t>();
    options.feather = in.ConsumeBool();
    options.featherFactor = pickDouble(in, 1.0);
    options.noCapFeather = in.ConsumeBool();
    options.noSideFeather = in.ConsumeBool();

    PolylineRunFlags flags;
    flags.singleColor = in.ConsumeBool();
    flags.singleWidth = in.ConsumeBool();
    flags.noFirstCap = in.ConsumeBool();
    flags.noLastCap = in.ConsumeBool();
    flags.startAtMiddle = in.ConsumeBool();
    flags.endAtMiddle = in.ConsumeBool();
    const bool giveSegmentLengths = in.ConsumeBool();
    const bool giveFlags = in.ConsumeBool();
    const int8_t countChange = in.ConsumeIntegralInRange<int8_t>(-3, 0);  // pass fewer points, or none

    std::vector<PolylinePoint> points;
    std::vector<PolylineColor> colors;
    std::vector<double> widths;
    std::vector<double> lengths;
    PolylinePoint previous{100, 100};
    double previousWidth = 10;
    while (in.remaining_bytes() > 0 && points.size() < MaxPoints) {
        previous = {pickDouble(in, previous.x), pickDouble(in, previous.y)};
        points.push_back(previous);
        colors.push_back({pickFloat(in), pickFloat(in), pickFloat(in), pickFloat(in)});
        previousWidth = pickDouble(in, previousWidth);
        widths.push_back(previousWidth);
        lengths.push_back(pickDouble(in, 10));
    }
    if (points.empty()) {
        // Fewer than two points read nothing at all, not even the arrays.
        drawPolylineRuns(nullptr, nullptr, nullptr, countChange, &options, giveFlags ? &flags : nullptr);
        check(collected.count == 0);
        return 0;
    }
    if (giveSegmentLengths) flags.segmentLengths = lengths.data();
    const int32_t count = int32_t(points.size()) + countChange;

    const PolylineOptions optionsBefore = options;
    const PolylineRunFlags flagsBefore = flags;
    drawPolylineRuns(points.data(), colors.data(), widths.data(), count, &options, giveFlags ? &flags : nullptr);

    // The caller's records are never written.
    check(options.joint == optionsBefore.joint && options.cap == optionsBefore.cap);
    check(flags.noFirstCap == flagsBefore.noFirstCap && flags.noLastCap == flagsBefore.noLastCap &&
          flags.startAtMiddle == flagsBefore.startAtMiddle && flags.endAtMiddle == flagsBefore.endAtMiddle);
    // The collecting batch is whole, and bounded by the input.
    check(collected.count >= 0);
    check(collected.positions.size() == 2 * size_t(collected.count));
    check(collected.colors.size() == 4 * size_t(collected.count));
    check(count >= 2 || collected.count == 0);
    check(int64_t(collected.count) <= VerticesPerPoint * (count < 0 ? 0 : count));
    return 0;
}
