#pragma once

#include <array>
#include <string>
#include <string_view>

// The item texts of the main window's lists, in UTF-8. A stored list index or code names one
// of these, so the window and the command-line tool show a key's settings with the same words.
namespace zr5 {

// The relay list: item i is relay action i.
inline constexpr std::array<std::string_view, 9> kRelayActionItems{
    "無",           "一 ON",        "一 OFF",    "二 ON",     "二 OFF",
    "一 ON 二 OFF", "一 OFF 二 ON", "連動式 ON", "連動式 OFF"};

// By option value (0 to 5), the caption of the check box it ticks; 1 and 2 have none.
inline constexpr std::array<std::string_view, 6> kOptionCaptions{"", "", "", "RX / UP", "加", "減"};

// What the lists select at start-up: "9600", "無", "一次碼", no read value, "None", "8 bits"
// and "1 bit".
inline constexpr int kStartUpBaudIndex = 5;
inline constexpr int kStartUpRelayActionIndex = 0;
inline constexpr int kStartUpSendModeIndex = 1;
inline constexpr int kStartUpReadValueIndex = -1;
inline constexpr int kStartUpParityIndex = 0;
inline constexpr int kStartUpDataBitsIndex = 0;
inline constexpr int kStartUpStopBitsIndex = 1;

// Item `index` (0 to 57) of the send-mode list: "DBCLICK", "一次碼", then "5ms連續碼" to
// "1000ms連續碼"; the empty text for an index that names no item.
std::string SendModeItemText(int index);

}  // namespace zr5
