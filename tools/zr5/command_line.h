#pragma once

#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
class ParseError;
}  // namespace CLI

// What the commands share in reading their options, on top of CLI11: typed values whose
// mistakes are said in the tool's words, the options part of a command's help, and the one
// line that says what is wrong with a command line.
namespace zr5::tool {

// The command the words chose, the deepest one: "history export" rather than "history".
const CLI::App& ChosenCommand(const CLI::App& program);

// A whole number in decimal from `low` to `high` ("010" is ten, never octal).
CLI::Option* AddNumberOption(CLI::App& command, const std::string& name, std::optional<int>& value,
                             int low, int high, const std::string& valueName,
                             const std::string& description);

// --key N: a key number, 1 to 64.
CLI::Option* AddKeyOption(CLI::App& command, std::optional<int>& key,
                          const std::string& description);

// A time in milliseconds, from 1 ms to an hour, with the value name MS.
CLI::Option* AddMillisecondsOption(CLI::App& command, const std::string& name,
                                   std::optional<int>& milliseconds,
                                   const std::string& description);

// One of `choices`, in any case, kept as its index among them.
CLI::Option* AddChoiceOption(CLI::App& command, const std::string& name, std::optional<int>& index,
                             const std::vector<std::string>& choices, const std::string& valueName,
                             const std::string& description);

// The "Options:" and "Arguments:" sections of the command's help, a blank line before each.
std::string OptionsHelp(const CLI::App& command);

// What `error`, found parsing `words` with `program`, says is wrong, in one line naming the
// option or word at fault.
std::string MistakeText(const CLI::ParseError& error, const CLI::App& program,
                        const std::vector<std::string>& words);

// The name among `names` that `word` most likely misspells, if any is close.
std::optional<std::string> NearestName(const std::string& word,
                                       const std::vector<std::string>& names);

}  // namespace zr5::tool
