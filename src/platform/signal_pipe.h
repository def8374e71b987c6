#pragma once

#include <signal.h>

#include <initializer_list>
#include <vector>

namespace zr5 {

// While this lives, each of the signals writes one byte into a pipe instead of taking its usual
// course, so that a thread or an event loop can honour it outside the handler, where anything
// may be done. One at a time in a program. POSIX only.
class SignalPipe {
public:
    explicit SignalPipe(std::initializer_list<int> numbers);
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    // False when the system gave no pipe; the signals then keep their usual course.
    bool Valid() const { return ends_[0] >= 0; }
    // A byte for each signal that arrived; end of file once the write end is closed.
    int ReadEnd() const { return ends_[0]; }
    // Gives the signals their earlier handling back and closes the write end, which wakes a
    // reader waiting on the read end.
    void CloseWriteEnd();

private:
    struct Handled {
        int number;
        struct sigaction previous;
    };
    int ends_[2] = {-1, -1};
    std::vector<Handled> handled_;
};

}  // namespace zr5
