#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "download/download_frames.h"

// The panel's record of received frames on disk: one line per frame, 116 two-digit hexadecimal
// bytes separated by spaces, readable by people and by tests that run the panel as a program.
namespace zr5 {

std::string FrameLine(const Frame& frame);
// The frames of a record file in order; lines that do not hold a frame are passed over, and a
// file that cannot be read gives none.
std::vector<Frame> ReadFrameLog(const std::string& path);

}  // namespace zr5
