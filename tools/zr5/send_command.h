/*
 * Splits the send command in two: AddSendOptions takes the CLI::App and the request, RunSend works
 * from that request and an opened configuration; an optional field can tell "not given" from zero.
 */
#pragma once

#include <optional>
#include <string>

#include "command_line.h"
#include "configuration.h"
#include "line_options.h"

// zr5 send: the test transmission of a stored key.
namespace zr5::tool {

extern const char* const kSendDetails;
extern const char* const kSendExitCodes;

struct SendRequest {
    std::optional<int> key;
    std::string port;
    LineOptionValues line;
    std::optional<int> repeatMs;
    std::optional<int> count;
    std::optional<int> answerWaitMs;
};

void AddSendOptions(CLI::App& command, SendRequest& request);
int RunSend(const OpenedConfiguration& opened, const SendRequest& request);

}  // namespace zr5::tool
