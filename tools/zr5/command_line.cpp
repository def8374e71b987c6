#include "command_line.h"

#include <algorithm>
#include <charconv>

namespace zr5::tool {

const OptionSpec* CommandLine::Find(const std::string& name) const {
    for (const OptionSpec& option : options_) {
        if (std::find(option.names.begin(), option.names.end(), name) != option.names.end()) {
            return &option;
        }
    }
    return nullptr;
}

bool CommandLine::TakeOption(const std::string& name, const std::string& word, std::size_t& at,
                             const std::vector<std::string>& words) {
    const OptionSpec* option = Find(name);
    if (option == nullptr) {
        unknown_.push_back(name);
        return false;
    }
    const std::size_t assign = word.find('=');
    if (option->valueName.empty()) {
        if (assign != std::string::npos) {
            error_ = "Unexpected value after '" + word.substr(0, assign) + "'.";
            return false;
        }
        found_.emplace_back(option, std::string());
        return true;
    }
    if (assign != std::string::npos) {
        found_.emplace_back(option, word.substr(assign + 1));
        return true;
    }
    if (++at == words.size()) {
        error_ = "Missing value after '" + word + "'.";
        return false;
    }
    found_.emplace_back(option, words[at]);
    return true;
}

bool CommandLine::Parse(const std::vector<std::string>& words) {
    bool ok = true;
    bool onlyFiles = false;
    for (std::size_t at = 0; at < words.size(); ++at) {
        const std::string& word = words[at];
        if (onlyFiles || word.size() < 2 || word[0] != '-') {
            positional_.push_back(word);
        } else if (word == "--") {
            onlyFiles = true;
        } else {
            const std::size_t dashes = word[1] == '-' ? 2 : 1;
            const std::string name = word.substr(dashes, word.find('=') - dashes);
            ok = TakeOption(name, word, at, words) && ok;
        }
    }
    return ok;
}

std::string CommandLine::ErrorText() const {
    if (!error_.empty()) {
        return error_;
    }
    if (unknown_.size() == 1) {
        return "Unknown option '" + unknown_.front() + "'.";
    }
    std::string names;
    for (const std::string& name : unknown_) {
        names += (names.empty() ? "" : ", ") + name;
    }
    return names.empty() ? std::string() : "Unknown options: " + names + ".";
}

bool CommandLine::IsSet(const std::string& name) const {
    const OptionSpec* option = Find(name);
    return std::any_of(found_.begin(), found_.end(),
                       [option](const auto& found) { return found.first == option; });
}

std::string CommandLine::Value(const std::string& name) const {
    const OptionSpec* option = Find(name);
    for (auto found = found_.rbegin(); found != found_.rend(); ++found) {
        if (found->first == option) {
            return found->second;
        }
    }
    return {};
}

std::vector<std::string> CommandLine::Values(const std::string& name) const {
    const OptionSpec* option = Find(name);
    std::vector<std::string> values;
    for (const auto& [given, value] : found_) {
        if (given == option) {
            values.push_back(value);
        }
    }
    return values;
}

std::string CommandLine::OptionsHelp() const {
    std::vector<std::string> names;
    for (const OptionSpec& option : options_) {
        std::string text;
        for (const std::string& name : option.names) {
            text += (text.empty() ? "" : ", ") + std::string(name.size() == 1 ? "-" : "--") + name;
        }
        if (!option.valueName.empty()) {
            text += " <" + option.valueName + ">";
        }
        names.push_back(text);
    }
    std::size_t width = 0;
    for (const std::string& name : names) {
        width = std::max(width, name.size());
    }
    for (const ArgumentSpec& argument : arguments_) {
        width = std::max(width, argument.name.size());
    }
    width = std::min<std::size_t>(width + 1, 50);
    const auto line = [width](const std::string& name, const std::string& description) {
        return "  " + name + std::string(width - std::min(width, name.size()), ' ') + " " +
               description + "\n";
    };
    std::string help = "\nOptions:\n";
    for (std::size_t i = 0; i < options_.size(); ++i) {
        help += line(names[i], options_[i].description);
    }
    if (!arguments_.empty()) {
        help += "\nArguments:\n";
        for (const ArgumentSpec& argument : arguments_) {
            help += line(argument.name, argument.description);
        }
    }
    return help;
}

std::optional<int> KeyNumber(const std::string& text) {
    const std::size_t start = text.find_first_not_of(" \t\n\v\f\r");
    if (start == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t end = text.find_last_not_of(" \t\n\v\f\r") + 1;
    int number = 0;
    const char* first = text.data() + start + (text[start] == '+' ? 1 : 0);
    const auto result = std::from_chars(first, text.data() + end, number);
    const bool twoSigns = text[start] == '+' && *first == '-';
    if (result.ec != std::errc() || result.ptr != text.data() + end || twoSigns) {
        return std::nullopt;
    }
    return number;
}

}  // namespace zr5::tool
