#pragma once

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// How the benchmarks state a set of runs: the median and the spread around it, never the best
// run, and how busy the machine was while they ran.
namespace zr5::bench {

struct Spread {
    double min = 0;
    double lowerQuartile = 0;
    double median = 0;
    double upperQuartile = 0;
    double max = 0;
};

// The value a fraction `at` (0 to 1) of the way up the sorted values, between neighbours.
inline double Quantile(const std::vector<double>& sorted, double at) {
    const double position = at * double(sorted.size() - 1);
    const std::size_t below = static_cast<std::size_t>(position);
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (position - double(below)) * (sorted[above] - sorted[below]);
}

// Of at least one value.
inline Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values.front(), Quantile(values, 0.25), Quantile(values, 0.5), Quantile(values, 0.75),
            values.back()};
}

// "median M (min A, quartiles B to C, max D)", each with `decimals` decimals and `unit` after.
inline std::string Describe(const Spread& spread, int decimals, const char* unit) {
    char text[256];
    std::snprintf(text, sizeof text, "median %.*f%s (min %.*f, quartiles %.*f to %.*f, max %.*f)",
                  decimals, spread.median, unit, decimals, spread.min, decimals,
                  spread.lowerQuartile, decimals, spread.upperQuartile, decimals, spread.max);
    return text;
}

// The first three fields of /proc/loadavg (over 1, 5 and 15 minutes), or "unknown".
inline std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one;
    std::string five;
    std::string fifteen;
    if (!(file >> one >> five >> fifteen)) {
        return "unknown";
    }
    return one + " " + five + " " + fifteen;
}

}  // namespace zr5::bench
