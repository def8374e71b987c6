#pragma once

#include <string>
#include <vector>

#include "port_download.h"

namespace zr5::tool {

// zr5 download FILE --port A --port B ...: every port loaded at the same time, each with its
// own exchange on its own thread; a summary line per port at the end, in the order given. The
// exit code is 0 when every port succeeded, else that of the first port, in that order, that
// did not.
int DownloadToSeveralPorts(const LoadedFile& file, const std::vector<std::string>& names);

}  // namespace zr5::tool
