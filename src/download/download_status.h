#pragma once

#include <string_view>

namespace zr5 {

// Where a download stands, as the progress dialog shows it.
enum class DownloadStatus {
    Connecting,     // connect request sent, waiting for the panel to identify itself
    Downloading,    // the panel is the right product; key blocks are going out
    NoAnswer,       // the panel stayed silent: to the connect request, or to a block for 1 s
    WrongIdentity,  // another product answered
    Failed,         // a block was rejected twice
    Succeeded,      // every block acknowledged
};

// The dialog's text for a status, in UTF-8. The no-answer text has six lines joined by '\n'.
std::string_view StatusText(DownloadStatus status);

}  // namespace zr5
