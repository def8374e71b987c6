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

// Hands the exchange's reports from the worker to the dialog's thread.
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
        QMetaObject::invokeMethod(
            dialog_, [show = progress_, acknowledged, total] { show(acknowledged, total); },
            Qt::QueuedConnection);
    }

private:
    QObject* dialog_;
    std::function<void(DownloadStatus)> status_;
    std::function<void(int, int)> progress_;
};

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
    acknowledged_ = 0;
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
    // Until the connect step has succeeded, and while the blocks go out, the step waits.
    if (!Connected || Exchanging()) {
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

// Every end of the download step is a result.
void TForm5::DownloadStepEnded(DownloadStatus status) {
    Button1->show();
    Timer3->stop();
    DownloadEnded(status);
}

void TForm5::DownloadEnded(DownloadStatus status) {
    const std::optional<std::string> notice =
        finished_ ? finished_(status, acknowledged_) : std::nullopt;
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
            [this](int acknowledged, int total) { ShowProgress(acknowledged, total); });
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
    // The bar belongs to the key blocks; the six-line no-answer text needs its room.
    if (status == DownloadStatus::Connecting || status == DownloadStatus::NoAnswer ||
        status == DownloadStatus::WrongIdentity) {
        ProgressBar1->hide();
    }
}

// The label sizes itself to its text and stands centred across, a third of the way down.
void TForm5::ShowText(const QString& text) {
    Label1->setText(text);
    Label1->adjustSize();
    Label1->move((width() - Label1->width()) / 2, (height() - Label1->height()) / 3);
}

void TForm5::ShowProgress(int acknowledged, int total) {
    ProgressBar1->setRange(0, total);
    ProgressBar1->setValue(acknowledged);
    acknowledged_ = acknowledged;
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
