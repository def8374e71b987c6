#pragma once

#include <QObject>

#include "download/download_exchange.h"
#include "download/serial_link.h"
#include "model/editor_state.h"
#include "serial/serial_port.h"
#include "widgets/made_on_first_use.h"
#include "widgets/main_window_ui.h"

namespace zr5 {

class TForm5;

// The Load command "載入": shows the download dialog `download` over a link on `port`.
class LoadController : public QObject {
    Q_OBJECT

public:
    LoadController(const EditorState& state, const MainWindowUi& ui, SerialPort& port,
                   MadeOnFirstUse<TForm5>& download, QObject* parent = nullptr);

    void N3Click();
    // The configuration as the window holds it now, relay values read from their boxes.
    DownloadJob CurrentDownloadJob() const;

private:
    const EditorState& state_;
    const MainWindowUi& ui_;
    SerialLink link_;
    MadeOnFirstUse<TForm5>& form5_;
};

}  // namespace zr5
