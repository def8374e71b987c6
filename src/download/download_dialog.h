#pragma once

#include <QDialog>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "download/download_exchange.h"
#include "serial/link.h"
#include "widgets/push_button.h"

class QLabel;
class QProgressBar;

class QTimer;

namespace zr5 {

// The download window: it makes contact with the panel and sends it the key table. The steps
// keep their timers, but each runs its exchange on a worker thread, so the window stays alive
// meanwhile; texts and progress come back to this thread as queued calls. While a step runs
// the dialog refuses to close, so no exchange outlives it. The dialog is destroyed before the
// port it talks over, and ends a step that is still running then.
class TForm5 : public QDialog {
    Q_OBJECT

public:
    explicit TForm5(QWidget* parent = nullptr);
    // Stops a step that is still running at its next key block and waits for it.
    ~TForm5() override;

    // Runs on this thread once each download has ended, with its final status and the blocks
    // acknowledged; a text it returns is shown beneath the status as a notice.
    using Finished = std::function<std::optional<std::string>(DownloadStatus, int acknowledged)>;

    // The link the exchange talks over, and where it takes the configuration from, on this
    // thread, when it needs it. Set before the dialog is shown.
    void SetDownload(Link& link, std::function<DownloadJob()> job, Finished finished = {});

    // True while a step's exchange runs on the worker.
    bool Exchanging() const { return worker_.joinable(); }

    // The first time the dialog becomes the active window after it was shown, unless a step
    // is running.
    void FormActivate();
    // The connect step, once after activation.
    void Timer2Timer();
    // The download step: starts the key blocks once connected. The connect step runs it
    // itself as it ends, so the blocks do not wait for a tick.
    void Timer3Timer();
    void Button1Click();

    QLabel* Label1;
    PushButton* Button1;
    QTimer* Timer2;
    QTimer* Timer3;
    // The blocks acknowledged out of the blocks to send, under the label.
    QProgressBar* ProgressBar1;
    // A notice beside the status texts, such as a download the history could not keep.
    QLabel* Label2;

    // The ten characters the panel must answer with, copied at activation.
    std::string ExpectedIdentity;
    bool Connected = false;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Every way of closing ends here; it is refused while a step runs.
    void done(int result) override;

private:
    void ShowStatus(DownloadStatus status);
    void ShowText(const QString& text);
    // The blocks acknowledged so far, as the worker last noted them.
    void ShowBlocksAcknowledged();
    void ConnectStepEnded(DownloadStatus status);
    void DownloadStepEnded(DownloadStatus status);
    void DownloadEnded(DownloadStatus status);

    using Step = std::function<DownloadStatus(DownloadExchange&)>;
    // Runs the step on the worker; `ended` then runs here with its result.
    void RunOnWorker(Step step, std::function<void(DownloadStatus)> ended);

    Link* link_ = nullptr;
    std::function<DownloadJob()> job_;
    Finished finished_;
    std::atomic<int> blocksToSend_{0};
    std::atomic<int> blocksAcknowledged_{0};
    std::jthread worker_;
    // Set when the program shows the dialog, cleared by the activation it asks for.
    bool activationPending_ = false;
};

}  // namespace zr5
