// New configurations per panel model, converting to the other model, and the switch between
// hexadecimal and key-name display of the data bytes.

#include "files/model_controller.h"

#include <QWidget>

#include "editor/key_fields_widgets.h"
#include "editor/key_selection.h"
#include "files/configuration_state.h"
#include "model/key_record.h"
#include "widgets/name_box_colours.h"

namespace zr5 {

namespace {

// The mode switch sets the case of the data boxes before the schedule table: every box of the
// hexadecimal kind and the four decimal-kind boxes among them (the hidden ones and the links).
constexpr int kCaseSwitchedBoxes = data::kScheduleFirst;

}  // namespace

void ModelDisplay(MainWindowUi& ui, int model) {
    const bool model6170 = model == kModel6170;
    ui.Image2->setVisible(!model6170);
    ui.Image5->setVisible(model6170);
    ui.Image3->hide();
    ui.ComboBox2->setVisible(!model6170);
    ui.Label3->setVisible(!model6170);
}

ModelController::ModelController(EditorState& state_, MainWindowUi& ui, FileController& files,
                                 QWidget& window, QObject* parent)
    : QObject(parent), state_(state_), ui_(ui), files_(files), window_(window) {
    connect(ui_.N51701, &QAction::triggered, this, &ModelController::N51701Click);
    connect(ui_.N61701, &QAction::triggered, this, &ModelController::N61701Click);
    connect(ui_.N51702, &QAction::triggered, this, &ModelController::N51702Click);
    connect(ui_.N61702, &QAction::triggered, this, &ModelController::N61702Click);
    connect(ui_.N161, &QAction::triggered, this, &ModelController::N161Click);
    connect(ui_.ASCII1, &QAction::triggered, this, &ModelController::ASCII1Click);
}

void ModelController::KeyColours(int model) {
    const int keys = PanelKeyCount(model);
    for (EditBox* box : {ui_.Edit1, ui_.Edit2, ui_.Edit3, ui_.Edit4, ui_.Edit5, ui_.Edit6,
                         ui_.Edit7, ui_.Edit8, ui_.Edit9}) {
        if (box->tabOrderIndex() < keys) {
            SetNameBoxColour(box, kPanelKeyColour);
        } else {
            SetNameBoxWindowColour(box);
        }
    }
}

void ModelController::N51701Click() {
    NewFile(kModel5170);
}

void ModelController::N61701Click() {
    NewFile(kModel6170);
}

// Unsaved changes are offered for saving first, and saved as the configuration they belong to
// (its model, advanced flag and tag) before anything of the new one replaces it; after a save
// the new configuration keeps the name just saved to, so the next save goes there again.
void ModelController::NewFile(int model) {
    const FileController::UnsavedChanges changes = files_.SaveChangesFirst();
    if (changes == FileController::UnsavedChanges::Kept) {
        return;
    }
    KeyColours(model);
    ModelDisplay(ui_, model);
    KeyFields fields = ReadKeyFields(ui_);
    NewConfiguration(state_, fields, model);
    ui_.Panel1->hide();
    WriteKeyFields(ui_, fields);
    if (changes != FileController::UnsavedChanges::Saved) {
        files_.SetFileName(kNewFileName);
    }
    ShowKey(state_, ui_);
    emit newFileMade();
}

void ModelController::N51702Click() {
    ConvertModel(kModel5170);
}

void ModelController::N61702Click() {
    ConvertModel(kModel6170);
}

void ModelController::ConvertModel(int model) {
    KeyColours(model);
    ModelDisplay(ui_, model);
    ConvertConfiguration(state_, model);
}

void ModelController::N161Click() {
    SwitchDisplayMode(kHexMode);
}

void ModelController::ASCII1Click() {
    SwitchDisplayMode(kKeyNameMode);
}

void ModelController::SwitchDisplayMode(int asciiMode) {
    const FileController::UnsavedChanges changes = files_.SaveChangesFirst();
    if (changes == FileController::UnsavedChanges::Kept) {
        ShowDisplayModeChecks();
        return;
    }
    KeyFields fields = ReadKeyFields(ui_);
    zr5::SwitchDisplayMode(state_, fields, asciiMode);
    WriteKeyFields(ui_, fields);
    files_.SetFileName(kNewFileName);
    if (asciiMode == kKeyNameMode && changes != FileController::UnsavedChanges::None) {
        window_.setWindowTitle(QStringLiteral("ZR5 Editor V2.0 - ") + files_.FileName);
    }
    ShowDisplayModeChecks();
    const auto charCase =
        asciiMode == kHexMode ? EditBox::CharCase::Upper : EditBox::CharCase::Normal;
    for (int j = 0; j < kCaseSwitchedBoxes; ++j) {
        ui_.DataBoxes[j]->setCharCase(charCase);
    }
    ShowKey(state_, ui_);
}

// Choosing a checkable item toggles its mark before the handler runs; the marks follow the
// mode, also when the switch was called off.
void ModelController::ShowDisplayModeChecks() {
    ui_.N161->setChecked(state_.AsciiMode == kHexMode);
    ui_.ASCII1->setChecked(state_.AsciiMode == kKeyNameMode);
}

}  // namespace zr5
