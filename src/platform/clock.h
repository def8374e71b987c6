#pragma once

#include <cstdint>

namespace zr5 {

// Sleep and tick count, so that exchanges with fixed pauses can run on a fake clock in tests.
class Clock {
public:
    virtual ~Clock() = default;
    virtual void Sleep(int milliseconds) = 0;
    // Milliseconds since an arbitrary start, wrapping like the platform's tick count.
    virtual std::uint32_t GetTickCount() = 0;
};

class SystemClock final : public Clock {
public:
    void Sleep(int milliseconds) override;
    std::uint32_t GetTickCount() override;
};

}  // namespace zr5
