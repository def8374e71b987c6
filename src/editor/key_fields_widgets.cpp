/*
 * Translates between KeyFields, whose members are named by role, and a bundle of widget pointers
 * named by the designer. The tables hold that pairing once, and reading and writing both loop over
 * them, so the two directions cannot disagree about which widget holds which field. ShowKey chains
 * them: read the widgets, compute the key's fields from the editor state, write the result back.
 * The pointers are followed without a check, so the bundle must be filled in before any call.
 */
#include "editor/key_fields_widgets.h"

namespace zr5 {

namespace {

struct CheckBoxField {
    CheckBox* KeyFieldsWidgets::*box;
    bool KeyFields::*field;
};

// A wrong pairing here still compiles, since the rows share one type; it would show one option
// under another's check box.
constexpr std::array<CheckBoxField, 5> kCheckBoxFields{{
    {&KeyFieldsWidgets::CheckBox1, &KeyFields::OptionRxUp},
    {&KeyFieldsWidgets::CheckBox2, &KeyFields::Option1},
    {&KeyFieldsWidgets::CheckBox3, &KeyFields::Option2},
    {&KeyFieldsWidgets::CheckBox4, &KeyFields::OptionAdd},
    {&KeyFieldsWidgets::CheckBox5, &KeyFields::OptionSubtract},
}};

// Showing a key selects items in the first three lists, and "no selection" there must clear
// any typed text too; the transmission lists keep typed text until the user changes it.
struct ListField {
    ComboBox* KeyFieldsWidgets::*list;
    int KeyFields::*field;
    // True makes WriteKeyFields set the list to -1 even when it already stands at -1.
    bool setByShowKey;
};

// Parity comes before data bits here, the reverse of the settings record in the configuration
// file. Rows are matched by member and not by position, so the two orders need not agree.
constexpr std::array<ListField, 7> kListFields{{
    {&KeyFieldsWidgets::ComboBox2, &KeyFields::RelayAction, true},
    {&KeyFieldsWidgets::ComboBox3, &KeyFields::SendMode, true},
    {&KeyFieldsWidgets::ComboBox4, &KeyFields::ReadValue, true},
    {&KeyFieldsWidgets::ComboBox5, &KeyFields::Parity, false},
    {&KeyFieldsWidgets::ComboBox6, &KeyFields::DataBits, false},
    {&KeyFieldsWidgets::ComboBox7, &KeyFields::StopBits, false},
    {&KeyFieldsWidgets::ComboBox8, &KeyFields::Baud, false},
}};

struct TextField {
    EditBox* KeyFieldsWidgets::*box;
    std::string KeyFields::*field;
};

constexpr std::array<TextField, 5> kTextFields{{
    {&KeyFieldsWidgets::Edit98, &KeyFields::LineSettingsByte},
    {&KeyFieldsWidgets::Edit167, &KeyFields::LineSettingsText},
    {&KeyFieldsWidgets::Edit183, &KeyFields::RelayValue1},
    {&KeyFieldsWidgets::Edit184, &KeyFields::RelayValue2},
    {&KeyFieldsWidgets::Edit185, &KeyFields::RelayValue3},
}};

void SetCaption(QLabel* label, const std::string& text) {
    label->setText(QString::fromStdString(text));
    label->adjustSize();
}

}  // namespace

// Starts from a default KeyFields and fills it from the name boxes, data boxes, tables and the two
// labels; the widgets are left unchanged.
KeyFields ReadKeyFields(const KeyFieldsWidgets& widgets) {
    KeyFields fields;
    for (int i = 0; i < kKeyCount; ++i) {
        fields.KeyNameBoxes[static_cast<std::size_t>(i)] = widgets.KeyNameBoxes[i]->big5Text();
    }
    for (int j = 0; j < kDataCount; ++j) {
        fields.DataBoxes[static_cast<std::size_t>(j)] = widgets.DataBoxes[j]->big5Text();
    }
    for (const CheckBoxField& c : kCheckBoxFields) {
        fields.*c.field = (widgets.*c.box)->isChecked();
    }
    for (const ListField& l : kListFields) {
        fields.*l.field = (widgets.*l.list)->itemIndex();
    }
    for (const TextField& t : kTextFields) {
        fields.*t.field = (widgets.*t.box)->big5Text();
    }
    fields.KeyNumber = widgets.Label7->text().toStdString();
    fields.TxKeyNumber = widgets.Label8->text().toStdString();
    return fields;
}

// Writes only what differs, so that a box the user is typing in keeps its cursor when
// showing the key leaves its text as it was.
void WriteKeyFields(const KeyFieldsWidgets& widgets, const KeyFields& fields) {
    // One full read up front gives the loops below their basis for comparison, even when the
    // caller has just read the same widgets.
    const KeyFields shown = ReadKeyFields(widgets);
    for (int i = 0; i < kKeyCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        if (fields.KeyNameBoxes[n] != shown.KeyNameBoxes[n]) {
            widgets.KeyNameBoxes[i]->setBig5Text(fields.KeyNameBoxes[n]);
        }
    }
    for (int j = 0; j < kDataCount; ++j) {
        const auto n = static_cast<std::size_t>(j);
        if (fields.DataBoxes[n] != shown.DataBoxes[n]) {
            widgets.DataBoxes[j]->setBig5Text(fields.DataBoxes[n]);
        }
    }
    // Check boxes hold no typing cursor, so they are set without comparing.
    for (const CheckBoxField& c : kCheckBoxFields) {
        (widgets.*c.box)->setChecked(fields.*c.field);
    }
    for (const ListField& l : kListFields) {
        const int index = fields.*l.field;
        // Going from index 2 to -1 sets any list, because the values differ. From -1 to -1 sets
        // just the lists marked setByShowKey.
        if (index != shown.*l.field || (index == -1 && l.setByShowKey)) {
            (widgets.*l.list)->setItemIndex(index);
        }
    }
    for (const TextField& t : kTextFields) {
        if (fields.*t.field != shown.*t.field) {
            (widgets.*t.box)->setBig5Text(fields.*t.field);
        }
    }
    SetCaption(widgets.Label7, fields.KeyNumber);
    SetCaption(widgets.Label8, fields.TxKeyNumber);
}

// The bundle is const, but that covers the pointers and not the widgets they lead to, so writing
// through it is allowed. The inner four-argument ShowKey is another overload, which returns fields
// and takes the present ones as input.
void ShowKey(const EditorState& state, const KeyFieldsWidgets& widgets) {
    WriteKeyFields(widgets,
                   ShowKey(state.Table, state.CurrentKey, state.AsciiMode, ReadKeyFields(widgets)));
}

}  // namespace zr5
