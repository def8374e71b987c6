/*
 * Runs a virtual panel as a program: reads the options, loads the keys if a file is named, prints
 * the panel's device path and serves until SIGINT or SIGTERM. The signals come through a
 * descriptor, so one poll() loop waits both for the end and for lines of standard input that name
 * keys to press. The path goes to standard output, the reports on keys and frames to standard
 * error. Bad options or an unreadable key file end the program with 2, later failures with 1.
 */
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "editor/byte_text.h"
#include "files/config_file.h"
#include "files/config_file_io.h"
#include "model/key_record.h"
#include "panel_options.h"
#include "virtual_panel.h"

namespace {

// The keys of a .zr5 file, or the reason it could not be read.
std::variant<zr5::KeyTable, std::string> ReadKeys(const std::string& path) {
    const zr5::FileBytes read = zr5::ReadConfigFilePrefix(path);
    if (read.failure) {
        return path + ": " + *read.failure;
    }
    zr5::ConfigFile file;
    zr5::DecodeConfigFile(read.bytes, file);
    zr5::KeyTable table;
    table.setImage(file.Image);
    return table;
}

std::string HexBytes(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (const std::uint8_t byte : bytes) {
        text += (text.empty() ? "" : " ") + zr5::ByteToHexText(byte);
    }
    return text;
}

// One line of standard input: a key number presses that key.
void PressKeyOfLine(zr5::VirtualPanel& panel, const zr5::KeyTable& table, const std::string& line) {
    int key = 0;
    try {
        std::size_t used = 0;
        key = std::stoi(line, &used);
        // Only blanks, tabs and a carriage return may follow the number: "12 " presses key 12,
        // while "12x" becomes 0.
        if (line.find_first_not_of(" \t\r", used) != std::string::npos) {
            key = 0;
        }
    } catch (const std::exception&) {
        // stoi() throws when the line begins with no number or with one too large for an int.
        key = 0;
    }
    // A line without a usable number arrives here as 0, whose index -1 is refused; key 64 has
    // index 63.
    if (!zr5::IsKeyIndex(key - 1)) {
        std::cerr << "zr5-virtual-panel: not a key number, 1 to 64: " << line << std::endl;
        return;
    }
    const zr5::KeyRecord& record = table[key - 1];
    const std::vector<std::uint8_t> command = zr5::TxCommand(record);
    if (command.empty()) {
        std::cerr << "zr5-virtual-panel: key " << key << " has no TX bytes to send" << std::endl;
        return;
    }
    const bool sent = panel.PressKey(record);
    std::cerr << "zr5-virtual-panel: key " << key << (sent ? " sent " : " could not send ")
              << HexBytes(command) << std::endl;
}

// Waits for the end signal; meanwhile, with keys, presses a key for each number read from
// standard input until it ends.
void ServeUntilEnd(zr5::VirtualPanel& panel, int signals,
                   const std::optional<zr5::KeyTable>& keys) {
    bool reading = keys.has_value();
    std::string pending;
    for (;;) {
        // poll() ignores a negative descriptor and sets its revents to 0, so without keys, or once
        // the input has ended, only the signals are waited for. This also keeps *keys below from
        // being used when there are none.
        pollfd fds[2] = {{signals, POLLIN, 0}, {reading ? STDIN_FILENO : -1, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            continue;
        }
        // The end is looked at first, so it wins over input that is waiting too.
        if (fds[0].revents != 0) {
            return;
        }
        if (fds[1].revents == 0) {
            continue;
        }
        char chunk[256];
        const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            // The end of the input, or a failed read, stops only the key presses; the panel goes
            // on answering frames.
            reading = false;
            continue;
        }
        pending.append(chunk, static_cast<std::size_t>(got));
        // A chunk can hold several lines or end inside one. If "2" arrives without its newline, it
        // stays in pending, and a following "3" with a newline presses key 23.
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            PressKeyOfLine(panel, *keys, pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = zr5::ParsePanelOptions(args);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "zr5-virtual-panel: " << *error << "\n\n" << zr5::PanelUsage();
        return 2;
    }
    const zr5::PanelOptions& options = std::get<zr5::PanelOptions>(parsed);
    if (options.help) {
        std::cout << zr5::PanelUsage();
        return 0;
    }
    std::optional<zr5::KeyTable> keys;
    if (!options.keysPath.empty()) {
        auto read = ReadKeys(options.keysPath);
        if (const auto* error = std::get_if<std::string>(&read)) {
            std::cerr << "zr5-virtual-panel: " << *error << '\n';
            return 2;
        }
        keys = std::get<zr5::KeyTable>(read);
    }

    // Blocked before the panel's thread starts, so that only the signal descriptor below
    // sees them.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);
    const int signals = signalfd(-1, &endSignals, SFD_CLOEXEC);
    if (signals < 0) {
        std::perror("zr5-virtual-panel: signalfd");
        return 1;
    }

    try {
        zr5::VirtualPanel panel(options.behaviour, options.recordPath);
        // std::endl flushes, so a program that reads the path through a pipe gets it at once.
        std::cout << panel.DevicePath() << std::endl;
        ServeUntilEnd(panel, signals, keys);
        std::cerr << "zr5-virtual-panel: " << panel.Frames().size() << " frames received\n";
    } catch (const std::exception& e) {
        std::cerr << "zr5-virtual-panel: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
