#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <string>

#include "download/download_exchange.h"
#include "editor/key_fields_widgets.h"
#include "model/editor_state.h"
#include "serial/serial_link.h"
#include "serial/serial_port.h"
#include "widgets/made_on_first_use.h"

namespace zr5 {

class TForm5;

struct LoadWidgets {
    // The configuration downloaded and recorded is the one these show, relay values included.
    KeyFieldsWidgets Fields;
    // "載入".
    QAction* N3;
};

// The Load command "載入": shows the download dialog `download` over a link on `port`.
class LoadController : public QObject {
    Q_OBJECT

public:
    // `fileName` is the window's current file name, kept up to date by the file commands.
    LoadController(const EditorState& state, const LoadWidgets& widgets, SerialPort& port,
                   MadeOnFirstUse<TForm5>& download, const QString& fileName,
                   QObject* parent = nullptr);

    void N3Click();
    // The configuration as the window holds it now, relay values read from their boxes.
    DownloadJob CurrentDownloadJob() const;

private:
    // Records the download in the history; why it could not, or nothing.
    std::optional<std::string> RecordDownload(DownloadStatus status, int acknowledged) const;

    const EditorState& state_;
    LoadWidgets widgets_;
    const SerialPort& port_;
    const QString& fileName_;
    SerialLink link_;
    MadeOnFirstUse<TForm5>& form5_;
};

}  // namespace zr5
