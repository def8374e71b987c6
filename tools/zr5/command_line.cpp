/*
 * Gives the commands typed options on top of CLI11 and puts the parser's findings into the tool's
 * words. The option adders attach a transform that checks the typed text and rewrites it as plain
 * decimal, which CLI11 then converts into the caller's optional. OptionsHelp works from what is
 * declared, whereas ChosenCommand and MistakeText read what a parse left behind, so they make
 * sense only after one has run. NearestName needs no parser.
 */
#include "command_line.h"

#include <algorithm>
#include <charconv>

#include <CLI/CLI.hpp>

#include "model/key_table.h"

namespace zr5::tool {

namespace {

// An option given more often than it may be, in the command chosen or any above it.
const CLI::Option* RepeatedOption(const CLI::App& program) {
    // Without an argument get_subcommands gives the commands the words chose, not those declared,
    // so this walks down the chosen path. It ends by a return: an option found, or no further
    // command chosen.
    for (const CLI::App* command = &program;; command = command->get_subcommands().front()) {
        for (const CLI::Option* option : command->get_options()) {
            // Limit and count are both in values: an option for one value has limit 1, and a
            // second --key brings its count to 2. Testing for more than 0 first keeps a negative
            // limit out of the unsigned cast.
            const int most = option->get_items_expected_max();
            if (most > 0 && option->count() > static_cast<std::size_t>(most)) {
                return option;
            }
        }
        if (command->get_subcommands().empty()) {
            return nullptr;
        }
    }
}

// Counts the letters to insert, drop or replace, keeping one row of the usual table. Two swapped
// neighbours cost 2: "sned" becomes "send" by replacing both middle letters.
std::size_t EditDistance(const std::string& from, const std::string& to) {
    std::vector<std::size_t> row(to.size() + 1);
    for (std::size_t j = 0; j <= to.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= from.size(); ++i) {
        // The row is overwritten in place, so the old value up and to the left has to be carried
        // along: row[0] before it changes, then each row[j] saved as `above`.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= to.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min(
                {row[j] + 1, row[j - 1] + 1, diagonal + (from[i - 1] == to[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[to.size()];
}

std::string JoinedChoices(const std::vector<std::string>& choices) {
    std::string text;
    for (const std::string& choice : choices) {
        text += (text.empty() ? "" : ", ") + choice;
    }
    return text;
}

}  // namespace

const CLI::App& ChosenCommand(const CLI::App& program) {
    const CLI::App* command = &program;
    while (!command->get_subcommands().empty()) {
        command = command->get_subcommands().front();
    }
    return *command;
}

CLI::Option* AddNumberOption(CLI::App& command, const std::string& name, std::optional<int>& value,
                             int low, int high, const std::string& valueName,
                             const std::string& description) {
    const std::string range = "from " + std::to_string(low) + " to " + std::to_string(high);
    // The library reads "010" as octal and "0x10" as hexadecimal; a user typing a key or a
    // time means decimal, so the text is made plain decimal before it is converted.
    CLI::Validator decimal(
        [low, high, range](std::string& text) -> std::string {
            const bool plus = text.starts_with('+');
            const char* first = text.data() + (plus ? 1 : 0);
            const char* last = text.data() + text.size();
            int number = 0;
            const auto [end, error] = std::from_chars(first, last, number);
            // from_chars takes a minus but no plus, so the plus is stepped over by hand; without
            // this test "+-5" would pass as -5 wherever `low` allows it.
            const bool signs = plus && first != last && *first == '-';
            if (error != std::errc() || end != last || signs || number < low || number > high) {
                return "\"" + text + "\" is not a whole number " + range;
            }
            // "010" goes on as "10" and "+5" as "5". Empty text, "12a" and a number too big for
            // int were refused above, by the error code or the unread rest.
            text = std::to_string(number);
            return {};
        },
        "", "");
    return command.add_option(name, value, description)->type_name(valueName)->transform(decimal);
}

CLI::Option* AddKeyOption(CLI::App& command, std::optional<int>& key,
                          const std::string& description) {
    return AddNumberOption(command, "--key", key, 1, kKeyCount, "N", description);
}

CLI::Option* AddMillisecondsOption(CLI::App& command, const std::string& name,
                                   std::optional<int>& milliseconds,
                                   const std::string& description) {
    constexpr int kHourMs = 3'600'000;
    return AddNumberOption(command, name, milliseconds, 1, kHourMs, "MS", description);
}

CLI::Option* AddChoiceOption(CLI::App& command, const std::string& name, std::optional<int>& index,
                             const std::vector<std::string>& choices, const std::string& valueName,
                             const std::string& description) {
    CLI::Validator choice(
        [choices](std::string& text) -> std::string {
            for (std::size_t i = 0; i < choices.size(); ++i) {
                if (CLI::detail::to_lower(text) == CLI::detail::to_lower(choices[i])) {
                    // The index replaces the word because the option is bound to an int: with
                    // choices "even" and "odd", "ODD" is passed on as "1". If two choices differ
                    // only in case, the first wins.
                    text = std::to_string(i);
                    return {};
                }
            }
            return "\"" + text + "\" is not one of " + JoinedChoices(choices);
        },
        "", "");
    return command.add_option(name, index, description)->type_name(valueName)->transform(choice);
}

std::string OptionsHelp(const CLI::App& command) {
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::pair<std::string, std::string>> arguments;
    // The options of a command's own commands (history's export) are told with its own; their
    // descriptions say which they belong to.
    std::vector<const CLI::Option*> all = command.get_options();
    // The empty filter asks for the declared commands, chosen or not. Their help flag would repeat
    // the outer one, and their positional arguments are left out too.
    for (const CLI::App* inner : command.get_subcommands({})) {
        for (const CLI::Option* option : inner->get_options()) {
            if (option != inner->get_help_ptr() && !option->get_positional()) {
                all.push_back(option);
            }
        }
    }
    for (const CLI::Option* option : all) {
        if (option->get_positional()) {
            arguments.emplace_back(option->get_name(), option->get_description());
            continue;
        }
        std::string names;
        for (const std::string& name : option->get_snames()) {
            names += (names.empty() ? "-" : ", -") + name;
        }
        for (const std::string& name : option->get_lnames()) {
            names += (names.empty() ? "--" : ", --") + name;
        }
        if (!option->get_type_name().empty()) {
            names += " <" + option->get_type_name() + ">";
        }
        options.emplace_back(names, option->get_description());
    }
    std::size_t width = 0;
    for (const auto& [name, description] : options) {
        width = std::max(width, name.size());
    }
    for (const auto& [name, description] : arguments) {
        width = std::max(width, name.size());
    }
    width = std::min<std::size_t>(width + 1, 50);
    const auto lines = [width](const auto& entries) {
        std::string text;
        for (const auto& [name, description] : entries) {
            text += "  " + name + std::string(width - std::min(width, name.size()), ' ') + " " +
                    description + "\n";
        }
        return text;
    };
    std::string help = "\nOptions:\n" + lines(options);
    if (!arguments.empty()) {
        help += "\nArguments:\n" + lines(arguments);
    }
    return help;
}

std::string MistakeText(const CLI::ParseError& error, const CLI::App& program,
                        const std::vector<std::string>& words) {
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        const std::vector<std::string> extras = program.remaining(true);
        if (!extras.empty()) {
            const std::string& word = extras.front();
            // A lone "-" is the name of standard input, so it counts as an argument.
            const bool option = word.size() > 1 && word.starts_with('-');
            return (option ? "unknown option \"" : "unexpected argument \"") + word + "\"";
        }
    }
    // CLI11 raises this for too many values and for too few, so repetition is ruled out first.
    // `show a.zr5 --key` then gives "--key needs a value".
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        if (const CLI::Option* repeated = RepeatedOption(program)) {
            return repeated->get_name() + " may be given only once";
        }
        // The library takes an option's value from the next word whatever it is, so a value
        // is missing only after the last word.
        if (!words.empty()) {
            return words.back() + " needs a value";
        }
    }
    return error.what();
}

std::optional<std::string> NearestName(const std::string& word,
                                       const std::vector<std::string>& names) {
    std::optional<std::string> nearest;
    std::size_t best = 3;  // two letters wrong, missing or swapped at most
    for (const std::string& name : names) {
        // A word that begins a name counts as one mistake however much is missing: "down" finds
        // "download", four letters away. With `<` below, the earlier name keeps a tie.
        const std::size_t distance = name.starts_with(word) ? 1 : EditDistance(word, name);
        if (distance < best) {
            best = distance;
            nearest = name;
        }
    }
    return nearest;
}

}  // namespace zr5::tool
