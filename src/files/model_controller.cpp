// New configurations per panel model, converting to the other model, and the switch between
// hexadecimal and key-name display of the data bytes.

#include "files/model_controller.h"

#include <QFrame>
#include <QWidget>
#include <span>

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

ModelController::ModelController(EditorState& state, const ModelWidgets& widgets,
                                 FileController& files, QWidget& window, QObject* parent)
    : QObject(parent), state_(state), widgets_(widgets), files_(files), window_(window) {
    connect(widgets_.N51701, &QAction::triggered, this, &ModelController::N51701Click);
    connect(widgets_.N61701, &QAction::triggered, this, &ModelController::N61701Click);
    connect(widgets_.N51702, &QAction::triggered, this, &ModelController::N51702Click);
    connect(widgets_.N61702, &QAction::triggered, this, &ModelController::N61702Click);
    connect(widgets_.N161, &QAction::triggered, this, &ModelController::N161Click);
    connect(widgets_.ASCII1, &QAction::triggered, this, &ModelController::ASCII1Click);
}

void ModelController::KeyColours(int model) {
    const int keys = PanelKeyCount(model);
    // Only the name boxes of keys that some panel has change colour: the 5170's nine.
    const auto panelBoxes = static_cast<std::size_t>(PanelKeyCount(kModel5170));
    for (EditBox* box : std::span(widgets_.Fields.KeyNameBoxes).first(panelBoxes)) {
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
    ModelDisplay(widgets_.Model, model);
    KeyFields fields = ReadKeyFields(widgets_.Fields);
    NewConfiguration(state_, fields, model);
    widgets_.Panel1->hide();
    WriteKeyFields(widgets_.Fields, fields);
    if (changes != FileController::UnsavedChanges::Saved) {
        files_.SetFileName(kNewFileName);
    }
    ShowKey(state_, widgets_.Fields);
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
    ModelDisplay(widgets_.Model, model);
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
    KeyFields fields = ReadKeyFields(widgets_.Fields);
    zr5::SwitchDisplayMode(state_, fields, asciiMode);
    WriteKeyFields(widgets_.Fields, fields);
    files_.SetFileName(kNewFileName);
    if (asciiMode == kKeyNameMode && changes != FileController::UnsavedChanges::None) {
        window_.setWindowTitle(QStringLiteral("ZR5 Editor V2.0 - ") + files_.FileName);
    }
    ShowDisplayModeChecks();
    const auto charCase =
        asciiMode == kHexMode ? EditBox::CharCase::Upper : EditBox::CharCase::Normal;
    for (int j = 0; j < kCaseSwitchedBoxes; ++j) {
        widgets_.Fields.DataBoxes[j]->setCharCase(charCase);
    }
    ShowKey(state_, widgets_.Fields);
}

// Choosing a checkable item toggles its mark before the handler runs; the marks follow the
// mode, also when the switch was called off.
void ModelController::ShowDisplayModeChecks() {
    widgets_.N161->setChecked(state_.AsciiMode == kHexMode);
    widgets_.ASCII1->setChecked(state_.AsciiMode == kKeyNameMode);
}

}  // namespace zr5
