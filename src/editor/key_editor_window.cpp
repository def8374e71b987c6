// The key editor's handlers in the main window: selecting a key by its name box or on the
// panel picture, typing into the data boxes, finishing a rename, the option boxes and the
// Store button.

#include <QCursor>
#include <QKeyEvent>
#include <algorithm>
#include <array>

#include "app/main_window.h"
#include "editor/byte_text.h"
#include "editor/key_commands.h"
#include "editor/key_selection.h"
#include "editor/name_box_colours.h"
#include "editor/pc_key_codes.h"
#include "platform/big5_codec.h"

namespace zr5 {

namespace {

// Where the marker starts before the selected key's place is known.
constexpr QPoint kMarkerHome{498, 83};

// The data boxes after these are the schedule table, which typing never reaches by itself.
constexpr int kTypedDataBoxes = 84;

bool IsEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

std::array<CheckBox*, 5> OptionBoxes(const TForm1& form) {
    return {form.CheckBox1, form.CheckBox2, form.CheckBox3, form.CheckBox4, form.CheckBox5};
}

// The name boxes of the model's keys turn sky blue and the selected one aqua, and the marker
// moves over the selected key on the panel picture, or off it for a key the panel lacks.
void MarkSelectedKey(TForm1& form) {
    const EditorState& state = form.state;
    const int panelKeys = PanelKeyCount(state.ModelNumber);
    if (panelKeys > 0) {
        form.Image3->show();
        for (int key = 0; key < panelKeys; ++key) {
            SetNameBoxColour(form.KeyNameBoxes[key], kPanelKeyColour);
        }
        SetNameBoxColour(form.KeyNameBoxes[state.CurrentKey], kSelectedKeyColour);
    }
    const MarkerPlace marker = MarkerGeometry(state.ModelNumber, state.CurrentKey);
    form.Image3->setGeometry(marker.left, marker.top, marker.width, marker.height);
}

// The menu does not block: the command chosen in it runs once the selection is done.
void OpenKeyMenu(TForm1& form, QPoint place) {
    const bool editItems = KeyMenuEditItemsEnabled(form.state);
    for (QAction* item : {form.N4, form.N8, form.N12}) {
        item->setEnabled(editItems);
    }
    form.N15->setEnabled(true);
    form.N16->setEnabled(true);
    form.PopupMenu1->popup(place);
}

}  // namespace

void TForm1::ConnectKeyEditor() {
    for (EditBox* box : KeyNameBoxes) {
        connect(box, &EditBox::mouseDown, this,
                [this, box](Qt::MouseButton button, QPoint) { Edit1MouseDown(box, button); });
        connect(box, &EditBox::keyDown, this,
                [this, box](QKeyEvent* event) { Edit1KeyDown(box, event); });
    }
    for (int j = 0; j < kDataCount; ++j) {
        if (KindOfDataByte(j) != DataByteKind::Hex) {
            continue;
        }
        EditBox* box = DataBoxes[j];
        connect(box, &EditBox::mouseDown, this, [this, box] { Edit33MouseDown(box); });
        connect(box, &EditBox::keyDown, this,
                [this, box](QKeyEvent* event) { Edit33KeyDown(box, event); });
    }
    for (PictureBox* panel : {Image2, Image5}) {
        connect(panel, &PictureBox::mouseDown, this, &TForm1::ImageMouseDown);
    }
    for (CheckBox* option : OptionBoxes(*this)) {
        connect(option, &CheckBox::mouseUp, this,
                [this, option](Qt::MouseButton button) { CheckBox1MouseUp(option, button); });
    }
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(N4, &QAction::triggered, this, &TForm1::N4Click);
    connect(N12, &QAction::triggered, this, &TForm1::N12Click);
    connect(N15, &QAction::triggered, this, &TForm1::N15Click);
    connect(N16, &QAction::triggered, this, &TForm1::N16Click);
}

void TForm1::SelectKey(int i, Qt::MouseButton button) {
    Image3->move(kMarkerHome);
    // Ends a rename not finished with Enter; showing the key below puts the stored name back.
    for (EditBox* box : KeyNameBoxes) {
        SetNameBoxWindowColour(box);
        box->setReadOnly(true);
    }
    const QPoint menuPlace = QCursor::pos();
    const bool rightButton = button == Qt::RightButton;
    KeyFields fields = ReadKeyFields();
    if (!SelectKeyRecord(state, fields, i, rightButton, ComboBox1->itemIndex())) {
        return;
    }
    Edit98->setBig5Text(fields.Edit98);

    MarkSelectedKey(*this);
    if (rightButton) {
        OpenKeyMenu(*this, menuPlace);
    }
    ShowKey();
    DataBoxes[state.CurrentDataField]->focusAndSelectAll();
}

void TForm1::Edit1MouseDown(EditBox* sender, Qt::MouseButton button) {
    SelectKey(sender->tabOrderIndex(), button);
}

// Goes by the model, not by the picture pressed: only the model's picture is shown.
void TForm1::ImageMouseDown(Qt::MouseButton button, QPoint point) {
    const int key =
        HitTestPicture(state.ModelNumber, point.x(), point.y(), Image3->width(), Image3->height());
    if (key >= 0) {
        SelectKey(KeyNameBoxes[key]->tabOrderIndex(), button);
    }
}

// In key-name mode every key press, modifiers included, names one byte and moves on; in
// hexadecimal mode the box edits as usual and only Enter moves on.
void TForm1::Edit33KeyDown(EditBox* sender, QKeyEvent* event) {
    state.FieldsEdited = true;
    if (state.AsciiMode == kKeyNameMode) {
        sender->setBig5Text(KeyNameTypingText(PcKeyCode(*event), ToBig5(event->text())));
    } else if (!IsEnter(*event)) {
        return;
    }
    event->accept();
    AdvanceToNextDataField();
}

void TForm1::AdvanceToNextDataField() {
    const DataFieldAdvance next = AdvanceDataField(state.CurrentDataField);
    state.CurrentDataField = next.currentDataField;
    if (next.focusStoreButton) {
        Button1->setFocus();
    } else {
        DataBoxes[next.currentDataField]->focusAndSelectAll();
    }
}

void TForm1::Edit33MouseDown(EditBox* sender) {
    const auto typed = DataBoxes.begin() + kTypedDataBoxes;
    const auto found = std::find(DataBoxes.begin(), typed, sender);
    if (found != typed) {
        state.CurrentDataField = static_cast<int>(found - DataBoxes.begin());
    }
}

// Enter ends a rename; the text names the current key, whichever name box it was typed in.
void TForm1::Edit1KeyDown(EditBox* sender, QKeyEvent* event) {
    if (!IsEnter(*event)) {
        return;
    }
    event->accept();
    SetNameBoxWindowColour(sender);
    sender->setReadOnly(true);
    FinishRename(state, sender->big5Text());
    if (IsKeyIndex(state.CurrentKey)) {
        DataBoxes[state.CurrentDataField]->focusAndSelectAll();
    }
}

// Any button released over a box unticks the others, though only the left one toggles it.
void TForm1::CheckBox1MouseUp(CheckBox* sender, Qt::MouseButton) {
    for (CheckBox* option : OptionBoxes(*this)) {
        if (option != sender) {
            option->setChecked(false);
        }
    }
}

void TForm1::Button1Click() {
    const StoreResult result =
        zr5::StoreKey(state.Table, state.CurrentKey, state.AsciiMode, ReadKeyFields());
    if (result.CountError()) {
        prompts.message({.text = QString::fromUtf8(QByteArrayView(kCountErrorText)),
                         .caption = QString::fromUtf8(QByteArrayView(kErrorCaption)),
                         .buttons = Prompts::Buttons::Ok,
                         .icon = Prompts::Icon::None});
        return;
    }
    if (!result.Stored()) {
        return;
    }
    state.Table = result.table;
    state.ModifiedFlag = true;
    ShowKey();
}

}  // namespace zr5
