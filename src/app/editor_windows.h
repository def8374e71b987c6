#pragma once

#include <memory>

#include "app/main_window.h"
#include "platform/prompts.h"

namespace zr5 {

// Creates the program's windows in their fixed order, the main window first. The others
// belong to the main window, stay hidden until a command shows them, and live as long as
// it does.
std::unique_ptr<TForm1> CreateWindows(Prompts& prompts);

}  // namespace zr5
