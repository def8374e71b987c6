#include "editor/key_fields_widgets.h"

namespace zr5 {

namespace {

struct CheckBoxField {
    CheckBox* MainWindowUi::*box;
    bool KeyFields::*field;
};

constexpr std::array<CheckBoxField, 5> kCheckBoxFields{{
    {&MainWindowUi::CheckBox1, &KeyFields::OptionRxUp},
    {&MainWindowUi::CheckBox2, &KeyFields::Option1},
    {&MainWindowUi::CheckBox3, &KeyFields::Option2},
    {&MainWindowUi::CheckBox4, &KeyFields::OptionAdd},
    {&MainWindowUi::CheckBox5, &KeyFields::OptionSubtract},
}};

// Showing a key selects items in the first three lists, and "no selection" there must clear
// any typed text too; the transmission lists keep typed text until the user changes it.
struct ListField {
    ComboBox* MainWindowUi::*list;
    int KeyFields::*field;
    bool setByShowKey;
};

constexpr std::array<ListField, 7> kListFields{{
    {&MainWindowUi::ComboBox2, &KeyFields::RelayAction, true},
    {&MainWindowUi::ComboBox3, &KeyFields::SendMode, true},
    {&MainWindowUi::ComboBox4, &KeyFields::ReadValue, true},
    {&MainWindowUi::ComboBox5, &KeyFields::Parity, false},
    {&MainWindowUi::ComboBox6, &KeyFields::DataBits, false},
    {&MainWindowUi::ComboBox7, &KeyFields::StopBits, false},
    {&MainWindowUi::ComboBox8, &KeyFields::Baud, false},
}};

struct TextField {
    EditBox* MainWindowUi::*box;
    std::string KeyFields::*field;
};

constexpr std::array<TextField, 5> kTextFields{{
    {&MainWindowUi::Edit98, &KeyFields::LineSettingsByte},
    {&MainWindowUi::Edit167, &KeyFields::LineSettingsText},
    {&MainWindowUi::Edit183, &KeyFields::RelayValue1},
    {&MainWindowUi::Edit184, &KeyFields::RelayValue2},
    {&MainWindowUi::Edit185, &KeyFields::RelayValue3},
}};

void SetCaption(QLabel* label, const std::string& text) {
    label->setText(QString::fromStdString(text));
    label->adjustSize();
}

}  // namespace

KeyFields ReadKeyFields(const MainWindowUi& ui) {
    KeyFields fields;
    for (int i = 0; i < kKeyCount; ++i) {
        fields.KeyNameBoxes[static_cast<std::size_t>(i)] = ui.KeyNameBoxes[i]->big5Text();
    }
    for (int j = 0; j < kDataCount; ++j) {
        fields.DataBoxes[static_cast<std::size_t>(j)] = ui.DataBoxes[j]->big5Text();
    }
    for (const CheckBoxField& c : kCheckBoxFields) {
        fields.*c.field = (ui.*c.box)->isChecked();
    }
    for (const ListField& l : kListFields) {
        fields.*l.field = (ui.*l.list)->itemIndex();
    }
    for (const TextField& t : kTextFields) {
        fields.*t.field = (ui.*t.box)->big5Text();
    }
    fields.KeyNumber = ui.Label7->text().toStdString();
    fields.TxKeyNumber = ui.Label8->text().toStdString();
    return fields;
}

// Writes only what differs, so that a box the user is typing in keeps its cursor when
// showing the key leaves its text as it was.
void WriteKeyFields(MainWindowUi& ui, const KeyFields& fields) {
    const KeyFields shown = ReadKeyFields(ui);
    for (int i = 0; i < kKeyCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        if (fields.KeyNameBoxes[n] != shown.KeyNameBoxes[n]) {
            ui.KeyNameBoxes[i]->setBig5Text(fields.KeyNameBoxes[n]);
        }
    }
    for (int j = 0; j < kDataCount; ++j) {
        const auto n = static_cast<std::size_t>(j);
        if (fields.DataBoxes[n] != shown.DataBoxes[n]) {
            ui.DataBoxes[j]->setBig5Text(fields.DataBoxes[n]);
        }
    }
    for (const CheckBoxField& c : kCheckBoxFields) {
        (ui.*c.box)->setChecked(fields.*c.field);
    }
    for (const ListField& l : kListFields) {
        const int index = fields.*l.field;
        if (index != shown.*l.field || (index == -1 && l.setByShowKey)) {
            (ui.*l.list)->setItemIndex(index);
        }
    }
    for (const TextField& t : kTextFields) {
        if (fields.*t.field != shown.*t.field) {
            (ui.*t.box)->setBig5Text(fields.*t.field);
        }
    }
    SetCaption(ui.Label7, fields.KeyNumber);
    SetCaption(ui.Label8, fields.TxKeyNumber);
}

void ShowKey(const EditorState& state, MainWindowUi& ui) {
    WriteKeyFields(ui, ShowKey(state.Table, state.CurrentKey, state.AsciiMode, ReadKeyFields(ui)));
}

}  // namespace zr5
