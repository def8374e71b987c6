#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace zr5 {

// Room for every answer however busy the machine is; no test takes this long when it passes.
inline constexpr std::chrono::seconds kGenerousDeadline{20};

// Polls the condition until it holds or the deadline passes; returns whether it held.
inline bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kGenerousDeadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace zr5
