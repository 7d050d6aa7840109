// Parsing time of the largest texts the game accepts from outside: a host line just under the
// 2 MiB line cap and a content file of 6 MB. Both must take time linear in their size; the
// callback parse of nlohmann, which the readers used before, is measured beside them to show
// what a long array of objects cost it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "game/hostshell/HostMessage.h"
#include "game/hostshell/LineJsonTransport.h"
#include "game/profile/ContentReader.h"

namespace {

using toyfront::ContentReader;
using toyfront::HostMessage;
using toyfront::LineJsonTransport;

// A list of army entries, about `bytes` long.
std::string ContentText(std::size_t bytes) {
    std::string text = "[";
    for (int i = 0; text.size() < bytes; ++i)
        text += std::string(i ? "," : "") + R"({"unit":1,"team":0,"position":[12.5,0,-40.25]})";
    return text + "]";
}

// A host line just under the cap: a message with a long list of empty objects (the shape that
// froze the frame loop), with many members, or with one long argument.
std::string HostLine(int shape, std::size_t bytes) {
    std::string line = R"({"method":"callMsg","object":"x")";
    if (shape == 0) {
        line += R"(,"argument":"1","list":[)";
        for (int i = 0; line.size() + 4 < bytes; ++i) line += i ? ",{}" : "{}";
        line += "]";
    } else if (shape == 1) {
        line += R"(,"argument":"1")";
        for (int i = 0; line.size() + 16 < bytes; ++i) line += ",\"k" + std::to_string(i) + "\":1";
    } else {
        line += R"(,"argument":")" + std::string(bytes - line.size() - 16, 'a') + "\"";
    }
    return line + "}";
}

void BM_ContentFile(benchmark::State& state) {
    const std::string text = ContentText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        toyfront::ContentDocument j = ContentReader::ParseText(text, "army.json");
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ContentFile)->Arg(1 << 20)->Arg(6 << 20)->Unit(benchmark::kMillisecond);

// The previous way: nlohmann's DOM parse with a depth callback.
void BM_ContentFileCallbackParse(benchmark::State& state) {
    const std::string text = ContentText(static_cast<std::size_t>(state.range(0)));
    nlohmann::json::parser_callback_t limit = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        return depth <= ContentReader::kMaxDepth;
    };
    for (auto _ : state) {
        nlohmann::json j = nlohmann::json::parse(text, limit);
        benchmark::DoNotOptimize(j);
    }
}
BENCHMARK(BM_ContentFileCallbackParse)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_HostLine(benchmark::State& state) {
    const std::string line = HostLine(static_cast<int>(state.range(0)), (2u << 20) - 30000);
    for (auto _ : state) {
        HostMessage m;
        std::string error;
        benchmark::DoNotOptimize(LineJsonTransport::DecodeMessage(line, m, error));
    }
    const char* labels[] = {"list of objects", "many members", "one long argument"};
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_HostLine)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The whole way in: the line through a pipe, read and decoded by one Poll.
void BM_HostLineThroughPoll(benchmark::State& state) {
    const std::string line = HostLine(static_cast<int>(state.range(0)), (2u << 20) - 30000) + "\n";
    for (auto _ : state) {
        state.PauseTiming();
        int fds[2];
        if (pipe(fds) != 0) state.SkipWithError("pipe");
        // A writer thread, since the pipe holds less than the line.
        std::thread writer([&] {
            for (std::size_t done = 0; done < line.size();) {
                const ssize_t n = write(fds[1], line.data() + done, line.size() - done);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            close(fds[1]);
        });
        LineJsonTransport transport(fds[0], -1, true);
        std::vector<HostMessage> out;
        state.ResumeTiming();
        while (!transport.readClosed()) transport.Poll(out);
        state.PauseTiming();
        writer.join();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HostLineThroughPoll)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
