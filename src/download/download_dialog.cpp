#include "download/download_dialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QTimer>

#include "platform/clock.h"
#include "widgets/form_setup.h"

namespace zr5 {

namespace {

constexpr int kClientWidth = 272;
constexpr int kClientHeight = 126;
constexpr int kTimerIntervalMs = 50;
constexpr std::size_t kIdentityLength = 10;

// Hands the exchange's statuses from the worker to the dialog's thread. The count of blocks
// acknowledged is only noted, for the dialog to pick up: a call queued for every block would
// wake the dialog's thread just as the worker is about to send the next block, and on a busy
// machine the worker would wait for it.
class QueuedObserver final : public DownloadObserver {
public:
    QueuedObserver(QObject* dialog, std::function<void(DownloadStatus)> status,
                   std::function<void(int, int)> progress)
        : dialog_(dialog), status_(std::move(status)), progress_(std::move(progress)) {}

    void StatusChanged(DownloadStatus status) override {
        QMetaObject::invokeMethod(
            dialog_, [show = status_, status] { show(status); }, Qt::QueuedConnection);
    }
    void BlocksAcknowledged(int acknowledged, int total) override {
        progress_(acknowledged, total);
    }

private:
    QObject* dialog_;
    std::function<void(DownloadStatus)> status_;
    std::function<void(int, int)> progress_;
};

// The bar belongs to the key blocks; the six-line no-answer text needs its room.
bool ShowsBlockBar(DownloadStatus status) {
    return status == DownloadStatus::Downloading || status == DownloadStatus::Succeeded ||
           status == DownloadStatus::Failed;
}

QFont LabelFont() {
    QFont font(QStringLiteral(u"新細明體"));
    font.setPixelSize(12);
    return font;
}

}  // namespace

TForm5::TForm5(QWidget* parent) : QDialog(parent) {
    SetUpForm(this, "Form5", QStringLiteral(u"Message"));
    // A single border with only the close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(LabelFont());

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(36, 66, 200, 14);
    ProgressBar1->setFormat(QStringLiteral("%v / %m"));
    ProgressBar1->hide();

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(6, 84, 188, 40);
    Label2->setWordWrap(true);
    Label2->hide();

    Button1 = new PushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(199, 96, 65, 25);
    Button1->hide();
    connect(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);

    for (QTimer** timer : {&Timer2, &Timer3}) {
        *timer = new QTimer(this);
        (*timer)->setInterval(kTimerIntervalMs);
    }
    // Its tick starts the whole download, which a coarse timer may begin up to 5% late.
    Timer2->setTimerType(Qt::PreciseTimer);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer3->setObjectName(QStringLiteral("Timer3"));
    connect(Timer2, &QTimer::timeout, this, &TForm5::Timer2Timer);
    connect(Timer3, &QTimer::timeout, this, &TForm5::Timer3Timer);

    ShowText(QStringLiteral("Connecting..."));
}

TForm5::~TForm5() {
    worker_.request_stop();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void TForm5::SetDownload(Link& link, std::function<DownloadJob()> job, Finished finished) {
    link_ = &link;
    job_ = std::move(job);
    finished_ = std::move(finished);
}

void TForm5::FormActivate() {
    if (Exchanging()) {
        return;
    }
    ExpectedIdentity = job_().identityString.substr(0, kIdentityLength);
    Connected = false;
    blocksToSend_ = 0;
    blocksAcknowledged_ = 0;
    Label2->hide();
    ShowStatus(DownloadStatus::Connecting);
    Timer2->start();
    Timer3->start();
}

void TForm5::Timer2Timer() {
    Timer2->stop();
    RunOnWorker([identity = ExpectedIdentity](
                    DownloadExchange& exchange) { return exchange.Connect(identity); },
                [this](DownloadStatus status) { ConnectStepEnded(status); });
}

void TForm5::Timer3Timer() {
    // While the blocks go out, the step waits, and the bar catches up with them.
    if (Exchanging()) {
        ShowBlocksAcknowledged();
        return;
    }
    if (!Connected) {
        return;
    }
    RunOnWorker([job = job_()](DownloadExchange& exchange) { return exchange.SendKeyBlocks(job); },
                [this](DownloadStatus status) { DownloadStepEnded(status); });
}

void TForm5::Button1Click() {
    close();
    Button1->hide();
}

void TForm5::ConnectStepEnded(DownloadStatus status) {
    if (status == DownloadStatus::Downloading) {
        Connected = true;
        // The blocks follow the identity at once rather than at Timer3's next tick, which
        // would only leave the panel waiting.
        Timer3Timer();
        return;
    }
    Button1->show();
    DownloadEnded(status);
}

// Every end of the download step is a result, and the bar shows the last block taken unless
// the result's text needs its room.
void TForm5::DownloadStepEnded(DownloadStatus status) {
    if (ShowsBlockBar(status)) {
        ShowBlocksAcknowledged();
    } else {
        ProgressBar1->hide();
    }
    Button1->show();
    Timer3->stop();
    DownloadEnded(status);
}

void TForm5::DownloadEnded(DownloadStatus status) {
    const std::optional<std::string> notice =
        finished_ ? finished_(status, blocksAcknowledged_) : std::nullopt;
    if (notice) {
        const QString text = QString::fromStdString(*notice);
        Label2->setText(text);
        Label2->setToolTip(text);
        Label2->show();
    }
}

void TForm5::RunOnWorker(Step step, std::function<void(DownloadStatus)> ended) {
    worker_ = std::jthread([this, link = link_, step = std::move(step),
                            ended = std::move(ended)](std::stop_token stop) {
        QueuedObserver observer(
            this, [this](DownloadStatus status) { ShowStatus(status); },
            [this](int acknowledged, int total) {
                blocksToSend_ = total;
                blocksAcknowledged_ = acknowledged;
            });
        SystemClock clock;
        DownloadExchange exchange(*link, clock, observer, std::move(stop));
        const DownloadStatus result = step(exchange);
        // Queued behind the step's last report, so the text is in place when the step ends.
        QMetaObject::invokeMethod(
            this,
            [this, ended, result] {
                worker_.join();
                ended(result);
            },
            Qt::QueuedConnection);
    });
}

void TForm5::ShowStatus(DownloadStatus status) {
    const std::string_view text = StatusText(status);
    ShowText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    if (!ShowsBlockBar(status)) {
        ProgressBar1->hide();
    }
}

// The label sizes itself to its text and stands centred across, a third of the way down.
void TForm5::ShowText(const QString& text) {
    Label1->setText(text);
    Label1->adjustSize();
    Label1->move((width() - Label1->width()) / 2, (height() - Label1->height()) / 3);
}

// Nothing to show before the key blocks start.
void TForm5::ShowBlocksAcknowledged() {
    const int total = blocksToSend_;
    if (total == 0) {
        return;
    }
    ProgressBar1->setRange(0, total);
    ProgressBar1->setValue(blocksAcknowledged_);
    ProgressBar1->show();
}

// The window system activates the dialog again whenever the user comes back to it from
// another window; only the activation that follows "載入" showing it starts a download.
bool TForm5::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && activationPending_) {
        activationPending_ = false;
        FormActivate();
    }
    return QDialog::event(event);
}

void TForm5::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        activationPending_ = true;
    }
    QDialog::showEvent(event);
}

// The dialog has no cancel button, so Escape closes nothing.
void TForm5::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A timer left running would start an exchange behind a hidden dialog.
void TForm5::done(int result) {
    if (Exchanging()) {
        return;
    }
    Timer2->stop();
    Timer3->stop();
    QDialog::done(result);
}

}  // namespace zr5
