#include "serial/termios_line.h"

#include <array>
#include <utility>

namespace zr5 {

namespace {

constexpr std::array kStandardSpeeds{
    std::pair<std::uint32_t, speed_t>{1200, B1200},
    std::pair<std::uint32_t, speed_t>{2400, B2400},
    std::pair<std::uint32_t, speed_t>{4800, B4800},
    std::pair<std::uint32_t, speed_t>{9600, B9600},
    std::pair<std::uint32_t, speed_t>{19200, B19200},
    std::pair<std::uint32_t, speed_t>{38400, B38400},
#ifdef B1800
    std::pair<std::uint32_t, speed_t>{1800, B1800},
#endif
#ifdef B7200
    std::pair<std::uint32_t, speed_t>{7200, B7200},
#endif
#ifdef B14400
    std::pair<std::uint32_t, speed_t>{14400, B14400},
#endif
};

// Control bits that the line settings decide but not every system has. Left as found, stick parity
// turns odd parity into mark and even into space parity, and an input rate of its own (left by a
// rate set by number) keeps the line receiving at an earlier rate; cleared, the input rate follows
// the output rate.
#ifdef CMSPAR
constexpr tcflag_t kStickParity = CMSPAR;
#else
constexpr tcflag_t kStickParity = 0;
#endif
#ifdef CRTSCTS
constexpr tcflag_t kHardwareFlowControl = CRTSCTS;
#else
constexpr tcflag_t kHardwareFlowControl = 0;
#endif
#ifdef CIBAUD
constexpr tcflag_t kSeparateInputRate = CIBAUD;
#else
constexpr tcflag_t kSeparateInputRate = 0;
#endif

constexpr tcflag_t kLineControlBits =
    CSIZE | PARENB | PARODD | CSTOPB | kStickParity | kHardwareFlowControl | kSeparateInputRate;

tcflag_t CharacterSize(std::uint8_t dataBits) {
    switch (dataBits) {
        case 5:
            return CS5;
        case 6:
            return CS6;
        case 7:
            return CS7;
        default:
            return CS8;
    }
}

}  // namespace

std::optional<speed_t> StandardSpeed(std::uint32_t baudRate) {
    for (const auto& [rate, speed] : kStandardSpeeds) {
        if (rate == baudRate) {
            return speed;
        }
    }
    return std::nullopt;
}

std::optional<TermiosLine> TermiosForLine(const termios& current, const SerialSettings& settings) {
    if (settings.baudRate == 0 || settings.dataBits < 5 || settings.dataBits > 8) {
        return std::nullopt;
    }
    termios t = current;
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | IGNPAR | PARMRK | INPCK | ISTRIP | INLCR |
                                        IGNCR | ICRNL | IXON | IXOFF | IXANY);
    if (settings.parity != Parity::None) {
        t.c_iflag |= INPCK;
    }
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~kLineControlBits;
    t.c_cflag |= CREAD | CLOCAL | CharacterSize(settings.dataBits);
    if (settings.parity != Parity::None) {
        t.c_cflag |= PARENB;
    }
    if (settings.parity == Parity::Odd) {
        t.c_cflag |= PARODD;
    }
    if (settings.stopBits == StopBits::Two) {
        t.c_cflag |= CSTOPB;
    }
    t.c_cc[VSTART] = kXonCharacter;
    t.c_cc[VSTOP] = kXoffCharacter;
    // Reads return at once with what is queued; the watch thread waits with poll instead.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;

    const std::optional<speed_t> speed = StandardSpeed(settings.baudRate);
    if (speed) {
        cfsetispeed(&t, *speed);
        cfsetospeed(&t, *speed);
    }
    return TermiosLine{.attributes = t, .needsCustomRate = !speed};
}

}  // namespace zr5
