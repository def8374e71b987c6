/*
 * Writes frames as lines of hex text and reads such lines back; a line becomes a whole frame or is
 * skipped.
 */
#include "frame_log.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "editor/byte_text.h"

namespace zr5 {
namespace {

std::optional<Frame> ParseFrameLine(const std::string& line) {
    std::istringstream words(line);
    Frame frame;
    std::string word;
    for (std::uint8_t& byte : frame) {
        // Length and digits are checked before the conversion: "7" and "07F" fail on length, "0G"
        // on its second digit.
        if (!(words >> word) || word.size() != 2 || HexDigitValue(word[0]) < 0 ||
            HexDigitValue(word[1]) < 0) {
            return std::nullopt;
        }
        byte = static_cast<std::uint8_t>(HexTextValue(word));
    }
    // A word after the last byte means the line is too long for a frame.
    if (words >> word) {
        return std::nullopt;
    }
    return frame;
}

}  // namespace

std::string FrameLine(const Frame& frame) {
    std::string line;
    for (std::uint8_t byte : frame) {
        if (!line.empty()) {
            line += ' ';
        }
        line += ByteToHexText(byte);
    }
    return line;
}

std::vector<Frame> ReadFrameLog(const std::string& path) {
    std::ifstream file(path);
    std::vector<Frame> frames;
    std::string line;
    while (std::getline(file, line)) {
        if (const std::optional<Frame> frame = ParseFrameLine(line)) {
            frames.push_back(*frame);
        }
    }
    return frames;
}

}  // namespace zr5
