#include "app/main_window.h"

#include <QCloseEvent>
#include <QLayout>

#include "app/form_setup.h"
#include "download/download_dialog.h"

namespace zr5 {

namespace {

const QString kCaptionPrefix = QStringLiteral("QTN MX40 Editor V2.0 - ");

}  // namespace

TForm1::TForm1(Prompts& prompts, QWidget* parent) : QMainWindow(parent), prompts(prompts) {
    SetUpForm(this, "Form1", QStringLiteral("ZR5 Editor V2.0"));
    // A fixed border with system menu and minimise box, but no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    move(545, 128);

    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    ClientArea->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(ClientArea);
    CreateControls();
    CreateMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    FormCreate();
    ConnectKeyEditor();
    ConnectFileCommands();
    ConnectPortSettings();
    ConnectDownload();
}

// The download dialog may still be exchanging with the panel over Port on its worker when the
// program ends. As a child it would go only after the members, the port among them, so it
// goes first and ends the exchange while the port is still there.
TForm1::~TForm1() {
    delete Form5;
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
    OpenStartUpPort();
    SetFileName(kNewFileName);
    ResetAtStartUp(state.Table);
    state.FileTag = {};
    state.LoadedFlag = true;
    state.TagMatchFlag = true;
    ShowCover();
    state.IdentityString = std::string(kIdentityString);
}

void TForm1::SelectStartUpListItems() {
    ComboBox1->setItemIndex(5);  // "9600"
    ComboBox2->setItemIndex(0);  // "無"
    ComboBox3->setItemIndex(1);  // "一次碼"
    ComboBox4->setItemIndex(-1);
    ComboBox5->setItemIndex(0);  // "None"
    ComboBox6->setItemIndex(0);  // "8 bits"
    ComboBox7->setItemIndex(1);  // "1 bit"
    ComboBox8->setItemIndex(5);  // "9600"
}

// A failure is reported by the driver and start-up goes on.
void TForm1::OpenStartUpPort() {
    Port.OpenSerial(kEditorPortSettings);
}

// The cover keeps the fields out of reach until a configuration exists.
void TForm1::ShowCover() {
    Panel1->setGeometry(0, 0, ClientArea->width(), ClientArea->height());
    Panel1->show();
    Panel1->raise();
    Label64->clear();
    // An empty banner would still draw its raised frame over the cover picture.
    Label64->hide();
    Image4->setGeometry(0, 0, ClientArea->width(), ClientArea->height());
}

void TForm1::SetFileName(const QString& fileName) {
    FileName = fileName;
    setWindowTitle(kCaptionPrefix + fileName);
}

void TForm1::ModelDisplay(int model) {
    const bool model6170 = model == kModel6170;
    Image2->setVisible(!model6170);
    Image5->setVisible(model6170);
    Image3->hide();
    ComboBox2->setVisible(!model6170);
    Label3->setVisible(!model6170);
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
