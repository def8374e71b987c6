#pragma once

#include <optional>
#include <stop_token>
#include <string>

#include "console_reporter.h"
#include "download/download_exchange.h"
#include "download_outcome.h"
#include "serial/serial_port.h"
#include "transcript.h"

// One port's download, the same whether the tool loads one panel or several at once.
namespace zr5::tool {

// The file read once for every port: what the window would send, and the fields of every
// port's outcome that come from the file.
struct LoadedFile {
    DownloadJob job;
    DownloadOutcome blank;
};

// Reads the file as the window opens it, its reading notes on standard error; nothing, with
// the reason said, when it cannot be read or the window would refuse to load it.
std::optional<LoadedFile> LoadFile(const std::string& path);

struct PortLoad {
    const LoadedFile& file;
    DownloadObserver& observer;
    std::stop_token stop;
    Transcript* transcript = nullptr;  // every frame and byte, when one is kept
};

// Opens the port already selected, downloads and closes it. It shares nothing with another
// port's download, so several may run at once, each on its own thread with its own port and
// reporter.
DownloadOutcome LoadPort(SerialPort& port, ConsoleReporter& reporter, const PortLoad& load);

}  // namespace zr5::tool
