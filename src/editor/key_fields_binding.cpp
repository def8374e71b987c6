/*
 * Moves a key's editable values between the form's widgets and a plain KeyFields value. Three
 * tables of member pointers pair widgets with fields, and reading and writing walk the same
 * tables, so a row added there takes effect in both directions. ShowKey reads the form, passes the
 * result with the key table to the free function of the same name, and writes back what that
 * returns.
 */
#include "app/main_window.h"

namespace zr5 {

namespace {

// Both members are pointers to members, so a row names no particular form; this->*box picks the
// widget when the loop runs.
struct CheckBoxField {
    CheckBox* TForm1::*box;
    bool KeyFields::*field;
};

constexpr std::array<CheckBoxField, 5> kCheckBoxFields{{
    {&TForm1::CheckBox1, &KeyFields::CheckBox1},
    {&TForm1::CheckBox2, &KeyFields::CheckBox2},
    {&TForm1::CheckBox3, &KeyFields::CheckBox3},
    {&TForm1::CheckBox4, &KeyFields::CheckBox4},
    {&TForm1::CheckBox5, &KeyFields::CheckBox5},
}};

// Showing a key selects items in the first three lists, and "no selection" there must clear
// any typed text too; the transmission lists keep typed text until the user changes it.
struct ListField {
    ComboBox* TForm1::*list;
    int KeyFields::*field;
    bool setByShowKey;
};

constexpr std::array<ListField, 7> kListFields{{
    {&TForm1::ComboBox2, &KeyFields::ComboBox2, true},
    {&TForm1::ComboBox3, &KeyFields::ComboBox3, true},
    {&TForm1::ComboBox4, &KeyFields::ComboBox4, true},
    {&TForm1::ComboBox5, &KeyFields::ComboBox5, false},
    {&TForm1::ComboBox6, &KeyFields::ComboBox6, false},
    {&TForm1::ComboBox7, &KeyFields::ComboBox7, false},
    {&TForm1::ComboBox8, &KeyFields::ComboBox8, false},
}};

struct TextField {
    EditBox* TForm1::*box;
    std::string KeyFields::*field;
};

constexpr std::array<TextField, 5> kTextFields{{
    {&TForm1::Edit98, &KeyFields::Edit98},
    {&TForm1::Edit167, &KeyFields::Edit167},
    {&TForm1::Edit183, &KeyFields::Edit183},
    {&TForm1::Edit184, &KeyFields::Edit184},
    {&TForm1::Edit185, &KeyFields::Edit185},
}};

void SetCaption(QLabel* label, const std::string& text) {
    label->setText(QString::fromStdString(text));
    // setText alone leaves the label's size as it was, and a longer text could be cut off.
    label->adjustSize();
}

}  // namespace

KeyFields TForm1::ReadKeyFields() const {
    KeyFields fields;
    for (int i = 0; i < kKeyCount; ++i) {
        fields.KeyNameBoxes[static_cast<std::size_t>(i)] = KeyNameBoxes[i]->big5Text();
    }
    for (int j = 0; j < kDataCount; ++j) {
        fields.DataBoxes[static_cast<std::size_t>(j)] = DataBoxes[j]->big5Text();
    }
    for (const CheckBoxField& c : kCheckBoxFields) {
        fields.*c.field = (this->*c.box)->isChecked();
    }
    for (const ListField& l : kListFields) {
        // An index of -1 means no selection and is carried as it is, so text typed into a list
        // without choosing an item is not captured here.
        fields.*l.field = (this->*l.list)->itemIndex();
    }
    for (const TextField& t : kTextFields) {
        fields.*t.field = (this->*t.box)->big5Text();
    }
    fields.Label7 = Label7->text().toStdString();
    fields.Label8 = Label8->text().toStdString();
    return fields;
}

// Writes only what differs, so that a box the user is typing in keeps its cursor when
// showing the key leaves its text as it was.
void TForm1::WriteKeyFields(const KeyFields& fields) {
    // Taken before the first write, so the comparisons below are against what the window showed on
    // entry.
    const KeyFields shown = ReadKeyFields();
    for (int i = 0; i < kKeyCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        if (fields.KeyNameBoxes[n] != shown.KeyNameBoxes[n]) {
            KeyNameBoxes[i]->setBig5Text(fields.KeyNameBoxes[n]);
        }
    }
    for (int j = 0; j < kDataCount; ++j) {
        const auto n = static_cast<std::size_t>(j);
        if (fields.DataBoxes[n] != shown.DataBoxes[n]) {
            DataBoxes[j]->setBig5Text(fields.DataBoxes[n]);
        }
    }
    for (const CheckBoxField& c : kCheckBoxFields) {
        (this->*c.box)->setChecked(fields.*c.field);
    }
    for (const ListField& l : kListFields) {
        const int index = fields.*l.field;
        // With -1 both wanted and shown, ComboBox2 is still set, while ComboBox5 is skipped; with
        // 2 both wanted and shown, either is skipped.
        if (index != shown.*l.field || (index == -1 && l.setByShowKey)) {
            (this->*l.list)->setItemIndex(index);
        }
    }
    for (const TextField& t : kTextFields) {
        if (fields.*t.field != shown.*t.field) {
            (this->*t.box)->setBig5Text(fields.*t.field);
        }
    }
    SetCaption(Label7, fields.Label7);
    SetCaption(Label8, fields.Label8);
}

void TForm1::ShowKey() {
    // The zr5:: is needed: inside a member function the plain name finds TForm1::ShowKey, which
    // takes no arguments.
    WriteKeyFields(zr5::ShowKey(state.Table, state.CurrentKey, state.AsciiMode, ReadKeyFields()));
}

}  // namespace zr5
