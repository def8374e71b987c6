#include <csignal>
#include <exception>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "panel_options.h"
#include "virtual_panel.h"

int main(int argc, char* argv[]) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = zr5::ParsePanelOptions(args);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "zr5-virtual-panel: " << *error << "\n\n" << zr5::PanelUsage();
        return 2;
    }
    const zr5::PanelOptions& options = std::get<zr5::PanelOptions>(parsed);
    if (options.help) {
        std::cout << zr5::PanelUsage();
        return 0;
    }

    // Blocked before the panel's thread starts, so that only sigwait below sees them.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    try {
        zr5::VirtualPanel panel(options.behaviour, options.recordPath);
        std::cout << panel.DevicePath() << std::endl;
        int signal = 0;
        sigwait(&endSignals, &signal);
        std::cerr << "zr5-virtual-panel: " << panel.Frames().size() << " frames received\n";
    } catch (const std::exception& e) {
        std::cerr << "zr5-virtual-panel: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
