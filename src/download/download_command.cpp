// The Load command "載入" of the main window.

#include "app/main_window.h"
#include "download/download_dialog.h"

namespace zr5 {

void TForm1::ConnectDownload() {
    connect(N3, &QAction::triggered, this, &TForm1::N3Click);
}

void TForm1::N3Click() {
    // The dialog calls this function at activation and again when the key blocks start, so each
    // call reads the state and relay boxes afresh. It must be set before exec, since activation
    // uses it.
    Form5->SetDownload(DownloadLink, [this] { return CurrentDownloadJob(); });
    Form5->exec();
}

DownloadJob TForm1::CurrentDownloadJob() const {
    return DownloadJob{
        .table = state.Table,
        .advancedFlag = state.AdvancedFlag,
        .identityString = state.IdentityString,
        .relay1 = Edit183->big5Text(),
        .relay2 = Edit184->big5Text(),
        .relay3 = Edit185->big5Text(),
    };
}

}  // namespace zr5
