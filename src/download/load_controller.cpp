/*
 * Runs the Load command. A click hands the download dialog a link and two callbacks, one that
 * builds the job from the window and one that records the outcome, and then shows the dialog.
 */
#include "download/load_controller.h"

#include "download/download_dialog.h"
#include "download/download_job.h"
#include "files/config_file.h"
#include "files/file_controller.h"
#include "history/download_history.h"
#include "serial/port_name.h"

namespace zr5 {

// The state, file name, port and dialog holder are kept by reference, so they must outlive the
// controller, and later changes to them are seen here. link_ is made from the parameter because
// port_ is const.
LoadController::LoadController(const EditorState& state, const LoadWidgets& widgets,
                               SerialPort& port, MadeOnFirstUse<TForm5>& download,
                               const QString& fileName, QObject* parent)
    : QObject(parent),
      state_(state),
      widgets_(widgets),
      port_(port),
      fileName_(fileName),
      link_(port),
      form5_(download) {
    connect(widgets_.N3, &QAction::triggered, this, &LoadController::N3Click);
}

void LoadController::N3Click() {
    // exec blocks until the dialog closes, so the link and callbacks have to be set before it.
    form5_->SetDownload(
        link_, [this] { return CurrentDownloadJob(); },
        [this](DownloadStatus status, int acknowledged) {
            return RecordDownload(status, acknowledged);
        });
    form5_->exec();
}

DownloadJob LoadController::CurrentDownloadJob() const {
    return DownloadJobFromWindow(state_, widgets_.Fields.Edit183->big5Text(),
                                 widgets_.Fields.Edit184->big5Text(),
                                 widgets_.Fields.Edit185->big5Text());
}

// The dialog is modal, so the window holds what was sent until the download has ended.
std::optional<std::string> LoadController::RecordDownload(DownloadStatus status,
                                                          int acknowledged) const {
    const std::string_view text = StatusText(status);
    // A configuration never saved has no file yet.
    const std::string file = fileName_ == kNewFileName ? std::string() : fileName_.toStdString();
    return RecordDownloadNow({
        .program = "zr5-editor " ZR5_VERSION,
        .portName = port_.PortLabel(),
        .portDevice = PortDevicePath(port_.SelectedPort()),
        .filePath = file,
        .statusText = std::string(text),
        .blocksAcknowledged = acknowledged,
        .blocksTotal = KeyBlockCount(state_.AdvancedFlag),
        .configuration = EncodeConfigFile(ConfigFileToSave(state_, ReadKeyFields(widgets_.Fields))),
    });
}

}  // namespace zr5
