/*
 * Covers how a key becomes the current one and how points on the panel picture map to keys.
 * SelectKeyRecord first settles the key being left, then prepares the new one, changing both
 * EditorState and the displayed fields, so several tests call it in sequence on the same state.
 * The geometry tests pair MarkerGeometry, which places the marker, with HitTestPicture, which
 * takes the marker size and returns a key or -1. AdvanceDataField is tested separately as a plain
 * step from one box number to the next.
 */
#include "editor/key_selection.h"

#include <gtest/gtest.h>

#include <limits>

namespace zr5 {
namespace {

// Passed on when a key is made fresh, and then seen as the text 05 in the line settings box.
constexpr int kBaudListIndex = 5;

EditorState StartUpState() {
    EditorState state;
    ResetAtStartUp(state.Table);
    return state;
}

TEST(SelectKeyRecord, LeftButtonMakesAnUnusedKeyFresh) {
    EditorState state = StartUpState();
    // Any value other than zero will do. It makes the reset to the first data field visible.
    state.CurrentDataField = 17;
    KeyFields fields;
    ASSERT_TRUE(SelectKeyRecord(state, fields, 3, false, kBaudListIndex));
    EXPECT_EQ(state.CurrentKey, 3);
    EXPECT_EQ(state.CurrentDataField, 0);
    KeyRecord fresh{};
    MakeFresh(fresh, kBaudListIndex);
    EXPECT_EQ(state.Table[3], fresh);
    EXPECT_EQ(fields.LineSettingsByte, "05");
}

// A right click selects the key without preparing it: the record keeps its start-up bytes, the
// line settings text stays, and the edit items are disabled because nothing has been stored there.
TEST(SelectKeyRecord, RightButtonLeavesTheStartUpBytes) {
    EditorState state = StartUpState();
    const KeyRecord startUp = state.Table[3];
    KeyFields fields;
    fields.LineSettingsByte = "8F";
    ASSERT_TRUE(SelectKeyRecord(state, fields, 3, true, kBaudListIndex));
    EXPECT_EQ(state.Table[3], startUp);
    EXPECT_EQ(fields.LineSettingsByte, "8F");
    EXPECT_FALSE(KeyMenuEditItemsEnabled(state));
}

// Moving to another key wipes a record that was selected but never stored, whichever button
// selected it. Selecting the same key again does not count as leaving it.
TEST(SelectKeyRecord, LeavingANeverStoredKeyZeroesIt) {
    for (const bool rightButton : {false, true}) {
        EditorState state = StartUpState();
        KeyFields fields;
        SelectKeyRecord(state, fields, 3, rightButton, kBaudListIndex);
        SelectKeyRecord(state, fields, 3, rightButton, kBaudListIndex);  // same key: kept
        EXPECT_NE(state.Table[3], KeyRecord{});
        SelectKeyRecord(state, fields, 4, false, kBaudListIndex);
        EXPECT_EQ(state.Table[3], KeyRecord{}) << "right button " << rightButton;
    }
}

// Both marks 1 and 2 count as stored. The send mode 26 differs from the 1 of a fresh record and
// the 0 of a wiped one, so either change would be noticed.
TEST(SelectKeyRecord, StoredKeysAreNeitherMadeFreshNorZeroed) {
    for (const std::uint8_t mark : {1, 2}) {
        EditorState state = StartUpState();
        state.Table[3][offset::kInUse] = mark;
        state.Table[3][offset::kSendMode] = 26;
        const KeyRecord stored = state.Table[3];
        KeyFields fields;
        SelectKeyRecord(state, fields, 3, false, kBaudListIndex);
        EXPECT_TRUE(KeyMenuEditItemsEnabled(state));
        SelectKeyRecord(state, fields, 4, false, kBaudListIndex);
        EXPECT_EQ(state.Table[3], stored) << "mark " << int{mark};
        EXPECT_EQ(fields.LineSettingsByte, "05");  // from key 4 made fresh
    }
}

TEST(SelectKeyRecord, KeyOutsideTheTableChangesNothing) {
    EditorState state = StartUpState();
    // Key 2 is not in use, so leaving it would wipe its record. The unchanged table shows that the
    // range check comes before that step.
    state.CurrentKey = 2;
    const EditorState before = state;
    KeyFields fields;
    EXPECT_FALSE(SelectKeyRecord(state, fields, 64, false, kBaudListIndex));
    EXPECT_FALSE(SelectKeyRecord(state, fields, -1, false, kBaudListIndex));
    EXPECT_EQ(state.Table, before.Table);
    EXPECT_EQ(state.CurrentKey, 2);
}

TEST(PanelKeyCount, NineKeysFor5170EightFor6170) {
    EXPECT_EQ(PanelKeyCount(kModel5170), 9);
    EXPECT_EQ(PanelKeyCount(kModel6170), 8);
    EXPECT_EQ(PanelKeyCount(0), 0);
}

// Places are width, height, left and top. On the 5170 model markers step 42 across and 44 down, so
// key 4, in the second column and row, is at 498 + 42 = 540 and 83 + 44 = 127. Keys or models
// without a place get -100, -100, outside the visible area.
TEST(MarkerGeometry, PlacesPerModel) {
    struct Case {
        int model;
        int key;
        MarkerPlace place;
    };
    const Case cases[] = {
        {kModel5170, 0, {32, 32, 498, 83}},     {kModel5170, 4, {32, 32, 540, 127}},
        {kModel5170, 8, {32, 32, 582, 171}},    {kModel5170, 9, {32, 32, -100, -100}},
        {kModel5170, 11, {32, 32, -100, -100}}, {kModel6170, 0, {56, 27, 492, 76}},
        {kModel6170, 7, {56, 27, 551, 166}},    {kModel6170, 8, {56, 27, -100, -100}},
        {0, 0, {32, 32, -100, -100}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MarkerGeometry(c.model, c.key), c.place)
            << "model " << c.model << " key " << c.key;
    }
}

// On the 5170 model keys are numbered down each column and the first area starts at 34, 83. For
// the point 80, 130 the second column starts at 34 + 44 = 78 and the second row at 83 + 42 = 125,
// which gives key 4. These steps differ from those of the markers, so one set cannot be derived
// from the other.
TEST(HitTestPicture, FirstKeyWhoseAreaHoldsThePoint) {
    struct Case {
        int model;
        int x;
        int y;
        int key;
    };
    const Case cases[] = {
        {kModel5170, 40, 90, 0},   {kModel5170, 80, 130, 4},
        {kModel5170, 34, 83, 0},    // top left corner, inclusive
        {kModel5170, 66, 115, 0},   // bottom right corner, inclusive
        {kModel5170, 71, 90, -1},   // between the first two columns
        {kModel5170, 40, 116, -1},  // between the first two rows
        {kModel5170, 78, 125, 4},   // areas step 44 across and 42 down
        {kModel5170, 122, 167, 8}, {kModel6170, 60, 60, 0},
        {kModel6170, 111, 142, 7}, {kModel6170, 52, 52, 0},  // client 492, 76
        {kModel6170, 51, 52, -1},  {0, 40, 90, -1},
    };
    for (const Case& c : cases) {
        // Areas take the size of the first key's marker, since all markers of a model are equally
        // large.
        const MarkerPlace marker = MarkerGeometry(c.model, 0);
        EXPECT_EQ(HitTestPicture(c.model, c.x, c.y, marker.width, marker.height), c.key)
            << "model " << c.model << " at " << c.x << ", " << c.y;
    }
}

// Adding a size to a corner can exceed the int range here, and signed overflow is undefined, so
// the comparison must hold up at both extremes. Negative sizes must not match either.
TEST(HitTestPicture, PointsAndSizesFarOutsideHitNothing) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const struct {
        int x, y, width, height;
    } cases[] = {
        {kMax, kMax, 32, 32},
        {kMin, kMin, 32, 32},
        {kMax, 0, kMax, kMax},
        {0, kMin, kMin, kMin},
    };
    for (const int model : {kModel5170, kModel6170}) {
        for (const auto& c : cases) {
            EXPECT_EQ(HitTestPicture(model, c.x, c.y, c.width, c.height), -1)
                << model << " " << c.x << " " << c.y << " " << c.width << " " << c.height;
        }
    }
    // A huge marker still covers the first key from its own corner.
    EXPECT_EQ(HitTestPicture(kModel5170, 40, 90, kMax, kMax), 0);
}

TEST(HitTestPicture, OverlappingAreasGoToTheLowerKey) {
    // A marker taller than a row makes neighbouring areas overlap.
    EXPECT_EQ(HitTestPicture(kModel5170, 40, 130, 32, 60), 0);
    // The same point with the normal height: the first row ends at 83 + 32 = 115 and the second
    // starts at 125, so only key 1 holds it. At height 60 the first row reached 143.
    EXPECT_EQ(HitTestPicture(kModel5170, 40, 130, 32, 32), 1);
}

// The flag is set on arriving at 84 or 100, and moving on from 84 clears it again. At 100 the
// position stays put, so repeated calls cannot run past the end, and -1 leads to the first box.
TEST(AdvanceDataField, MovesOnAndStopsAtTheStoreButton) {
    const std::pair<int, DataFieldAdvance> cases[] = {
        {0, {1, false}},    {45, {46, false}}, {63, {64, false}}, {81, {82, false}},
        {83, {84, true}},   {84, {85, false}}, {98, {99, false}}, {99, {100, true}},
        {100, {100, true}}, {-1, {0, false}},
    };
    for (const auto& [from, advance] : cases) {
        EXPECT_EQ(AdvanceDataField(from), advance) << "from " << from;
    }
}

}  // namespace
}  // namespace zr5
