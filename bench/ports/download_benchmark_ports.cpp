// Times zr5 download to four virtual panels at once against the same download to one, each
// panel on its own pseudo-terminal, on the real clock from the tool's start to its exit. The
// panels answer after 250 ms, as in the tests: on a busy machine a quicker answer can land
// before the exchange looks for it, and the download fails. The two kinds of run take turns,
// so that a machine busy for a while slows both alike; the medians and the spread of each are set
// side by side, with the load average before and after.
// Usage: download_benchmark_ports [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "download_fixture.h"
#include "figures.h"
#include "roomy_panel.h"
#include "virtual_panel.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

double TimePorts(const std::string& file, int count) {
    std::vector<std::unique_ptr<zr5::VirtualPanel>> panels;
    std::vector<std::string> arguments{"download", file};
    for (int i = 0; i < count; ++i) {
        panels.push_back(std::make_unique<zr5::VirtualPanel>(zr5::RoomyPanel()));
        arguments.insert(arguments.end(), {"--port", panels.back()->DevicePath()});
    }
    const auto start = SteadyClock::now();
    zr5::test::ChildProcess tool(ZR5_TOOL, arguments);
    const int exitCode = tool.Wait();
    const auto end = SteadyClock::now();
    if (exitCode != 0) {
        std::fprintf(stderr, "zr5 download to %d ports ended with %d: %s\n", count, exitCode,
                     tool.Err().c_str());
        std::exit(1);
    }
    return Ms(end - start).count();
}

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    const std::string loadBefore = zr5::bench::LoadAverage();
    const zr5::test::Scratch scratch;
    const std::string file = scratch.Write("door.zr5", zr5::test::PlainFile().bytes);

    std::vector<double> one;
    std::vector<double> four;
    for (int run = 1; run <= runs; ++run) {
        one.push_back(TimePorts(file, 1));
        four.push_back(TimePorts(file, 4));
        std::printf("run %d: one port %.1f ms, four ports %.1f ms\n", run, one.back(), four.back());
        std::fflush(stdout);
    }
    const zr5::bench::Spread single = zr5::bench::SpreadOf(one);
    const zr5::bench::Spread several = zr5::bench::SpreadOf(four);
    std::printf(
        "\n%d runs each\none port:   %s\nfour ports: %s\nfour against one (medians) %.4f\n"
        "load average: %s at the start, %s at the end\n",
        runs, zr5::bench::Describe(single, 1, " ms").c_str(),
        zr5::bench::Describe(several, 1, " ms").c_str(), several.median / single.median,
        loadBefore.c_str(), zr5::bench::LoadAverage().c_str());
    return 0;
}
