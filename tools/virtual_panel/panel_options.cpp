/*
 * Turns the program's arguments into a PanelOptions, or into a message about the first one that
 * fails. Two tables map option names to functions: a switch acts on the options alone, while a
 * value option also gets the next argument and returns false to refuse it. The parser itself knows
 * no option by name, so a new one needs a table entry and its line in the usage text.
 */
#include "panel_options.h"

#include <charconv>
#include <functional>
#include <map>
#include <optional>

namespace zr5 {
namespace {

// Takes the text only if the whole of it is a decimal number from low to high, both included.
// from_chars() skips no blanks, accepts no plus sign and reports an overflow as an error. With 0
// and 63, "63" passes, while "64", "+5" and "5x" give nothing.
std::optional<int> NumberIn(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < low ||
        value > high) {
        return std::nullopt;
    }
    return value;
}

using Setter = std::function<bool(PanelOptions&, const std::string&)>;

// Builds a setter that checks the range before it calls set, so a refused value leaves the options
// unchanged. The lambda copies what it captures, because it lives on in the table after this call.
Setter Number(int low, int high, std::function<void(PanelOptions&, int)> set) {
    return [=](PanelOptions& options, const std::string& text) {
        const std::optional<int> value = NumberIn(text, low, high);
        if (value) {
            set(options, *value);
        }
        return value.has_value();
    };
}

// Both reject options write the same two fields, so the last one given wins: "--reject-once 3" and
// then "--reject-twice 5" leaves only block 5, rejected twice.
Setter Rejection(int times) {
    return Number(0, 63, [times](PanelOptions& o, int key) {
        o.behaviour.rejectBlock = key;
        o.behaviour.rejectTimes = times;
    });
}

// Options that take a value.
const std::map<std::string, Setter, std::less<>>& ValueOptions() {
    static const std::map<std::string, Setter, std::less<>> options{
        {"--identity",
         [](PanelOptions& o, const std::string& text) {
             // An empty identity is accepted, unlike an empty path below.
             o.behaviour.identity = text;
             return true;
         }},
        {"--delay",
         Number(0, 600000, [](PanelOptions& o, int ms) { o.behaviour.answerDelayMs = ms; })},
        {"--reject-once", Rejection(1)},
        {"--reject-twice", Rejection(2)},
        {"--stop-after",
         Number(0, 63, [](PanelOptions& o, int key) { o.behaviour.stopAfterBlock = key; })},
        {"--record",
         [](PanelOptions& o, const std::string& path) {
             o.recordPath = path;
             return !path.empty();
         }},
        {"--keys",
         [](PanelOptions& o, const std::string& path) {
             o.keysPath = path;
             return !path.empty();
         }},
    };
    return options;
}

// Options that stand alone.
const std::map<std::string, std::function<void(PanelOptions&)>, std::less<>>& Switches() {
    static const std::map<std::string, std::function<void(PanelOptions&)>, std::less<>> switches{
        {"--short-answer", [](PanelOptions& o) { o.behaviour.shortAnswer = true; }},
        {"--silent", [](PanelOptions& o) { o.behaviour.silent = true; }},
        {"--help", [](PanelOptions& o) { o.help = true; }},
    };
    return switches;
}

}  // namespace

std::variant<PanelOptions, std::string> ParsePanelOptions(const std::vector<std::string>& args) {
    PanelOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // A switch does not end the parsing, not even --help: a bad argument after it still gives
        // an error.
        if (const auto toggle = Switches().find(name); toggle != Switches().end()) {
            toggle->second(options);
            continue;
        }
        const auto valued = ValueOptions().find(name);
        if (valued == ValueOptions().end()) {
            return "unknown option: " + name;
        }
        if (i + 1 == args.size()) {
            return name + " needs a value";
        }
        // The next argument is the value whatever it looks like: "--delay --silent" is a bad value
        // for --delay, not two options.
        const std::string& value = args[++i];
        if (!valued->second(options, value)) {
            return "bad value for " + name + ": " + value;
        }
    }
    return options;
}

std::string_view PanelUsage() {
    return R"(Usage: zr5-virtual-panel [options]

Plays a ZR5 panel on a pseudo-terminal. Prints the terminal's device path on the first line,
then answers the editor until interrupted (Ctrl-C or SIGTERM). Point the editor at the device,
for example ZR5_COM1=<path>.

Blocks are named by the key index they carry, 0 to 63.

  --identity TEXT     identity in the connect answer, bytes 7 on (default "QTN R-5170")
  --short-answer      answer the connect request with its first 7 bytes only
  --silent            answer nothing
  --delay MS          wait MS ms after a frame arrives before answering (default 50)
  --reject-once N     answer "NG" the first time block N arrives in a connection
  --reject-twice N    answer "NG" the first two times
  --stop-after N      after acknowledging block N, answer no block until the next connect
  --record FILE       write every frame received to FILE, one line of hex bytes each
  --keys FILE         take the keys of FILE (.zr5); each line of standard input that holds
                      a key number, 1 to 64, presses that key: the panel sends its command
                      (the TX byte count and the TX bytes) and says so on standard error
  --help              print this text
)";
}

}  // namespace zr5
