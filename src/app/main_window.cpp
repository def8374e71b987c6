/*
 * Builds the main window and joins its parts. The constructor makes the controls and menus, sets
 * the start-up state in FormCreate, and then creates the controllers, which share the editor state
 * and get their widgets in groups picked from ui by the helpers at the top. From then on a
 * controller reports an occasion by a signal, and ShowEnabledCommands turns it into the enabled
 * state of the menu items. Closing with unsaved changes goes through saveOnClose first.
 */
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

namespace {

// This helper and those after it pick from ui the widgets one controller works on.
// CreateControllers calls them once the controls exist and FillBoxTables has filled the two box
// arrays.
KeyFieldsWidgets KeyFieldsOf(const MainWindowUi& ui) {
    return {.KeyNameBoxes = ui.KeyNameBoxes,
            .DataBoxes = ui.DataBoxes,
            .CheckBox1 = ui.CheckBox1,
            .CheckBox2 = ui.CheckBox2,
            .CheckBox3 = ui.CheckBox3,
            .CheckBox4 = ui.CheckBox4,
            .CheckBox5 = ui.CheckBox5,
            .ComboBox2 = ui.ComboBox2,
            .ComboBox3 = ui.ComboBox3,
            .ComboBox4 = ui.ComboBox4,
            .ComboBox5 = ui.ComboBox5,
            .ComboBox6 = ui.ComboBox6,
            .ComboBox7 = ui.ComboBox7,
            .ComboBox8 = ui.ComboBox8,
            .Edit98 = ui.Edit98,
            .Edit167 = ui.Edit167,
            .Edit183 = ui.Edit183,
            .Edit184 = ui.Edit184,
            .Edit185 = ui.Edit185,
            .Label7 = ui.Label7,
            .Label8 = ui.Label8};
}

ModelDisplayWidgets ModelDisplayOf(const MainWindowUi& ui) {
    return {.Image2 = ui.Image2,
            .Image5 = ui.Image5,
            .Image3 = ui.Image3,
            .ComboBox2 = ui.ComboBox2,
            .Label3 = ui.Label3};
}

KeyEditorWidgets KeyEditorOf(const MainWindowUi& ui) {
    return {.Fields = KeyFieldsOf(ui),
            .ComboBox1 = ui.ComboBox1,
            .Image2 = ui.Image2,
            .Image5 = ui.Image5,
            .Image3 = ui.Image3,
            .Button1 = ui.Button1,
            .Button2 = ui.Button2,
            .PopupMenu1 = ui.PopupMenu1,
            .N4 = ui.N4,
            .N12 = ui.N12,
            .N15 = ui.N15,
            .N16 = ui.N16};
}

FileWidgets FilesOf(const MainWindowUi& ui) {
    return {.Fields = KeyFieldsOf(ui),
            .Model = ModelDisplayOf(ui),
            .Panel1 = ui.Panel1,
            .Label64 = ui.Label64,
            .N6 = ui.N6,
            .N7 = ui.N7};
}

ModelWidgets ModelsOf(const MainWindowUi& ui) {
    return {.Fields = KeyFieldsOf(ui),
            .Model = ModelDisplayOf(ui),
            .Panel1 = ui.Panel1,
            .N51701 = ui.N51701,
            .N61701 = ui.N61701,
            .N51702 = ui.N51702,
            .N61702 = ui.N61702,
            .N161 = ui.N161,
            .ASCII1 = ui.ASCII1};
}

PortMenuWidgets PortMenuOf(const MainWindowUi& ui) {
    return {.Fields = KeyFieldsOf(ui),
            .COM1 = ui.COM1,
            .PopupMenu2 = ui.PopupMenu2,
            .COM11 = ui.COM11,
            .COM21 = ui.COM21,
            .COM31 = ui.COM31,
            .COM41 = ui.COM41,
            .COM51 = ui.COM51,
            .COM61 = ui.COM61,
            .COM71 = ui.COM71,
            .COM81 = ui.COM81,
            .N14 = ui.N14,
            .N8 = ui.N8};
}

// The span covers the first kCommandBoxCount entries of ui.DataBoxes. Both extents are fixed at
// compile time, so a count above kDataCount does not build.
TestTransmissionWidgets TestTransmissionOf(const MainWindowUi& ui) {
    return {
        .Button3 = ui.Button3,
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
        .DataBoxes = std::span<EditBox* const, kDataCount>(ui.DataBoxes).first<kCommandBoxCount>()};
}

}  // namespace

// The Form members get only their makers here. The lambdas run when a form is first wanted, so
// they may use ui, prompts_ and responseMonitor_, which are set later than the Form members.
TForm1::TForm1(Prompts& prompts, SerialPort& port, QWidget* parent)
    : QMainWindow(parent),
      Form5([this] { return new TForm5(this); }),
      Form3([this] {
          // responseMonitor_ is null until the end of the controllers' creation, so Form3 must not
          // be wanted before that.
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
    // Ties the window to its layout's size hint, which follows the fixed client area, so the user
    // cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // FormCreate comes before the controllers: it fills the box arrays they are given, and its
    // start-up list selections find no controller handler connected yet.
    FormCreate();
    CreateControllers();
}

// The download dialog may still be exchanging with the panel over the port on its worker when
// the program ends. As a child it would go only after the controllers, the download link
// among them, so it goes first and ends the exchange while the link and the port are there.
TForm1::~TForm1() {
    delete Form5.made();
}

// The order matters: models_ takes *files_ and load_ takes files_->FileName, so files_ has to
// exist before both.
void TForm1::CreateControllers() {
    keyEditor_ = new KeyEditorController(state, prompts_, KeyEditorOf(ui), this);
    files_ = new FileController(state, prompts_, FilesOf(ui), *this, this);
    models_ = new ModelController(state, ModelsOf(ui), *files_, *this, this);
    portMenu_ = new PortMenuController(state, PortMenuOf(ui), port_, Form2, this);
    load_ = new LoadController(state, {.Fields = KeyFieldsOf(ui), .N3 = ui.N3}, port_, Form5,
                               files_->FileName, this);
    // The pointer is not kept, so no other method of the window can reach this controller.
    new DialogsController({.N11 = ui.N11, .N13 = ui.N13, .Button2 = ui.Button2}, Form4, Form7,
                          Form8, this);
    testTransmission_ = new TestTransmissionController(state, TestTransmissionOf(ui), port_, this);
    responseMonitor_ = new ResponseMonitorController({.N9 = ui.N9}, Form3, port_, this);

    // Makes a slot for one occasion. The inner lambda holds copies of this and the occasion, so it
    // stays valid after this method returns.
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
    // A signal sent while portMenu_ was being constructed would have come before the connections
    // above, so a missing port is applied by hand. For PortLost that turns off Load and leaves the
    // rest.
    if (!portMenu_->PortChosen()) {
        ShowEnabledCommands(CommandOccasion::PortLost);
    }
    // Only Kept stops the close; any other answer of SaveChangesFirst lets the window go.
    saveOnClose = [this] {
        return files_->SaveChangesFirst() != FileController::UnsavedChanges::Kept;
    };
}

// One item stands for its group when the present state is read: N4 for N4, N8 and N12, and N15 for
// N15 and N16. The items of a group must therefore change together; if N8 alone were disabled
// elsewhere, the next occasion would give it N4's state again.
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
    // Record indices start at 0, so -1 names no key record.
    state.CurrentKey = -1;
    state.AsciiMode = 0;
    state.AdvancedFlag = 0;
    ZeroTable(state.Table);
    state.FieldsEdited = false;
    // Without this flag FormClose lets the window close without asking.
    state.ModifiedFlag = false;
    FillBoxTables();
    SelectStartUpListItems();
    // Works on the table after ZeroTable; in the other order ZeroTable would write over its
    // result.
    ResetAtStartUp(state.Table);
    state.FileTag = {};
    // With both flags set the start-up table counts as a usable image, so choosing a port can
    // enable Load before any file has been opened.
    state.LoadedFlag = true;
    state.TagMatchFlag = true;
    ShowCover();
    state.IdentityString = std::string(kIdentityString);
}

// The indices are positions in the item lists CreateLists gave the boxes, so reordering a list
// changes what is selected here. ComboBox1 and ComboBox8 are both filled from BaudItems and can
// share one index.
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
    // The client area has a fixed size, so stretching the cover once is enough.
    ui.Panel1->setGeometry(0, 0, ui.ClientArea->width(), ui.ClientArea->height());
    ui.Panel1->show();
    ui.Panel1->raise();
    ui.Label64->clear();
    // An empty banner would still draw its raised frame over the cover picture.
    ui.Label64->hide();
    // Image4 is a child of Panel1, so its origin is the panel's corner.
    ui.Image4->setGeometry(0, 0, ui.ClientArea->width(), ui.ClientArea->height());
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose(event);
}

void TForm1::FormClose(QCloseEvent* event) {
    // The tests run from left to right: without changes nothing is asked, and without a handler
    // the window closes. Ignoring the event is what keeps the window open.
    if (state.ModifiedFlag && saveOnClose && !saveOnClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace zr5
