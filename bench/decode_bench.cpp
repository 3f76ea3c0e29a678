// Frame decoding speed: decodePaths on 1 MiB frame messages, beside a memcpy of the same message,
// which bounds what one pass over the bytes can cost. Two messages: random lit points, where most
// turns are sharp and paths are short, and the ILDA test pattern repeated (from $BEAMORA_ILDA or the
// shared data next to the repository; skipped without it). The heap is set up as the program sets it
// up. Reports bytes per second.
#include "frame_decoding.h"
#include "frame_message.h"
#include "heap_policy.h"
#include "ilda_reader.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr size_t MessagePoints = (1 << 20) / 20;  // 1 MiB of 20-byte points

std::vector<ColorPoint> randomLitPoints() {
    std::mt19937 random(1);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<ColorPoint> points;
    for (size_t i = 0; i < MessagePoints; ++i) points.push_back({unit(random), unit(random), unit(random), 1, unit(random)});
    return points;
}

std::vector<ColorPoint> repeated(const std::vector<ColorPoint>& frame) {
    std::vector<ColorPoint> points;
    while (!frame.empty() && points.size() < MessagePoints) points.push_back(frame[points.size() % frame.size()]);
    return points;
}

void decode(benchmark::State& state, const std::vector<uint8_t>& message) {
    for (auto _ : state) {
        std::vector<ColorPath> paths = decodePaths(message);
        benchmark::DoNotOptimize(paths.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(message.size()));
}

void copy(benchmark::State& state, const std::vector<uint8_t>& message) {
    std::vector<uint8_t> target(message.size());
    for (auto _ : state) {
        std::memcpy(target.data(), message.data(), message.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(message.size()));
}

}  // namespace

int main(int argc, char** argv) {
    keepFrameSizedBlocks();
    static std::vector<std::pair<std::string, std::vector<uint8_t>>> messages = {
        {"random-lit", frameMessage(randomLitPoints())}};
    const auto ilda = readIldaFrames(ildaSampleDirectory() + "/ILDA12K.ild");
    if (!ilda.empty()) messages.emplace_back("ILDA12K-repeated", frameMessage(repeated(ilda[0])));
    for (const auto& [name, message] : messages) {
        benchmark::RegisterBenchmark(("decode/" + name).c_str(), decode, message);
        benchmark::RegisterBenchmark(("memcpy/" + name).c_str(), copy, message);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
