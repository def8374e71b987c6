/*
 * Checks how TermiosForLine turns a terminal's existing attributes and the wanted serial settings
 * into the attributes of a raw line. The tests work on termios structures in memory and open no
 * device. They start from CookedTerminal, whose flags are mostly the opposite of what is expected
 * afterwards, so a flag that is merely left alone shows up as a failure.
 */
#include "serial/termios_line.h"

#include <gtest/gtest.h>

namespace zr5 {
namespace {

// A terminal as a login shell leaves it: line editing, echo, CR/LF mapping, flow control.
termios CookedTerminal() {
    termios t{};
    t.c_iflag = ICRNL | IXON | IXOFF | BRKINT | ISTRIP;
    t.c_oflag = OPOST | ONLCR;
    // Seven bits, odd parity and two stop bits are all set here, so an 8N1 request passes only if
    // the old bits are cleared and not just added to.
    t.c_cflag = CS7 | PARENB | PARODD | CSTOPB | HUPCL | CRTSCTS;
    t.c_lflag = ICANON | ECHO | ECHOE | ISIG | IEXTEN;
    // Non-zero values, so that the zeros expected of VMIN and VTIME later must have been written.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 5;
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    return t;
}

TEST(TermiosForLine, TranslatesEachSetting) {
    struct Row {
        const char* name;
        SerialSettings settings;
        tcflag_t size;
        bool parity, odd, twoStop;
        speed_t speed;
    };
    // For example, 1200 7E2 must give CS7, PARENB without PARODD, CSTOPB and B1200.
    const Row rows[] = {
        {"19200 8N1", {19200, 8, Parity::None, StopBits::One}, CS8, false, false, false, B19200},
        {"1200 7E2", {1200, 7, Parity::Even, StopBits::Two}, CS7, true, false, true, B1200},
        {"9600 7O1", {9600, 7, Parity::Odd, StopBits::One}, CS7, true, true, false, B9600},
        {"38400 8O2", {38400, 8, Parity::Odd, StopBits::Two}, CS8, true, true, true, B38400},
        {"2400 8E1", {2400, 8, Parity::Even, StopBits::One}, CS8, true, false, false, B2400},
        {"4800 8N2", {4800, 8, Parity::None, StopBits::Two}, CS8, false, false, true, B4800},
        {"1800 8N1", {1800, 8, Parity::None, StopBits::One}, CS8, false, false, false, B1800},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<TermiosLine> line = TermiosForLine(CookedTerminal(), row.settings);
        // Ends the whole test at a refused row, since reading an empty optional is undefined.
        ASSERT_TRUE(line);
        const termios& t = line->attributes;
        // CSIZE masks a field of several bits, so the whole field is compared and not one flag.
        EXPECT_EQ(t.c_cflag & CSIZE, row.size);
        EXPECT_EQ((t.c_cflag & PARENB) != 0, row.parity);
        EXPECT_EQ((t.c_cflag & PARODD) != 0, row.odd);
        EXPECT_EQ((t.c_iflag & INPCK) != 0, row.parity);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, row.twoStop);
        EXPECT_FALSE(line->needsCustomRate);
        EXPECT_EQ(cfgetospeed(&t), row.speed);
        EXPECT_EQ(cfgetispeed(&t), row.speed);
    }
}

TEST(TermiosForLine, MakesTheLineRawAndKeepsWhatItDoesNotSet) {
    const std::optional<TermiosLine> line =
        TermiosForLine(CookedTerminal(), {19200, 8, Parity::None, StopBits::One});
    ASSERT_TRUE(line);
    const termios& t = line->attributes;
    EXPECT_EQ(t.c_iflag & (ICRNL | IXON | IXOFF | BRKINT | ISTRIP), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ECHOE | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    // Neither flag is set in CookedTerminal: CREAD turns the receiver on, and CLOCAL makes the
    // terminal ignore the modem control lines.
    EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), static_cast<tcflag_t>(CREAD | CLOCAL));
    EXPECT_NE(t.c_cflag & HUPCL, 0u);
    EXPECT_NE(t.c_oflag & ONLCR, 0u);  // inert without OPOST, and not ours to change
    // CookedTerminal leaves both characters zero, so XON and XOFF must be filled in even though
    // flow control is off.
    EXPECT_EQ(t.c_cc[VSTART], 0x11);
    EXPECT_EQ(t.c_cc[VSTOP], 0x13);
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
}

#ifdef __linux__
TEST(TermiosForLine, RatesWithoutAConstantAreSetByNumberAfterwards) {
    for (const std::uint32_t rate : {7200u, 14400u}) {
        SCOPED_TRACE(rate);
        const std::optional<TermiosLine> line =
            TermiosForLine(CookedTerminal(), {rate, 8, Parity::None, StopBits::One});
        ASSERT_TRUE(line);
        EXPECT_TRUE(line->needsCustomRate);
        // The terminal already starts at B9600, so this holds whether the speed is kept or set to
        // B9600 until the real rate follows.
        EXPECT_EQ(cfgetospeed(&line->attributes), B9600);
    }
}
#endif

#if defined(CMSPAR) && defined(CIBAUD)
// Left set, stick parity turns odd parity into mark parity and even into space parity, and an
// input rate of its own keeps the line receiving at an earlier rate.
TEST(TermiosForLine, ClearsStickParityAndASeparateInputRate) {
    termios stray = CookedTerminal();
    stray.c_cflag |= CMSPAR | CIBAUD;
    // One rate with a speed constant and one without, so that both ways of setting the rate must
    // clear the stray bits.
    for (const std::uint32_t rate : {19200u, 7200u}) {
        for (const Parity parity : {Parity::None, Parity::Odd, Parity::Even}) {
            SCOPED_TRACE(testing::Message() << rate << " parity " << static_cast<int>(parity));
            const std::optional<TermiosLine> line =
                TermiosForLine(stray, {rate, 8, parity, StopBits::One});
            ASSERT_TRUE(line);
            const tcflag_t flags = line->attributes.c_cflag;
            EXPECT_EQ(flags & CMSPAR, 0u);
            EXPECT_EQ(flags & CIBAUD, 0u);
            EXPECT_EQ((flags & PARODD) != 0, parity == Parity::Odd);
        }
    }
}
#endif

TEST(TermiosForLine, RefusesWhatNoLineCanTake) {
    const termios t = CookedTerminal();
    // An empty result is the refusal: a rate of zero, then data bits just outside the 5 to 8 that
    // termios can express.
    EXPECT_FALSE(TermiosForLine(t, {0, 8, Parity::None, StopBits::One}));
    EXPECT_FALSE(TermiosForLine(t, {19200, 9, Parity::None, StopBits::One}));
    EXPECT_FALSE(TermiosForLine(t, {19200, 4, Parity::None, StopBits::One}));
}

}  // namespace
}  // namespace zr5
