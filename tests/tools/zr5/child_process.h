#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// A program run as a user runs it from a shell, without Qt: its own environment, standard
// output and error each collected through a pipe, its exit code. POSIX only.
namespace zr5::test {

struct ChildOptions {
    std::vector<std::string> environment;  // "NAME=value", added to this process's own
    uid_t user = 0;                        // run as this user (and group) when not 0
    gid_t group = 0;
    bool outputUnread = false;      // standard output goes into a pipe whose reader has gone
    bool outputOnTerminal = false;  // standard output is a pseudo-terminal, collected as a pipe's
};

class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const ChildOptions& options = {}) {
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        // The child's own variables first: the first of a name is the one that counts.
        std::vector<std::string> environment = options.environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            environment.emplace_back(*entry);
        }
        // Everything the child needs is made before the fork: after it, only system calls.
        std::vector<char*> argv = Pointers(words);
        std::vector<char*> envp = Pointers(environment);
        int out[2];
        int err[2];
        if (pipe(out) != 0 || pipe(err) != 0) {
            std::abort();
        }
        if (options.outputUnread) {
            close(out[0]);
            out[0] = -1;
        }
        if (options.outputOnTerminal) {
            OpenTerminal(out);
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            for (const int fd : {out[0], out[1], err[0], err[1]}) {
                if (fd >= 0) {
                    close(fd);
                }
            }
            if (options.user != 0 && (setgid(options.group) != 0 || setuid(options.user) != 0)) {
                _exit(126);
            }
            execve(program.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        reader_ = std::thread([this, outFd = out[0], errFd = err[0]] { Collect(outFd, errFd); });
    }

    ~ChildProcess() {
        if (!finished_) {
            kill(pid_, SIGKILL);
            Wait();
        }
    }

    pid_t Pid() const { return pid_; }
    void Signal(int number) const { kill(pid_, number); }

    // Waits for the program to end and for the last of its output; its exit code, or 128 plus
    // the signal that ended it.
    int Wait() {
        if (!finished_) {
            int status = 0;
            while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            reader_.join();
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            finished_ = true;
        }
        return exitCode_;
    }

    // Only after Wait.
    const std::string& Out() const { return out_; }
    const std::string& Err() const { return err_; }

private:
    static std::vector<char*> Pointers(std::vector<std::string>& words) {
        std::vector<char*> pointers;
        for (std::string& word : words) {
            pointers.push_back(word.data());
        }
        pointers.push_back(nullptr);
        return pointers;
    }

    // The master stands where the pipe's reading end was, the slave where its writing end was.
    // Once the program has ended and this side holds no slave, the master reads what is left,
    // then fails, as a pipe reads its end.
    static void OpenTerminal(int (&out)[2]) {
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
            std::abort();
        }
        const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
        if (slave < 0) {
            std::abort();
        }
        close(out[0]);
        close(out[1]);
        out[0] = master;
        out[1] = slave;
    }

    void Collect(int outFd, int errFd) {
        pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
        std::string* into[2] = {&out_, &err_};
        int open = outFd >= 0 ? 2 : 1;
        while (open > 0) {
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                break;
            }
            for (int i = 0; i < 2; ++i) {
                if (fds[i].fd < 0 || fds[i].revents == 0) {
                    continue;
                }
                char chunk[4096];
                const ssize_t got = read(fds[i].fd, chunk, sizeof chunk);
                if (got > 0) {
                    into[i]->append(chunk, static_cast<std::size_t>(got));
                } else if (got == 0 || errno != EINTR) {
                    close(fds[i].fd);
                    fds[i].fd = -1;
                    --open;
                }
            }
        }
    }

    pid_t pid_ = -1;
    std::thread reader_;
    std::string out_;
    std::string err_;
    bool finished_ = false;
    int exitCode_ = -1;
};

// The lines of a program's output, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace zr5::test
