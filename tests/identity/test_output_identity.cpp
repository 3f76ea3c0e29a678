// The renderer's output, pinned. Twenty thousand random polylines through every joint, cap,
// cap-skipping, feathering and debug option, with widths from hairlines to 60 pixels, a colour and
// a width per point, very short and coincident segments, full reversals and NaN or infinite
// coordinates, and the ILDA sample frames decoded and stroked as the display strokes them, all go
// into one digest: every GL call with its arguments, the vertices and colours of every draw, and
// everything collected through the debug hook.
//
// The expected digests were taken from the renderer before its memory handling was reworked for
// speed: work on speed must leave them as they are. A change that is meant to alter what is drawn
// updates them, and says why.
#include "draw_arithmetic.h"  // before GL/gl.h: the platform's header brings GLEW, which must come first
#include "frame_decoding.h"
#include "frame_message.h"
#include "ilda_reader.h"
#include "output_digest.h"
#include "polyline/polyline.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr int32_t Cases = 20000;
constexpr int32_t CasesPerGroup = 1000;

// Digest after every group of CasesPerGroup random cases, so that a difference shows where it starts.
const uint64_t ExpectedRandomDigests[Cases / CasesPerGroup] = {
    0x60c9c0b2e212b245ull, 0x2c02307bd9076ce9ull,
    0xcc2de30b63654503ull, 0x6b1f75b16db64631ull,
    0x979dd6a6d81cddc6ull, 0x19f84f23cedcfdbaull,
    0x8792dd45425bfc02ull, 0xbc751e41a8c5ea51ull,
    0xd124c1ad10186c26ull, 0xa777f6569205b516ull,
    0x869a29882d609e92ull, 0x0e6ad94f1f4ce43cull,
    0xa3b6e327ae524ce5ull, 0x77ac4f051e94ff64ull,
    0x89acbe102bf06f1eull, 0xf4f4d95b5f1f3356ull,
    0x3d1e440fecefc859ull, 0x2353b8ab801b1a15ull,
    0xa7940d9c23b79230ull, 0x127654e87f85b468ull,
};

// Digest of each sample file, stroked at widths 1, 3 and 10.
const std::pair<const char*, uint64_t> ExpectedIldaDigests[] = {
    {"ILDA12K.ild", 0xdff7a45395ab8acfull},
    {"euskal18.ild", 0x47cecc28ed5b4c75ull},
    {"lase_title.ild", 0x975bc6ce0e4f420aull},
};

// Digest of the paths decoded from 2,000 random frame messages.
constexpr uint64_t ExpectedDecodingDigest = 0x4d275c83fc389b89ull;

// splitmix64: the same sequence on every machine.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    double uniform() { return double(next() >> 11) * 0x1p-53; }  // [0, 1)
    double between(double low, double high) { return low + (high - low) * uniform(); }
    int32_t below(int32_t n) { return int32_t(next() % uint64_t(n)); }
    bool chance(double p) { return uniform() < p; }
    template <typename T, size_t N>
    T pick(const T (&values)[N]) { return values[below(int32_t(N))]; }

private:
    uint64_t state_;
};

double randomWidth(Random& random) {
    static const double edges[] = {0, 0.5, 0.999, 1, 1.5, 1.5999, 1.6, 2, 2.5, 3, 4, 5, 6, 7};
    static const double odd[] = {-1, NaN, Inf, 1e6};
    switch (random.below(40)) {
    case 0: return random.pick(odd);
    case 1: case 2: case 3: case 4: case 5: return random.pick(edges);
    default: return std::exp(random.between(std::log(0.3), std::log(60.0)));
    }
}

double segmentLength(Random& random) {
    switch (random.below(24)) {
    case 0: return 0;  // coincident with the point before
    case 1: return 1e-12 * random.below(20);
    case 2: return random.between(1e-9, 1e-5);
    case 3: case 4: return random.between(0.01, 0.5);
    default: return std::exp(random.between(std::log(0.5), std::log(300.0)));
    }
}

// A path that turns gently, moderately or sharply, runs straight back on itself, or moves along
// whole-pixel rows and columns; now and then a coordinate is NaN, infinite or huge.
std::vector<PolylinePoint> randomPath(Random& random, int32_t count) {
    std::vector<PolylinePoint> points;
    const bool onPixelGrid = random.chance(0.1);
    PolylinePoint p = {random.between(0, 800), random.between(0, 800)};
    if (onPixelGrid) p = {std::floor(p.x), std::floor(p.y)};
    double heading = random.between(0, 2 * Pi);
    for (int32_t i = 0; i < count; ++i) {
        points.push_back(p);
        if (onPixelGrid) {
            const double step = random.below(40);
            p = random.chance(0.5) ? PolylinePoint{p.x + (random.chance(0.5) ? step : -step), p.y}
                                   : PolylinePoint{p.x, p.y + (random.chance(0.5) ? step : -step)};
            continue;
        }
        if (points.size() >= 2 && random.chance(0.08)) {
            // Straight back along the last segment, by half, all or twice its length.
            const PolylinePoint& before = points[points.size() - 2];
            static const double scales[] = {0.5, 1, 2};
            const double scale = random.pick(scales);
            p = {p.x + (before.x - p.x) * scale, p.y + (before.y - p.y) * scale};
            continue;
        }
        switch (random.below(8)) {
        case 0: case 1: case 2: heading += random.between(-0.2, 0.2); break;
        case 3: case 4: heading += random.chance(0.5) ? random.between(0.2, 0.5) : -random.between(0.2, 0.5); break;
        case 5: heading += Pi / 2; break;
        default: heading += random.chance(0.5) ? random.between(0.5, 3.1) : -random.between(0.5, 3.1); break;
        }
        const double length = segmentLength(random);
        p = {p.x + length * std::cos(heading), p.y + length * std::sin(heading)};
    }
    if (count > 0 && random.chance(0.02)) {
        static const double odd[] = {NaN, Inf, -Inf, 1e300};
        PolylinePoint& q = points[size_t(random.below(count))];
        (random.chance(0.5) ? q.x : q.y) = random.pick(odd);
    }
    return points;
}

int32_t randomCount(Random& random) {
    const int32_t r = random.below(20);
    if (r == 0) return random.below(2);
    if (r <= 8) return 2 + random.below(3);
    if (r <= 15) return 5 + random.below(8);
    return 13 + random.below(28);
}

PolylineOptions randomOptions(Random& random) {
    static const double factors[] = {1, 2, 0.5, 0, NaN, 1.5};
    PolylineOptions options;
    options.joint = uint8_t(random.chance(0.04) ? random.below(256) : random.below(3));
    options.cap = uint8_t(random.chance(0.04) ? random.below(256) : random.below(3) + 10 * random.below(4));
    options.feather = random.chance(0.3);
    options.featherFactor = random.chance(0.5) ? random.pick(factors) : random.between(0, 4);
    options.noCapFeather = random.chance(0.3);
    options.noSideFeather = random.chance(0.3);
    return options;
}

void addBatch(OutputDigest& digest, const VertexBatch& batch) {
    digest.add(uint32_t(batch.count));
    digest.add(uint32_t(batch.mode));
    digest.add(batch.jump);
    digest.add(uint32_t(batch.positions.size()));
    digest.add(uint32_t(batch.colors.size()));
    digest.addFloats(batch.positions.data(), batch.positions.size());
    digest.addFloats(batch.colors.data(), batch.colors.size());
}

// One random call of drawPolyline or drawPolylineRuns, drawn through GL or collected.
void drawRandomCase(Random& random) {
    const int32_t count = randomCount(random);
    const std::vector<PolylinePoint> points = randomPath(random, count);
    std::vector<PolylineColor> colors;
    std::vector<double> widths;
    const double width = randomWidth(random);
    const bool varyWidth = random.chance(0.5);
    for (int32_t i = 0; i < count; ++i) {
        colors.push_back({float(random.uniform()), float(random.uniform()), float(random.uniform()),
                          random.chance(0.5) ? 1.0f : float(random.uniform())});
        widths.push_back(!varyWidth ? width : random.chance(0.1) ? randomWidth(random) : width * random.between(0.5, 1.5));
    }

    PolylineOptions options = randomOptions(random);
    VertexBatch collected{0, random.chance(0.9) ? GL_TRIANGLES : GL_TRIANGLE_STRIP, false, {}, {}};
    PolylineDebug debug;
    switch (random.below(10)) {
    case 0: case 1: case 2: case 3: break;
    case 4: debug.wireframe = true; options.debug = &debug; break;
    case 5: debug.collect = true; options.debug = &debug; break;  // collecting nowhere: drawn
    case 6: debug.wireframe = true; [[fallthrough]];
    default: debug.collect = true; debug.collectInto = &collected; options.debug = &debug; break;
    }
    const PolylineOptions* optionsArgument = random.chance(0.05) ? nullptr : &options;

    beginPolylines();
    if (random.chance(0.55)) {
        drawPolyline(points.data(), colors.data(), count, optionsArgument, width);
    } else {
        PolylineRunFlags flags;
        flags.singleColor = random.chance(0.25);
        flags.singleWidth = random.chance(0.25);
        flags.noFirstCap = random.chance(0.25);
        flags.noLastCap = random.chance(0.25);
        flags.startAtMiddle = random.chance(0.25);
        flags.endAtMiddle = random.chance(0.25);
        std::vector<double> lengths(size_t(count), NaN);
        if (random.chance(0.15)) {
            for (int32_t i = 1; i < count; ++i) {
                lengths[i] = std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
            }
            flags.segmentLengths = lengths.data();
        }
        drawPolylineRuns(points.data(), colors.data(), widths.data(), count, optionsArgument,
                         random.chance(0.05) ? nullptr : &flags);
    }
    endPolylines();
    addBatch(glDigest(), collected);
}

// Every frame of an ILDA file sent as a frame message, decoded, and stroked as draw strokes a frame in
// an 800-pixel square, at line widths of 1, 3 and 10 pixels.
void strokeIldaFile(const std::string& path) {
    const DrawingSquare square = drawingSquare(800, 800);
    PolylineOptions options;
    options.joint = JointRound;
    options.cap = CapRound;
    for (const std::vector<ColorPoint>& frame : readIldaFrames(path)) {
        const std::vector<ColorPath> paths = decodePaths(frameMessage(frame));
        for (const double width : {1.0, 3.0, 10.0}) {
            beginPolylines();
            for (const ColorPath& path : paths) {
                std::vector<PolylinePoint> points(path.size());
                std::vector<PolylineColor> colors(path.size());
                if (polylineOfPath(path, square, points.data(), colors.data())) {
                    drawPolyline(points.data(), colors.data(), int32_t(path.size()), &options, width);
                }
            }
            endPolylines();
        }
    }
}

// A frame message of random points: blank, repeated, NaN and infinite ones among them, and turns of
// every angle, straight back, square and within a hair of square included.
std::vector<uint8_t> randomMessage(Random& random) {
    static const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(), -0.0f};
    std::vector<ColorPoint> points;
    const int32_t count = random.below(200);
    for (int32_t i = 0; i < count; ++i) {
        ColorPoint p = {float(random.uniform()), float(random.uniform()), float(random.uniform()),
                        float(random.uniform()), float(random.uniform())};
        const int32_t kind = random.below(16);
        if (kind == 0) p.r = p.g = p.b = 0;                                // blank
        if (kind == 1) p.r = 1, p.g = -1, p.b = 0;                         // blank by cancelling
        if (kind == 2 && !points.empty()) p.x = points.back().x, p.y = points.back().y;  // a repeat
        if (kind == 3 && points.size() >= 2) {                             // straight back
            p.x = points[points.size() - 2].x;
            p.y = points[points.size() - 2].y;
        }
        if (kind == 4 && !points.empty()) p.x = points.back().x;           // square to the last move, or not
        if (kind == 6 && points.size() >= 2) {  // within a hair of a quarter turn, either way
            const ColorPoint& q = points[points.size() - 2];
            const ColorPoint& l = points.back();
            const double ux = double(l.x) - q.x;
            const double uy = double(l.y) - q.y;
            const double side = random.chance(0.5) ? 1 : -1;
            const double along = random.between(-1e-3, 1e-3) * std::pow(10.0, -random.below(5));
            p.x = float(l.x - side * uy + along * ux);
            p.y = float(l.y + side * ux + along * uy);
        }
        if (kind == 5) (random.chance(0.5) ? p.x : p.r) = random.pick(odd);
        points.push_back(p);
    }
    std::vector<uint8_t> message = frameMessage(points);
    const size_t cut = random.below(3) == 0 ? size_t(random.below(20)) : 0;  // leaves a partial record
    message.resize(message.size() - std::min(cut, message.size()));
    return message;
}

TEST(OutputIdentity, FrameDecoding) {
    Random random(7);
    OutputDigest digest;
    for (int32_t i = 0; i < 2000; ++i) {
        const std::vector<ColorPath> paths = decodePaths(randomMessage(random));
        digest.add(uint32_t(paths.size()));
        for (const ColorPath& path : paths) {
            digest.add(uint32_t(path.size()));
            digest.addFloats(&path[0].x, 5 * path.size());
        }
    }
    EXPECT_EQ(digest.value(), ExpectedDecodingDigest) << "the digest now is 0x" << std::hex << digest.value() << "ull";
}

TEST(OutputIdentity, RandomPolylines) {
    glDigest() = OutputDigest();
    Random random(20261213);
    std::vector<uint64_t> digests;
    for (int32_t i = 1; i <= Cases; ++i) {
        drawRandomCase(random);
        if (i % CasesPerGroup == 0) digests.push_back(glDigest().value());
    }
    for (size_t g = 0; g < digests.size(); ++g) {
        if (digests[g] == ExpectedRandomDigests[g]) continue;
        std::printf("The digests now:\n");
        for (const uint64_t digest : digests) std::printf("    0x%016llxull,\n", static_cast<unsigned long long>(digest));
        FAIL() << "the output differs from case " << g * CasesPerGroup + 1 << " on (the cases before are the same)";
    }
}

TEST(OutputIdentity, IldaSampleFrames) {
    const std::string directory = ildaSampleDirectory();
    for (const auto& [name, expected] : ExpectedIldaDigests) {
        const std::string path = directory + "/" + name;
        if (readIldaFrames(path).empty()) GTEST_SKIP() << "no ILDA samples in " << directory;
        glDigest() = OutputDigest();
        strokeIldaFile(path);
        EXPECT_EQ(glDigest().value(), expected)
            << name << ": the digest now is 0x" << std::hex << glDigest().value() << "ull";
    }
}

}  // namespace
