#pragma once

#include <QAction>
#include <QtGlobal>

#include "pseudo_terminal.h"
#include "support/test_window.h"

namespace zr5::testing {

// Whether the window holds an image it may send to the panel, as the port menu tells: with the
// port closed "載入" is off, and choosing a port that opens turns it on again only for an image
// that was read whole from a file of this product, or that the window made itself. COM8 is a
// pseudo-terminal for the while; the port is closed again afterwards.
inline bool LoadComesBackWithAPort(TestWindow& window) {
    PseudoTerminal line;
    qputenv("ZR5_COM8", QByteArray::fromStdString(line.SlavePath()));
    Named<QAction>(window, "N14")->trigger();
    if (Named<QAction>(window, "N3")->isEnabled()) {
        qFatal("closing the port left 載入 on");
    }
    Named<QAction>(window, "COM81")->trigger();
    if (!Named<QAction>(window, "COM81")->isChecked()) {
        qFatal("COM8 did not open on %s", line.SlavePath().c_str());
    }
    const bool loadable = Named<QAction>(window, "N3")->isEnabled();
    Named<QAction>(window, "N14")->trigger();
    qunsetenv("ZR5_COM8");
    return loadable;
}

}  // namespace zr5::testing
