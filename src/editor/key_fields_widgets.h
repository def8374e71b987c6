#pragma once

#include <QLabel>
#include <array>

#include "editor/key_fields.h"
#include "model/editor_state.h"
#include "widgets/check_box.h"
#include "widgets/combo_box.h"
#include "widgets/edit_box.h"

// The one table between the editable fields' roles and the main window's designer-named
// widgets: the key editor, the file commands and the other controllers move a key's fields
// through these alone.
namespace zr5 {

// The widgets that show a key's fields, by their designer names.
struct KeyFieldsWidgets {
    // Name box of record i at position i.
    std::array<EditBox*, kKeyCount> KeyNameBoxes{};
    // Box of data byte j at position j.
    std::array<EditBox*, kDataCount> DataBoxes{};
    CheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5;
    ComboBox *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5, *ComboBox6, *ComboBox7, *ComboBox8;
    EditBox *Edit98, *Edit167, *Edit183, *Edit184, *Edit185;
    QLabel *Label7, *Label8;
};

KeyFields ReadKeyFields(const KeyFieldsWidgets& widgets);
void WriteKeyFields(const KeyFieldsWidgets& widgets, const KeyFields& fields);

// Shows the current key of `state` in the widgets.
void ShowKey(const EditorState& state, const KeyFieldsWidgets& widgets);

}  // namespace zr5
