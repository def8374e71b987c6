// New configurations per panel model, converting to the other model, and the switch between
// hexadecimal and key-name display of the data bytes.

#include "app/main_window.h"
#include "editor/key_selection.h"
#include "editor/name_box_colours.h"
#include "files/configuration_state.h"

namespace zr5 {

namespace {

// The mode switch sets the case of the first 84 data boxes: every box of the hexadecimal kind
// and the four decimal-kind boxes 64, 65, 82 and 83 among them.
constexpr int kCaseSwitchedBoxes = 84;

}  // namespace

void TForm1::KeyColours(int model) {
    const int keys = PanelKeyCount(model);
    for (EditBox* box : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9}) {
        if (box->tabOrderIndex() < keys) {
            SetNameBoxColour(box, kPanelKeyColour);
        } else {
            SetNameBoxWindowColour(box);
        }
    }
}

void TForm1::N51701Click() {
    NewFile(kModel5170);
}

void TForm1::N61701Click() {
    NewFile(kModel6170);
}

// Unsaved changes are offered for saving first, and saved as the configuration they belong to
// (its model, advanced flag and tag) before anything of the new one replaces it; after a save
// the new configuration keeps the name just saved to, so the next save goes there again.
void TForm1::NewFile(int model) {
    const UnsavedChanges changes = SaveChangesFirst();
    if (changes == UnsavedChanges::Kept) {
        return;
    }
    KeyColours(model);
    ModelDisplay(model);
    KeyFields fields = ReadKeyFields();
    NewConfiguration(state, fields, model);
    N7->setEnabled(true);
    Panel1->hide();
    WriteKeyFields(fields);
    if (changes != UnsavedChanges::Saved) {
        SetFileName(kNewFileName);
    }
    ShowKey();
    EnableLoadWhenPortOpen();
}

void TForm1::N51702Click() {
    ConvertModel(kModel5170);
}

void TForm1::N61702Click() {
    ConvertModel(kModel6170);
}

void TForm1::ConvertModel(int model) {
    KeyColours(model);
    ModelDisplay(model);
    ConvertConfiguration(state, model);
}

void TForm1::N161Click() {
    SwitchDisplayMode(kHexMode);
}

void TForm1::ASCII1Click() {
    SwitchDisplayMode(kKeyNameMode);
}

void TForm1::SwitchDisplayMode(int asciiMode) {
    const UnsavedChanges changes = SaveChangesFirst();
    if (changes == UnsavedChanges::Kept) {
        ShowDisplayModeChecks();
        return;
    }
    KeyFields fields = ReadKeyFields();
    zr5::SwitchDisplayMode(state, fields, asciiMode);
    WriteKeyFields(fields);
    SetFileName(kNewFileName);
    if (asciiMode == kKeyNameMode && changes != UnsavedChanges::None) {
        setWindowTitle(QStringLiteral("ZR5 Editor V2.0 - ") + FileName);
    }
    ShowDisplayModeChecks();
    const auto charCase =
        asciiMode == kHexMode ? EditBox::CharCase::Upper : EditBox::CharCase::Normal;
    for (int j = 0; j < kCaseSwitchedBoxes; ++j) {
        DataBoxes[j]->setCharCase(charCase);
    }
    ShowKey();
}

// Choosing a checkable item toggles its mark before the handler runs; the marks follow the
// mode, also when the switch was called off.
void TForm1::ShowDisplayModeChecks() {
    N161->setChecked(state.AsciiMode == kHexMode);
    ASCII1->setChecked(state.AsciiMode == kKeyNameMode);
}

}  // namespace zr5
