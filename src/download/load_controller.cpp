#include "download/load_controller.h"

#include "download/download_dialog.h"
#include "download/download_job.h"

namespace zr5 {

LoadController::LoadController(const EditorState& state, const MainWindowUi& ui, SerialPort& port,
                               MadeOnFirstUse<TForm5>& download, QObject* parent)
    : QObject(parent), state_(state), ui_(ui), link_(port), form5_(download) {
    connect(ui_.N3, &QAction::triggered, this, &LoadController::N3Click);
}

void LoadController::N3Click() {
    form5_->SetDownload(link_, [this] { return CurrentDownloadJob(); });
    form5_->exec();
}

DownloadJob LoadController::CurrentDownloadJob() const {
    return DownloadJobFromWindow(state_, ui_.Edit183->big5Text(), ui_.Edit184->big5Text(),
                                 ui_.Edit185->big5Text());
}

}  // namespace zr5
