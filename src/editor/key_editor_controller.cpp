// The key editor's handlers: key selection, typing, renaming, the option boxes, the Store
// and Clear buttons and the key menu's commands.

#include "editor/key_editor_controller.h"

#include <QCursor>
#include <QKeyEvent>
#include <algorithm>
#include <array>
#include <string_view>

#include "editor/byte_text.h"
#include "editor/key_commands.h"
#include "editor/key_fields_widgets.h"
#include "editor/key_selection.h"
#include "model/key_record.h"
#include "platform/qt_big5_text.h"
#include "widgets/name_box_colours.h"

namespace zr5 {

namespace {

// Where the marker starts before the selected key's place is known.
constexpr QPoint kMarkerHome{498, 83};

// The data boxes from here on are the schedule table, which typing never reaches by itself.
constexpr int kTypedDataBoxes = data::kScheduleFirst;

bool IsEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

std::array<CheckBox*, 5> OptionBoxes(const KeyFieldsWidgets& widgets) {
    return {widgets.CheckBox1, widgets.CheckBox2, widgets.CheckBox3, widgets.CheckBox4,
            widgets.CheckBox5};
}

bool AnsweredYes(Prompts& prompts, std::string_view question) {
    return prompts.message({.text = QString::fromUtf8(QByteArrayView(question)),
                            .caption = QString::fromUtf8(QByteArrayView(kQuestionCaption)),
                            .buttons = Prompts::Buttons::YesNo,
                            .icon = Prompts::Icon::None}) == Prompts::Answer::Yes;
}

int NamedKeyCode(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
            return 18;
        case Qt::Key_Pause:
            return 19;
        case Qt::Key_CapsLock:
            return 20;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        case Qt::Key_ScrollLock:
            return 145;
        default:
            return 0;
    }
}

}  // namespace

KeyEditorController::KeyEditorController(EditorState& state, Prompts& prompts,
                                         const KeyEditorWidgets& widgets, QObject* parent)
    : QObject(parent), state_(state), prompts_(prompts), widgets_(widgets) {
    for (EditBox* box : widgets_.Fields.KeyNameBoxes) {
        connect(box, &EditBox::mouseDown, this,
                [this, box](Qt::MouseButton button, QPoint) { Edit1MouseDown(box, button); });
        connect(box, &EditBox::keyDown, this,
                [this, box](QKeyEvent* event) { Edit1KeyDown(box, event); });
    }
    for (int j = 0; j < kDataCount; ++j) {
        if (KindOfDataByte(j) != DataByteKind::Hex) {
            continue;
        }
        EditBox* box = widgets_.Fields.DataBoxes[j];
        connect(box, &EditBox::mouseDown, this, [this, box] { Edit33MouseDown(box); });
        connect(box, &EditBox::keyDown, this,
                [this, box](QKeyEvent* event) { Edit33KeyDown(box, event); });
    }
    for (PictureBox* panel : {widgets_.Image2, widgets_.Image5}) {
        connect(panel, &PictureBox::mouseDown, this, &KeyEditorController::ImageMouseDown);
    }
    for (CheckBox* option : OptionBoxes(widgets_.Fields)) {
        connect(option, &CheckBox::mouseUp, this,
                [this, option](Qt::MouseButton button) { CheckBox1MouseUp(option, button); });
    }
    connect(widgets_.Button1, &QPushButton::clicked, this, &KeyEditorController::Button1Click);
    connect(widgets_.Button2, &QPushButton::clicked, this, &KeyEditorController::Button2Click);
    connect(widgets_.N4, &QAction::triggered, this, &KeyEditorController::N4Click);
    connect(widgets_.N12, &QAction::triggered, this, &KeyEditorController::N12Click);
    connect(widgets_.N15, &QAction::triggered, this, &KeyEditorController::N15Click);
    connect(widgets_.N16, &QAction::triggered, this, &KeyEditorController::N16Click);
}

void KeyEditorController::SelectKey(int i, Qt::MouseButton button) {
    widgets_.Image3->move(kMarkerHome);
    // Ends a rename not finished with Enter; showing the key below puts the stored name back.
    for (EditBox* box : widgets_.Fields.KeyNameBoxes) {
        SetNameBoxWindowColour(box);
        box->setReadOnly(true);
    }
    const QPoint menuPlace = QCursor::pos();
    const bool rightButton = button == Qt::RightButton;
    KeyFields fields = ReadKeyFields(widgets_.Fields);
    if (!SelectKeyRecord(state_, fields, i, rightButton, widgets_.ComboBox1->itemIndex())) {
        return;
    }
    widgets_.Fields.Edit98->setBig5Text(fields.LineSettingsByte);

    MarkSelectedKey();
    if (rightButton) {
        OpenKeyMenu(menuPlace);
    }
    ShowKey();
    widgets_.Fields.DataBoxes[state_.CurrentDataField]->focusAndSelectAll();
}

void KeyEditorController::Edit1MouseDown(EditBox* sender, Qt::MouseButton button) {
    SelectKey(sender->tabOrderIndex(), button);
}

// Goes by the model, not by the picture pressed: only the model's picture is shown.
void KeyEditorController::ImageMouseDown(Qt::MouseButton button, QPoint point) {
    const int key = HitTestPicture(state_.ModelNumber, point.x(), point.y(),
                                   widgets_.Image3->width(), widgets_.Image3->height());
    if (key >= 0) {
        SelectKey(widgets_.Fields.KeyNameBoxes[key]->tabOrderIndex(), button);
    }
}

// In key-name mode every key press, modifiers included, names one byte and moves on; in
// hexadecimal mode the box edits as usual and only Enter moves on.
void KeyEditorController::Edit33KeyDown(EditBox* sender, QKeyEvent* event) {
    state_.FieldsEdited = true;
    if (state_.AsciiMode == kKeyNameMode) {
        sender->setBig5Text(KeyNameTypingText(PcKeyCode(*event), ToBig5(event->text())));
    } else if (!IsEnter(*event)) {
        return;
    }
    event->accept();
    AdvanceToNextDataField();
}

void KeyEditorController::AdvanceToNextDataField() {
    const DataFieldAdvance next = AdvanceDataField(state_.CurrentDataField);
    state_.CurrentDataField = next.currentDataField;
    if (next.focusStoreButton) {
        widgets_.Button1->setFocus();
    } else {
        widgets_.Fields.DataBoxes[next.currentDataField]->focusAndSelectAll();
    }
}

void KeyEditorController::Edit33MouseDown(EditBox* sender) {
    const auto typed = widgets_.Fields.DataBoxes.begin() + kTypedDataBoxes;
    const auto found = std::find(widgets_.Fields.DataBoxes.begin(), typed, sender);
    if (found != typed) {
        state_.CurrentDataField = static_cast<int>(found - widgets_.Fields.DataBoxes.begin());
    }
}

// Enter ends a rename; the text names the current key, whichever name box it was typed in.
void KeyEditorController::Edit1KeyDown(EditBox* sender, QKeyEvent* event) {
    if (!IsEnter(*event)) {
        return;
    }
    event->accept();
    SetNameBoxWindowColour(sender);
    sender->setReadOnly(true);
    FinishRename(state_, sender->big5Text());
    if (IsKeyIndex(state_.CurrentKey)) {
        widgets_.Fields.DataBoxes[state_.CurrentDataField]->focusAndSelectAll();
    }
}

// Any button released over a box unticks the others, though only the left one toggles it.
void KeyEditorController::CheckBox1MouseUp(CheckBox* sender, Qt::MouseButton) {
    for (CheckBox* option : OptionBoxes(widgets_.Fields)) {
        if (option != sender) {
            option->setChecked(false);
        }
    }
}

void KeyEditorController::Button1Click() {
    const StoreResult result = zr5::StoreKey(state_.Table, state_.CurrentKey, state_.AsciiMode,
                                             ReadKeyFields(widgets_.Fields));
    if (result.CountError()) {
        prompts_.message({.text = QString::fromUtf8(QByteArrayView(kCountErrorText)),
                          .caption = QString::fromUtf8(QByteArrayView(kErrorCaption)),
                          .buttons = Prompts::Buttons::Ok,
                          .icon = Prompts::Icon::None});
        return;
    }
    if (!result.Stored()) {
        return;
    }
    state_.Table = result.table;
    state_.ModifiedFlag = true;
    ShowKey();
}

// Asks only after a key press in a data box; whatever the answer, the send mode shows
// "一次碼" afterwards, even when the record keeps another one.
void KeyEditorController::Button2Click() {
    const bool answeredYes =
        ClearNeedsQuestion(state_) && AnsweredYes(prompts_, kSaveChangesQuestion);
    const ClearEffect effect = ClearKey(state_, answeredYes);
    if (effect == ClearEffect::Nothing) {
        return;
    }
    if (effect == ClearEffect::ClearedKey) {
        ShowKey();
    }
    widgets_.Fields.ComboBox3->setItemIndex(kSendModeOnceIndex);
}

void KeyEditorController::N4Click() {
    if (!IsKeyIndex(state_.CurrentKey) || !AnsweredYes(prompts_, kClearDataQuestion)) {
        return;
    }
    ClearKeyData(state_);
    ShowKey();
}

// The name box stays writable until Enter in it (Edit1KeyDown) or the next key selection.
void KeyEditorController::N12Click() {
    if (!IsKeyIndex(state_.CurrentKey)) {
        return;
    }
    EditBox* box = widgets_.Fields.KeyNameBoxes[state_.CurrentKey];
    SetNameBoxColour(box, kSelectedKeyColour);
    box->setReadOnly(false);
    box->focusAndSelectAll();
    StartRename(state_);
}

// The record is unchanged, so the window has nothing new to show.
void KeyEditorController::N15Click() {
    CopyKey(state_);
}

void KeyEditorController::N16Click() {
    if (!IsKeyIndex(state_.CurrentKey) ||
        (PasteNeedsQuestion(state_) && !AnsweredYes(prompts_, kOverwriteQuestion))) {
        return;
    }
    PasteKey(state_);
    ShowKey();
}

// The name boxes of the model's keys turn sky blue and the selected one aqua, and the marker
// moves over the selected key on the panel picture, or off it for a key the panel lacks.
void KeyEditorController::MarkSelectedKey() {
    const int panelKeys = PanelKeyCount(state_.ModelNumber);
    if (panelKeys > 0) {
        widgets_.Image3->show();
        for (int key = 0; key < panelKeys; ++key) {
            SetNameBoxColour(widgets_.Fields.KeyNameBoxes[key], kPanelKeyColour);
        }
        SetNameBoxColour(widgets_.Fields.KeyNameBoxes[state_.CurrentKey], kSelectedKeyColour);
    }
    const MarkerPlace marker = MarkerGeometry(state_.ModelNumber, state_.CurrentKey);
    widgets_.Image3->setGeometry(marker.left, marker.top, marker.width, marker.height);
}

// The menu does not block: the command chosen in it runs once the selection is done.
void KeyEditorController::OpenKeyMenu(QPoint place) {
    emit keyMenuOpening();
    widgets_.PopupMenu1->popup(place);
}

void KeyEditorController::ShowKey() {
    zr5::ShowKey(state_, widgets_.Fields);
}

int PcKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return 112 + (key - Qt::Key_F1);
    }
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        return key;  // Qt numbers these keys by their ASCII codes, as the PC does
    }
    return NamedKeyCode(key);
}

}  // namespace zr5
