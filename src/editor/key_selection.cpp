#include "editor/key_selection.h"

#include <algorithm>
#include <cstdint>

#include "editor/byte_text.h"
#include "model/key_record.h"

namespace zr5 {
namespace {

constexpr int kParkedPosition = -100;

// Places on a panel picture laid out in columns of keys, in client coordinates.
struct KeyGrid {
    int keys;
    int perColumn;
    int left;
    int top;
    int stepAcross;
    int stepDown;

    int Left(int key) const { return left + stepAcross * (key / perColumn); }
    int Top(int key) const { return top + stepDown * (key % perColumn); }
};

constexpr KeyGrid k5170Marker{9, 3, 498, 83, 42, 44};
constexpr KeyGrid k6170Keys{8, 4, 492, 76, 59, 30};
// The 5170 hit areas step 44 across and 42 down, transposed against the marker's steps. Both
// are kept as they are; the picture's keys are drawn to fit them.
constexpr KeyGrid k5170HitAreas{9, 3, 498, 83, 44, 42};

constexpr PanelPicture k5170Picture{464, 0, 186, 290};
constexpr PanelPicture k6170Picture{440, 24, 225, 225};

MarkerPlace PlaceOnGrid(const KeyGrid& grid, int width, int height, int key) {
    if (key < 0 || key >= grid.keys) {
        return {width, height, kParkedPosition, kParkedPosition};
    }
    return {width, height, grid.Left(key), grid.Top(key)};
}

int HitOnGrid(const KeyGrid& grid, const PanelPicture& picture, int x, int y, int width,
              int height) {
    // In 64 bits, so that no point or marker size, however far out, overflows the sums.
    const std::int64_t clientX = std::int64_t{x} + picture.left;
    const std::int64_t clientY = std::int64_t{y} + picture.top;
    for (int key = 0; key < grid.keys; ++key) {
        const std::int64_t left = grid.Left(key);
        const std::int64_t top = grid.Top(key);
        if (clientX >= left && clientX <= left + width && clientY >= top &&
            clientY <= top + height) {
            return key;
        }
    }
    return -1;
}

}  // namespace

bool SelectKeyRecord(EditorState& state, KeyFields& fields, int key, bool rightButton,
                     int baudListIndex) {
    if (!IsKeyIndex(key)) {
        return false;
    }
    if (IsKeyIndex(state.CurrentKey) && key != state.CurrentKey &&
        state.Table[state.CurrentKey][offset::kInUse] == 0) {
        ZeroRecord(state.Table[state.CurrentKey]);
    }
    state.CurrentKey = key;
    KeyRecord& record = state.Table[key];
    if (!rightButton && record[offset::kInUse] == 0) {
        MakeFresh(record, baudListIndex);
        fields.LineSettingsByte = ByteToHexText(record[offset::kLineSettings]);
    }
    state.CurrentDataField = 0;
    return true;
}

bool KeyMenuEditItemsEnabled(const EditorState& state) {
    return IsKeyIndex(state.CurrentKey) && state.Table[state.CurrentKey][offset::kInUse] != 0;
}

int PanelKeyCount(int model) {
    if (model == kModel5170) {
        return k5170Marker.keys;
    }
    if (model == kModel6170) {
        return k6170Keys.keys;
    }
    return 0;
}

PanelPicture PanelPictureArea(int model) {
    return model == kModel6170 ? k6170Picture : k5170Picture;
}

MarkerPlace MarkerGeometry(int model, int key) {
    if (model == kModel6170) {
        return PlaceOnGrid(k6170Keys, 56, 27, key);
    }
    if (model == kModel5170) {
        return PlaceOnGrid(k5170Marker, 32, 32, key);
    }
    // Before a configuration exists there is no panel to mark. The picture shown then is the
    // 5170 one, so the marker takes its size, parked off the picture.
    return {32, 32, kParkedPosition, kParkedPosition};
}

int HitTestPicture(int model, int x, int y, int markerWidth, int markerHeight) {
    if (model == kModel5170) {
        return HitOnGrid(k5170HitAreas, k5170Picture, x, y, markerWidth, markerHeight);
    }
    if (model == kModel6170) {
        return HitOnGrid(k6170Keys, k6170Picture, x, y, markerWidth, markerHeight);
    }
    return -1;
}

DataFieldAdvance AdvanceDataField(int currentDataField) {
    // Typing on reaches the Store button where the schedule table begins.
    constexpr int kStoreButtonField = data::kScheduleFirst;
    // Past the last box the index rests at 100, which names no box, and the focus stays on
    // the Store button, so nothing is ever written beyond the 100 boxes.
    if (currentDataField >= kDataCount - 1) {
        return {kDataCount, true};
    }
    const int next = std::max(currentDataField + 1, 0);
    return {next, next == kStoreButtonField};
}

}  // namespace zr5
