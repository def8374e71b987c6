/*
 * Checks a configuration's key table for contents that the editor or the panel would refuse or act
 * on wrongly, and lists what it finds: the file as a whole first, then key by key in table order.
 * The constructor loads the table, notes which keys are in use and prepares their commands, and
 * the rules then read these without changing them. No rule stops another, so one key can have
 * several findings. The text for the user at the end is written by hand and has to be changed
 * together with the rules.
 */
#include "check_rules.h"

#include <algorithm>
#include <array>

#include "editor/byte_text.h"
#include "key_view.h"
#include "model/editor_state.h"
#include "model/line_settings.h"
#include "model/list_items.h"
#include "record_fields.h"
#include "terminal_text.h"

namespace zr5::tool {

namespace {

// The names go into the findings as they stand. The count rule walks all three groups; the answer
// rule passes over TX.
constexpr std::array<std::pair<const char*, ByteGroup>, 3> kNamedGroups{{
    {"TX", kTxGroup},
    {"RX 1", kRx1Group},
    {"RX 2", kRx2Group},
}};

// The panel downloads key 64 only for an advanced configuration.
constexpr int kAdvancedOnlyKey = kKeyCount - 1;

using Bytes = std::vector<std::uint8_t>;

std::string RelayValuesText(const std::array<std::uint8_t, 3>& values) {
    return std::to_string(values[0]) + ", " + std::to_string(values[1]) + ", " +
           std::to_string(values[2]);
}

// Good for one run, since run() gives its findings away. It keeps a reference to the file, which
// has to outlive it.
class Checker {
public:
    explicit Checker(const ConfigFile& file) : file_(file) {
        table_.setImage(file.Image);
        for (int index = 0; index < kKeyCount; ++index) {
            if (IsInUse(table_[index])) {
                inUse_.push_back(index);
            }
        }
        // Every key's command is compared with every other key's command and answers; built
        // once here, the comparisons cost no allocation.
        for (const int index : inUse_) {
            // The same command in two forms: the counted bytes alone, to compare with answers
            // taken from their groups in the same way, and the command as it goes out, count byte
            // first, to compare with other commands. Keys not in use keep empty entries.
            commands_[index] = CountedBytes(table_[index], kTxGroup);
            wireCommands_[index] = TxCommand(table_[index]);
        }
    }

    std::vector<Finding> run() {
        checkFile();
        for (const int index : inUse_) {
            checkCommands(index);
            checkKeyIndex(index);
            checkCodes(index);
            checkRelayValues(index);
            checkCounts(index);
            checkAnswers(index);
            checkLinks(index);
            checkRelays(index);
        }
        // A member is not moved out by a plain return, so without std::move the list would be
        // copied.
        return std::move(findings_);
    }

private:
    // Takes a table index and stores the number the user sees: index 63 is reported as key 64. An
    // index of -1 becomes 0, which stands for the file as a whole.
    void add(Severity severity, int index, std::string reason) {
        findings_.push_back({severity, index + 1, std::move(reason)});
    }

    void checkFile() {
        if (!TagMatchesIdentity(file_.FileTag, kIdentityString)) {
            add(Severity::Error, -1,
                "tag \"" + TagText(file_.FileTag) + "\" is not \"" +
                    TagText(IdentityTag(kIdentityString)) + "\": the editor refuses the file");
        }
        // The last key is in the table whatever the kind of configuration, so its use has to be
        // weighed against the file's flag.
        if (!IsAdvanced(file_.AdvancedFlag) && IsInUse(table_[kAdvancedOnlyKey])) {
            add(Severity::Warning, kAdvancedOnlyKey,
                "in use, but only an advanced configuration downloads key " +
                    std::to_string(kAdvancedOnlyKey + 1));
        }
    }

    // A command goes out count byte first, so two commands with different counts differ in their
    // first byte and neither is the beginning of the other: the response monitor compares a burst
    // with a record from the count on. Only an equal command lets one key stand for another.
    void checkCommands(int index) {
        const Bytes& own = wireCommands_[index];
        // Without this, two keys that have no command would count as equal.
        if (own.empty()) {
            return;
        }
        for (const int other : inUse_) {
            // Looking only at later keys reports each pair once, at its lower key, and keeps a key
            // from matching itself. If keys 2, 5 and 9 share a command, key 2 gets two findings
            // and key 5 one.
            if (other > index && wireCommands_[other] == own) {
                add(Severity::Error, index,
                    "TX command " + HexBytes(own) + " equals key " + std::to_string(other + 1) +
                        "'s");
            }
        }
    }

    // The panel files a block under its key-index byte, not under its place in the table.
    void checkKeyIndex(int index) {
        const std::uint8_t stored = table_[index][offset::kKeyIndex];
        if (stored == index) {
            return;
        }
        // The stored byte counts from 0 and the message from 1: a 4 found in record 6 is reported
        // at key 7, with its block landing on key 5. A value of kKeyCount or above lands on no
        // key.
        add(Severity::Warning, index,
            "key index " + std::to_string(stored) + " is not this record's " +
                std::to_string(index) + ": its block lands on " +
                (stored < kKeyCount ? "key " + std::to_string(stored + 1) : "no key"));
    }

    void checkCodes(int index) {
        const KeyRecord& record = table_[index];
        const std::uint8_t lineSettings = record[offset::kLineSettings];
        // The byte is decoded twice: into its raw codes, which the messages quote, and into list
        // positions, where a negative one means that the list has no such item.
        const DecodedLineSettings decoded = DecodeLineSettings(lineSettings);
        const LineSettingsChoice shown = ChoiceFromLineSettings(lineSettings);
        const std::string settings = "line settings " + ByteToHexText(lineSettings) + ": ";
        if (shown.baudIndex < 0) {
            add(Severity::Warning, index,
                settings + "baud index " + std::to_string(decoded.baudIndex) + " names no rate");
        }
        if (shown.parityIndex < 0) {
            add(Severity::Warning, index,
                settings + "parity code " + std::to_string(decoded.parityCode) +
                    " has no list item");
        }
        const std::uint8_t sendMode = record[offset::kSendMode];
        if (!SendModeText(sendMode)) {
            add(Severity::Warning, index,
                "send mode " + std::to_string(sendMode) + " has no list item");
        }
        // FF is what the window stores for a list left without a selection.
        const std::uint8_t option = record[offset::kOption];
        // Exempting FF here and for the relay action below keeps an unset list from being reported
        // as an unknown code.
        if (option != kEmptyByte && !OptionText(option)) {
            add(Severity::Warning, index, "option " + std::to_string(option) + " ticks no box");
        }
        const std::uint8_t action = record[offset::kRelayAction];
        if (action != kEmptyByte && !RelayActionText(action)) {
            add(Severity::Warning, index,
                "relay action " + std::to_string(action) + " has no list item");
        }
    }

    // Storing any key writes the relay values into every key, so keys that disagree were not
    // made by the window, and the panel acts on whichever block it read last.
    void checkRelayValues(int index) {
        // front() needs a key in use, which is certain because run() calls this from its loop over
        // those keys. The first key is the yardstick, right or wrong: if it alone differs, every
        // other key in use is reported and it is not.
        const int first = inUse_.front();
        const auto values = RelayValues(table_[index]);
        const auto firstValues = RelayValues(table_[first]);
        if (index == first || values == firstValues) {
            return;
        }
        add(Severity::Warning, index,
            "relay values " + RelayValuesText(values) + " differ from key " +
                std::to_string(first + 1) + "'s (" + RelayValuesText(firstValues) + ")");
    }

    void checkCounts(int index) {
        const KeyRecord& record = table_[index];
        for (const auto& [name, group] : kNamedGroups) {
            const std::uint8_t countByte = DataByte(record, group.countBox);
            const int count = GroupCount(record, group);
            const auto present = static_cast<int>(PresentBytes(record, group).size());
            // At most one finding per group, with the limit tested first because a count above it
            // is wrong whatever was entered. For TX with its limit of 45, a count of 50 is an
            // error, a count of 3 with 5 bytes present is an error, and a count of 5 with 3
            // present is a warning.
            if (count > group.limit) {
                add(Severity::Error, index,
                    std::string(name) + " count " + std::to_string(count) + " is more than the " +
                        std::to_string(group.limit) + " bytes the group holds");
            } else if (present > count) {
                // A count byte of FF is shown as empty, to tell it from a 0 that was entered.
                add(Severity::Error, index,
                    std::string(name) + " count " +
                        (countByte == kEmptyByte ? "empty" : std::to_string(count)) +
                        " leaves out bytes that are present: " +
                        HexBytes(PresentBytes(record, group)));
            } else if (present < count) {
                add(Severity::Warning, index,
                    std::string(name) + " count " + std::to_string(count) + ", but only " +
                        std::to_string(present) +
                        " bytes before the empty ones; FF goes out in their place");
            }
        }
    }

    // An answer that is itself some key's command sets two panels answering each other.
    void checkAnswers(int index) {
        for (const auto& [name, group] : kNamedGroups) {
            // The count box identifies the group; TX is skipped because it holds the command
            // itself, not an answer.
            if (group.countBox == kTxGroup.countBox) {
                continue;
            }
            const Bytes answer = CountedBytes(table_[index], group);
            // An empty answer would otherwise equal the empty command of any key in use that sends
            // nothing.
            if (answer.empty()) {
                continue;
            }
            // The key itself is included: an answer equal to its own command also loops between
            // two panels that hold this configuration. Every matching key gives a finding of its
            // own.
            for (const int other : inUse_) {
                if (commands_[other] == answer) {
                    add(Severity::Error, index,
                        std::string(name) + " answer " + HexBytes(answer) + " is key " +
                            std::to_string(other + 1) + "'s TX command: an echo loop");
                }
            }
        }
    }

    void checkLink(int index, int dataIndex, const std::string& field) {
        const std::uint8_t value = DataByte(table_[index], dataIndex);
        // FF has to be let through first, since as the number 255 it would fail the range test
        // below.
        if (value == kEmptyByte) {
            return;
        }
        // Links count keys from 1, so 0 names none and kKeyCount is the last valid value. This
        // test also keeps the table lookup in the next branch within bounds.
        if (value == 0 || value > kKeyCount) {
            add(Severity::Error, index,
                field + " (data byte " + std::to_string(dataIndex) + ") holds " +
                    std::to_string(value) + ", which is no key number");
        } else if (!IsInUse(table_[value - 1])) {
            add(Severity::Error, index,
                field + " (data byte " + std::to_string(dataIndex) + ") points at key " +
                    std::to_string(value) + ", which is not in use");
        }
    }

    void checkLinks(int index) {
        checkLink(index, data::kRx1Link, "RX 1 link");
        checkLink(index, data::kRx2Link, "RX 2 link");
        for (int pair = 0; pair < data::kSchedulePairs; ++pair) {
            const int keyIndex = data::ScheduleKeyIndex(pair);
            // One data byte can serve as both a schedule slot and the delayed execution key; the
            // message then uses the latter name. Other slots are numbered from 1, so pair 0 is
            // schedule key 1.
            checkLink(index, keyIndex,
                      keyIndex == data::kDelayedKey ? "delayed execution key"
                                                    : "schedule key " + std::to_string(pair + 1));
        }
    }

    void checkRelays(int index) {
        const std::uint8_t action = table_[index][offset::kRelayAction];
        // Both 0 and FF pass on model 6170, as they ask for no relay action.
        if (file_.ModelNumber != kModel6170 || action == 0 || action == kEmptyByte) {
            return;
        }
        // A code without a name is quoted as its number; checkCodes reports that same code
        // separately.
        add(Severity::Error, index,
            "relay action " + RelayActionText(action).value_or(std::to_string(action)) +
                " on model 6170, which has no relays");
    }

    const ConfigFile& file_;
    KeyTable table_;
    std::vector<int> inUse_;
    std::array<Bytes, kKeyCount> commands_;
    std::array<Bytes, kKeyCount> wireCommands_;
    std::vector<Finding> findings_;
};

}  // namespace

std::vector<Finding> CheckConfiguration(const ConfigFile& file) {
    return Checker(file).run();
}

std::string CheckRulesText() {
    // The limits, the tag and key 64 are spelled out here, so a changed constant does not reach
    // this text by itself.
    return (
        "Checks every key in use (in-use mark 1). Errors:\n"
        "  - the file's tag is not \"5170\": the editor refuses the file;\n"
        "  - a TX command equals another key's, compared as it goes out: its count byte, then the\n"
        "    bytes the count names (FF where none was entered); one key stands for the other;\n"
        "  - a TX or RX count above its group's limit (45, 15, 15), or one that leaves out bytes\n"
        "    present after it;\n"
        "  - an RX 1 or RX 2 answer equal to some key's TX command: two panels would answer each\n"
        "    other without end;\n"
        "  - an RX link, schedule key or delayed-execution key that names no key in use (keys\n"
        "    count from 1 as the window numbers them; FF is empty and names none);\n"
        "  - a relay action on model 6170, which has no relays.\n"
        "Warnings:\n"
        "  - a count that names more bytes than were entered, so FF goes out in their place;\n"
        "  - key 64 in use in an ordinary configuration, which never downloads it;\n"
        "  - a key-index byte that is not the record's own index: its block lands on another key;\n"
        "  - a line-settings byte whose baud index names no rate (15 is what no selection\n"
        "    stores) or whose parity code has no list item;\n"
        "  - a send mode, option or relay action with no list item (FF, no selection, aside);\n"
        "  - relay values that differ from the first key's in use.\n");
}

}  // namespace zr5::tool
