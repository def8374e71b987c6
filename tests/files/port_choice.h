#pragma once

#include <QAction>
#include <QtGlobal>

#include "pseudo_terminal.h"
#include "support/test_window.h"

namespace zr5::testing {

// Whether choosing a port offers Load, which it does only for a configuration that was
// loaded and whose tag matched. COM1 is a pseudo-terminal while it is chosen; the port menu's
// "Close" ends the probe, so the port is closed and Load disabled after it.
inline bool PortChoiceOffersLoad(TestWindow& window) {
    const PseudoTerminal com1;
    qputenv("ZR5_COM1", QByteArray::fromStdString(com1.SlavePath()));
    Named<QAction>(window, "N14")->trigger();
    Named<QAction>(window, "COM11")->trigger();
    qunsetenv("ZR5_COM1");
    if (Named<QAction>(window, "N14")->isChecked()) {
        qFatal("COM1 did not open on a pseudo-terminal");
    }
    const bool offered = Named<QAction>(window, "N3")->isEnabled();
    Named<QAction>(window, "N14")->trigger();
    return offered;
}

}  // namespace zr5::testing
