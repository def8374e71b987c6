#pragma once

// The exit codes of every command of zr5, which scripts test; their meanings are in the help.
namespace zr5::tool {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFound = 1;  // diff: the files differ; check: an error was found
// A wrong command line, a file or standard output that cannot be read or written, JSON refused.
inline constexpr int kExitTrouble = 2;
// A port that cannot be opened, is busy, or went away while in use; the same for every command.
inline constexpr int kExitPortError = 3;
// The far side stayed silent: the panel during a download, the equipment to a test command.
inline constexpr int kExitNoAnswer = 4;
// Only a download's: another product answered, a block was rejected twice, or it was stopped.
inline constexpr int kExitOtherIdentity = 5;
inline constexpr int kExitRejected = 6;
inline constexpr int kExitStopped = 7;

}  // namespace zr5::tool
