// zr5's file commands (show, export, import, check) against `cat` on the same input: each run
// of a command follows a run of cat, so both see the same load. Prints, per command, the median
// and spread of the wall time from spawning the process to its end, cat's beside it, the ratio
// of the medians, and the load average at the start and the end.
//
//     file_commands_benchmark [ROUNDS] [FILE.zr5] [ZR5]
//
// ZR5 is the tool to measure, the one built beside the benchmark unless named (another build of
// it, to compare). It runs from a copy in a temporary folder, as installing it places it: the
// linker writes its output in many small pieces, and the kernel may then hold that file in as
// many small pages, so that each start from it paid some ten page faults more than the same
// bytes written in one go, as cat's own file was.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Program {
    std::string name;
    std::vector<std::string> arguments;  // the program first
    std::string input;                   // the file cat reads beside it
};

std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// The program's exit code, or -1 when it could not start or ended by a signal. Its output and
// messages go to /dev/null, as a reader that only waits for the end.
int Run(const std::vector<std::string>& arguments) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (failed != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Milliseconds from spawning to the end; ends the benchmark when the program fails, since its
// time would then measure something else.
double TimedRun(const std::vector<std::string>& arguments) {
    const auto start = Clock::now();
    const int exitCode = Run(arguments);
    const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
    // check exits 1 when it finds an error in the file; anything above is a failure.
    if (exitCode < 0 || exitCode > 1) {
        std::fprintf(stderr, "file_commands_benchmark: %s exited with %d\n", arguments[0].c_str(),
                     exitCode);
        std::exit(2);
    }
    return elapsed.count();
}

struct Spread {
    double min, lowerQuartile, median, upperQuartile, max;
};

double Quantile(const std::vector<double>& sorted, double q) {
    const double place = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(place);
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (place - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

Spread SpreadOf(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return {samples.front(), Quantile(samples, 0.25), Quantile(samples, 0.5),
            Quantile(samples, 0.75), samples.back()};
}

void PrintSpread(const char* label, const Spread& spread) {
    std::printf("  %-8s median %7.3f ms  (min %.3f, quartiles %.3f to %.3f, max %.3f)\n", label,
                spread.median, spread.min, spread.lowerQuartile, spread.upperQuartile, spread.max);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
    const std::string file = argc > 2 ? argv[2] : ZR5_SAMPLE_FILE;
    const std::string tool = argc > 3 ? argv[3] : ZR5_TOOL;
    if (rounds < 1 || !std::filesystem::is_regular_file(file)) {
        std::fprintf(stderr, "usage: file_commands_benchmark [ROUNDS >= 1] [FILE.zr5] [ZR5]\n");
        return 2;
    }
    char folderName[] = "/tmp/zr5-bench-XXXXXX";
    if (mkdtemp(folderName) == nullptr) {
        std::perror("file_commands_benchmark: mkdtemp");
        return 2;
    }
    const std::filesystem::path folder(folderName);
    const std::string form = (folder / "form.json").string();
    const std::string copy = (folder / "zr5").string();
    std::error_code copyFailure;
    if (!std::filesystem::copy_file(tool, copy, copyFailure)) {
        std::fprintf(stderr, "file_commands_benchmark: %s cannot be copied: %s\n", tool.c_str(),
                     copyFailure.message().c_str());
        return 2;
    }
    if (Run({copy, "export", file, "-o", form}) != 0) {
        std::fprintf(stderr, "file_commands_benchmark: %s export %s failed\n", tool.c_str(),
                     file.c_str());
        return 2;
    }
    const std::vector<Program> programs{
        {"show", {copy, "show", file}, file},
        {"export", {copy, "export", file}, file},
        {"import", {copy, "import", form, "-o", "-"}, form},
        {"check", {copy, "check", file}, file},
    };
    std::printf("%s, run from a copy\nfile %s (%ju bytes), JSON form %ju bytes, %d rounds\n",
                tool.c_str(), file.c_str(),
                static_cast<std::uintmax_t>(std::filesystem::file_size(file)),
                static_cast<std::uintmax_t>(std::filesystem::file_size(form)), rounds);
    std::printf("load average at the start: %s\n", LoadAverage().c_str());
    std::vector<std::vector<double>> commandTimes(programs.size());
    std::vector<std::vector<double>> catTimes(programs.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            catTimes[i].push_back(TimedRun({"cat", programs[i].input}));
            commandTimes[i].push_back(TimedRun(programs[i].arguments));
        }
    }
    std::printf("load average at the end:   %s\n", LoadAverage().c_str());
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const Spread command = SpreadOf(commandTimes[i]);
        const Spread cat = SpreadOf(catTimes[i]);
        std::printf("zr5 %s: %.2f x cat's median\n", programs[i].name.c_str(),
                    command.median / cat.median);
        PrintSpread(programs[i].name.c_str(), command);
        PrintSpread("cat", cat);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
