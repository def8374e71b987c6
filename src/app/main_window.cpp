#include "app/main_window.h"

#include <QCloseEvent>
#include <QLayout>
#include <span>

#include "dialogs/account_dialog.h"
#include "dialogs/dialogs_controller.h"
#include "dialogs/keyboard_picker.h"
#include "dialogs/version_dialog.h"
#include "download/download_dialog.h"
#include "download/load_controller.h"
#include "editor/key_editor_controller.h"
#include "files/file_controller.h"
#include "files/model_controller.h"
#include "model/list_items.h"
#include "serial/line_settings_dialog.h"
#include "serial/monitor_baud_dialog.h"
#include "serial/port_menu_controller.h"
#include "testing/key_transmission_controller.h"
#include "testing/response_monitor_controller.h"
#include "testing/response_monitor_window.h"
#include "widgets/form_setup.h"

namespace zr5 {

TForm1::TForm1(Prompts& prompts, SerialPort& port, QWidget* parent)
    : QMainWindow(parent),
      Form5([this] { return new TForm5(this); }),
      Form3([this] {
          auto* monitor = new TForm3(this);
          monitor->SetMonitor(*responseMonitor_, state, *ui.ComboBox1, Form6);
          return monitor;
      }),
      Form2([this] { return new TForm2(prompts_, this); }),
      Form6([this] { return new TForm6(prompts_, this); }),
      Form4([this] { return new TForm4(state, ui.DataBoxes, this); }),
      Form7([this] { return new TForm7(this); }),
      Form8([this] { return new TForm8(state.IdentityString, this); }),
      prompts_(prompts),
      port_(port) {
    SetUpForm(this, "Form1", QStringLiteral("ZR5 Editor V2.0"));
    // A fixed border with system menu and minimise box, but no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    move(545, 128);

    ui.ClientArea = new QWidget(this);
    ui.ClientArea->setObjectName(QStringLiteral("ClientArea"));
    ui.ClientArea->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(ui.ClientArea);
    CreateControls();
    CreateMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    FormCreate();
    CreateControllers();
}

// The download dialog may still be exchanging with the panel over the port on its worker when
// the program ends. As a child it would go only after the controllers, the download link
// among them, so it goes first and ends the exchange while the link and the port are there.
TForm1::~TForm1() {
    delete Form5.made();
}

void TForm1::CreateControllers() {
    keyEditor_ = new KeyEditorController(state, prompts_, ui, this);
    files_ = new FileController(state, prompts_, ui, *this, this);
    models_ = new ModelController(state, ui, *files_, *this, this);
    portMenu_ = new PortMenuController(state, ui, port_, Form2, this);
    load_ = new LoadController(state, ui, port_, Form5, files_->FileName, this);
    new DialogsController(ui, Form4, Form7, Form8, this);
    testTransmission_ = new TestTransmissionController(
        state,
        {.Button3 = ui.Button3,
         .Timer1 = ui.Timer1,
         .ComboBox1 = ui.ComboBox1,
         .ComboBox5 = ui.ComboBox5,
         .ComboBox6 = ui.ComboBox6,
         .ComboBox7 = ui.ComboBox7,
         .ComboBox3 = ui.ComboBox3,
         .ComboBox4 = ui.ComboBox4,
         .CheckBox2 = ui.CheckBox2,
         .CheckBox3 = ui.CheckBox3,
         .CheckBox4 = ui.CheckBox4,
         .CheckBox5 = ui.CheckBox5,
         .Edit118 = ui.Edit118,
         .DataBoxes =
             std::span<EditBox* const, kDataCount>(ui.DataBoxes).first<kCommandBoxCount>()},
        port_, this);
    responseMonitor_ = new ResponseMonitorController({.N9 = ui.N9}, Form3, port_, this);

    const auto on = [this](CommandOccasion occasion) {
        return [this, occasion] { ShowEnabledCommands(occasion); };
    };
    connect(keyEditor_, &KeyEditorController::keyMenuOpening, this,
            on(CommandOccasion::KeyMenuOpened));
    connect(files_, &FileController::fileOpened, this, on(CommandOccasion::FileOpened));
    connect(models_, &ModelController::newFileMade, this, on(CommandOccasion::NewFile));
    connect(portMenu_, &PortMenuController::portChosen, this, on(CommandOccasion::PortChosen));
    connect(portMenu_, &PortMenuController::portClosed, this, on(CommandOccasion::PortClosed));
    connect(portMenu_, &PortMenuController::portLost, this, on(CommandOccasion::PortLost));
    if (!portMenu_->PortChosen()) {
        ShowEnabledCommands(CommandOccasion::PortLost);
    }
    saveOnClose = [this] {
        return files_->SaveChangesFirst() != FileController::UnsavedChanges::Kept;
    };
}

void TForm1::ShowEnabledCommands(CommandOccasion occasion) {
    const EnabledCommands shown{.Save = ui.N7->isEnabled(),
                                .Load = ui.N3->isEnabled(),
                                .KeyEdit = ui.N4->isEnabled(),
                                .CopyPaste = ui.N15->isEnabled()};
    const EnabledCommands next =
        DecideEnabledCommands(occasion, state, portMenu_->PortChosen(), shown);
    ui.N7->setEnabled(next.Save);
    ui.N3->setEnabled(next.Load);
    for (QAction* item : {ui.N4, ui.N8, ui.N12}) {
        item->setEnabled(next.KeyEdit);
    }
    for (QAction* item : {ui.N15, ui.N16}) {
        item->setEnabled(next.CopyPaste);
    }
}

void TForm1::FormCreate() {
    state.CurrentKey = -1;
    state.AsciiMode = 0;
    state.AdvancedFlag = 0;
    ZeroTable(state.Table);
    state.FieldsEdited = false;
    state.ModifiedFlag = false;
    FillBoxTables();
    SelectStartUpListItems();
    ResetAtStartUp(state.Table);
    state.FileTag = {};
    state.LoadedFlag = true;
    state.TagMatchFlag = true;
    ShowCover();
    state.IdentityString = std::string(kIdentityString);
}

void TForm1::SelectStartUpListItems() {
    ui.ComboBox1->setItemIndex(kStartUpBaudIndex);
    ui.ComboBox2->setItemIndex(kStartUpRelayActionIndex);
    ui.ComboBox3->setItemIndex(kStartUpSendModeIndex);
    ui.ComboBox4->setItemIndex(kStartUpReadValueIndex);
    ui.ComboBox5->setItemIndex(kStartUpParityIndex);
    ui.ComboBox6->setItemIndex(kStartUpDataBitsIndex);
    ui.ComboBox7->setItemIndex(kStartUpStopBitsIndex);
    ui.ComboBox8->setItemIndex(kStartUpBaudIndex);
}

// The cover keeps the fields out of reach until a configuration exists.
void TForm1::ShowCover() {
    ui.Panel1->setGeometry(0, 0, ui.ClientArea->width(), ui.ClientArea->height());
    ui.Panel1->show();
    ui.Panel1->raise();
    ui.Label64->clear();
    // An empty banner would still draw its raised frame over the cover picture.
    ui.Label64->hide();
    ui.Image4->setGeometry(0, 0, ui.ClientArea->width(), ui.ClientArea->height());
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose(event);
}

void TForm1::FormClose(QCloseEvent* event) {
    if (state.ModifiedFlag && saveOnClose && !saveOnClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace zr5
