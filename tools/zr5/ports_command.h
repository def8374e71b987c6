#pragma once

#include <string>

namespace zr5::tool {

extern const std::string kPortsDetails;

// zr5 ports
int RunPorts();

}  // namespace zr5::tool
