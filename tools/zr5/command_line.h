#pragma once

#include <optional>
#include <string>
#include <vector>

// The options and file names of one command. "--name value", "--name=value", "-n value" and
// "-name" for a long option are all taken; "--" ends the options.
namespace zr5::tool {

struct OptionSpec {
    std::vector<std::string> names;  // one letter for a short name
    std::string description;
    std::string valueName;  // empty for an option that takes no value
};

struct ArgumentSpec {
    std::string name;
    std::string description;
};

class CommandLine {
public:
    CommandLine(std::vector<OptionSpec> options, std::vector<ArgumentSpec> arguments)
        : options_(std::move(options)), arguments_(std::move(arguments)) {}

    // False on a mistake, which ErrorText() then describes; reading goes on after one, so that
    // every unknown option is named.
    bool Parse(const std::vector<std::string>& words);
    std::string ErrorText() const;

    bool IsSet(const std::string& name) const;
    // The last value given for the option; "" when it was not given.
    std::string Value(const std::string& name) const;
    // Every value given for the option, in the order given.
    std::vector<std::string> Values(const std::string& name) const;
    const std::vector<std::string>& Positional() const { return positional_; }

    // The "Options:" and "Arguments:" sections of the help, a blank line before each.
    std::string OptionsHelp() const;

private:
    const OptionSpec* Find(const std::string& name) const;
    bool TakeOption(const std::string& name, const std::string& word, std::size_t& at,
                    const std::vector<std::string>& words);

    std::vector<OptionSpec> options_;
    std::vector<ArgumentSpec> arguments_;
    std::vector<std::string> positional_;
    std::vector<std::pair<const OptionSpec*, std::string>> found_;
    std::vector<std::string> unknown_;
    std::string error_;
};

// The whole text, blanks around it aside, as a whole number in decimal (a plus sign allowed);
// nothing for any other text.
std::optional<int> KeyNumber(const std::string& text);

}  // namespace zr5::tool
