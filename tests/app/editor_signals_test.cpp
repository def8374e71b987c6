// The editor asked by the system to stop (a kill, Ctrl-C in the terminal that started it, a
// hang-up of that terminal): it ends at once, asking nothing, and gives its port back unlocked
// and with the line it had found.

#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <termios.h>

#include <string>

#include "child_process.h"
#include "device_lock.h"
#include "pseudo_terminal.h"
#include "wait_until.h"

namespace zr5 {
namespace {

class EditorStopTest : public ::testing::TestWithParam<int> {};

TEST_P(EditorStopTest, GivesThePortBackAsItWasFound) {
    PseudoTerminal pty;
    termios found{};
    ASSERT_EQ(tcgetattr(pty.SlaveFd(), &found), 0);
    cfsetospeed(&found, B2400);
    cfsetispeed(&found, B2400);
    found.c_lflag |= ECHO | ICANON;
    found.c_iflag |= ICRNL;
    ASSERT_EQ(tcsetattr(pty.SlaveFd(), TCSANOW, &found), 0);
    termios before{};
    ASSERT_EQ(tcgetattr(pty.SlaveFd(), &before), 0);

    test::ChildProcess editor(
        ZR5_EDITOR, {},
        {.environment = {"ZR5_COM1=" + pty.SlavePath(), "QT_QPA_PLATFORM=offscreen"}});
    const auto openedRaw = [&] {
        termios now{};
        return tcgetattr(pty.SlaveFd(), &now) == 0 && (now.c_lflag & (ECHO | ICANON)) == 0 &&
               cfgetospeed(&now) == B19200;
    };
    ASSERT_TRUE(WaitUntil(openedRaw));
    ASSERT_FALSE(FreeToTake(pty.SlavePath()));

    editor.Signal(GetParam());
    EXPECT_EQ(editor.Wait(), 0) << editor.Err();
    EXPECT_TRUE(FreeToTake(pty.SlavePath()));
    termios after{};
    ASSERT_EQ(tcgetattr(pty.SlaveFd(), &after), 0);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(cfgetospeed(&after), B2400);
}

INSTANTIATE_TEST_SUITE_P(Signals, EditorStopTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
}  // namespace zr5
