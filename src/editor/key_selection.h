#pragma once

#include "editor/key_fields.h"
#include "model/editor_state.h"

// Choosing the key to edit, where its marker sits on the panel picture, which key a press on
// the picture means, and how the typing position moves through the data boxes.
namespace zr5 {

// The record side of SelectKey for name box `key`: a never-stored current key that is left
// for another returns to all zero; `key` becomes current; with any button but the right
// one an unused key is made fresh (byte 3 := baudListIndex, the hidden baud list's item
// index) and LineSettingsByte shows its line settings byte; CurrentDataField returns to 0. The
// window moves the marker and colours the boxes before, and runs ShowKey and focuses data box 0
// after (the right button then opens the key menu). A key outside 0 to 63 changes nothing
// and gives false.
bool SelectKeyRecord(EditorState& state, KeyFields& fields, int key, bool rightButton,
                     int baudListIndex);

// Clear data and rename are offered only for a key whose in-use mark is nonzero.
bool KeyMenuEditItemsEnabled(const EditorState& state);

// How many keys the panel of a model has (records 0 up to it); 0 for another model.
int PanelKeyCount(int model);

// Where the panel picture lies in the window's client area. Any model but 6170 shows the
// 5170 picture.
struct PanelPicture {
    int left;
    int top;
    int width;
    int height;
};
PanelPicture PanelPictureArea(int model);

// The marker picture's size and client position over a key of the panel picture.
struct MarkerPlace {
    int width;
    int height;
    int left;
    int top;
    bool operator==(const MarkerPlace&) const = default;
};
// Keys without a place on the panel park the marker at -100, -100.
MarkerPlace MarkerGeometry(int model, int key);

// The key whose hit area on the panel picture holds the point (x, y), relative to the
// picture, given the marker's current size; -1 for none or for another model.
int HitTestPicture(int model, int x, int y, int markerWidth, int markerHeight);

// Where typing goes next after a byte was entered in data box CurrentDataField.
struct DataFieldAdvance {
    int currentDataField;
    bool focusStoreButton;  // otherwise focus data box currentDataField
    bool operator==(const DataFieldAdvance&) const = default;
};
DataFieldAdvance AdvanceDataField(int currentDataField);

}  // namespace zr5
