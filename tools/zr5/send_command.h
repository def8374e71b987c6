#pragma once

#include <string>
#include <vector>

#include "command_line.h"
#include "configuration.h"

// zr5 send: the test transmission of a stored key.
namespace zr5::tool {

extern const char* const kSendDetails;
extern const char* const kSendExitCodes;
std::vector<OptionSpec> SendOptions();
int RunSend(const OpenedConfiguration& opened, const CommandLine& parser);

}  // namespace zr5::tool
