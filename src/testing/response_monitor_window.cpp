#include "testing/response_monitor_window.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QShowEvent>

#include "platform/qt_big5_text.h"
#include "serial/monitor_baud_dialog.h"
#include "testing/pending_call.h"
#include "widgets/combo_box.h"
#include "widgets/edit_box.h"
#include "widgets/form_setup.h"
#include "widgets/push_button.h"

namespace zr5 {

namespace {

constexpr int kWidth = 332;
constexpr int kHeight = 269;
constexpr int kLeft = 201;
constexpr int kTop = 248;

template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* Caption(QWidget* parent, const char* name, const QString& text, int y) {
    auto* label = Named(new QLabel(text, parent), name);
    label->setGeometry(12, y + 3, 40, 16);
    return label;
}

EditBox* ReadOnlyBox(QWidget* parent, const char* name, int y, int width) {
    auto* box = Named(new EditBox(parent), name);
    box->setReadOnly(true);
    box->setGeometry(56, y, width, 21);
    return box;
}

}  // namespace

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    SetUpForm(this, "Form3", QStringLiteral(u"測試-回傳資料"));
    // A sizeable window.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setGeometry(kLeft, kTop, kWidth, kHeight);

    Label2 = Caption(this, "Label2", QStringLiteral(u"鮑率  "), 12);
    Edit2 = ReadOnlyBox(this, "Edit2", 12, 81);
    Label1 = Caption(this, "Label1", QStringLiteral(u"按鍵  "), 42);
    Edit1 = ReadOnlyBox(this, "Edit1", 42, 81);
    Label5 = Caption(this, "Label5", QStringLiteral("RX  "), 72);
    RichEdit1 = Named(new QPlainTextEdit(this), "RichEdit1");
    RichEdit1->setReadOnly(true);
    RichEdit1->setGeometry(56, 72, 261, 89);
    Label6 = Caption(this, "Label6", QStringLiteral("TX  "), 170);
    Edit9 = ReadOnlyBox(this, "Edit9", 170, 261);
    Button1 = Named(new PushButton(QStringLiteral(u"清除"), this), "Button1");
    Button1->setGeometry(56, 208, 75, 25);
    Button2 = Named(new PushButton(QStringLiteral(u"更改鮑率"), this), "Button2");
    Button2->setGeometry(146, 208, 75, 25);
    for (PushButton* button : {Button1, Button2}) {
        button->setAutoDefault(false);
    }
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
}

TForm3::~TForm3() {
    learning_.reset();
}

void TForm3::SetMonitor(MonitorPort& port, const EditorState& state, const ComboBox& baudList,
                        MadeOnFirstUse<TForm6>& lineSettings) {
    port_ = &port;
    state_ = &state;
    baudList_ = &baudList;
    form6_ = &lineSettings;
}

// The steps belong to the window's opening. Coming back to it from the line settings dialog
// activates it again without showing it, so they run on the show that opens it.
void TForm3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormActivate();
    }
}

void TForm3::FormActivate() {
    const QString baudText = baudList_->currentText();
    const auto baudRate = static_cast<std::uint32_t>(baudText.toUInt());
    Edit2->setText(baudText);
    Link& link = port_->OpenForMonitor(baudRate);
    MonitorScreen& screen = *this;
    learning_ = std::make_unique<LEARNING>(link, screen, *clock_, state_->Table, state_->AsciiMode);
    learning_->Start();
}

void TForm3::done(int result) {
    FormClose();
    QDialog::done(result);
}

// The receive thread ends first: it may be waiting on a call to this thread, which it gives
// up, and the port is reopened only once nothing else works it.
void TForm3::FormClose() {
    if (!learning_) {
        return;
    }
    learning_->Terminate();
    learning_->WaitFor();
    learning_.reset();
    port_->Restore();
}

void TForm3::Button1Click() {
    if (learning_) {
        learning_->Clear();
    }
    Show(MonitorShown{});
}

// The receive thread goes on meanwhile, and through the reopen: it finds the new port's
// receive buffer at its next look.
void TForm3::Button2Click() {
    TForm6& lineSettings = *form6_->get();
    if (lineSettings.exec() != QDialog::Accepted) {
        return;
    }
    Edit2->setText(lineSettings.BaudText());
    port_->Reopen(lineSettings.Settings());
}

void TForm3::Synchronize(const std::function<void()>& method, std::stop_token stop) {
    auto call = std::make_shared<PendingCall>(method);
    QMetaObject::invokeMethod(
        this, [call] { call->Run(); }, Qt::QueuedConnection);
    call->Wait(std::move(stop));
}

void TForm3::Show(const MonitorShown& shown) {
    Edit1->setBig5Text(shown.key);
    Edit9->setBig5Text(shown.answered);
    RichEdit1->setPlainText(FromBig5(shown.received));
}

void TForm3::Evaluated(std::span<const std::uint8_t>, const BurstOutcome& outcome) {
    Show(outcome.shown);
}

}  // namespace zr5
