#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zr5 {

// A pseudo-terminal whose slave stands in for a serial port; the test plays the far side on
// the master. The slave stays open here too, so that its attributes can be read back.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& SlavePath() const { return slavePath_; }
    int Slave() const { return slave_; }

    // The far side sends.
    void Send(const std::vector<std::uint8_t>& bytes);
    // The far side receives exactly `count` bytes, or fewer when the deadline passes.
    std::vector<std::uint8_t> Receive(std::size_t count);
    // The far side hangs up.
    void CloseMaster();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

inline constexpr std::chrono::seconds kGenerousDeadline{20};

// Polls the condition until it holds or the deadline passes; returns whether it held.
bool WaitUntil(const std::function<bool()>& condition);

}  // namespace zr5
