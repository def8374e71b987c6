// The commands on the current key in the main window: the Clear button and the key menu's
// clear data, rename, copy and paste. The records change in the core; here the questions are
// asked and the window follows.

#include <string_view>

#include "app/main_window.h"
#include "editor/key_commands.h"
#include "editor/name_box_colours.h"

namespace zr5 {

namespace {

bool AnsweredYes(Prompts& prompts, std::string_view question) {
    return prompts.message({.text = QString::fromUtf8(QByteArrayView(question)),
                            .caption = QString::fromUtf8(QByteArrayView(kQuestionCaption)),
                            .buttons = Prompts::Buttons::YesNo,
                            .icon = Prompts::Icon::None}) == Prompts::Answer::Yes;
}

}  // namespace

// Asks only after a key press in a data box; whatever the answer, the send mode shows
// "一次碼" afterwards, even when the record keeps another one.
void TForm1::Button2Click() {
    const bool answeredYes =
        ClearNeedsQuestion(state) && AnsweredYes(prompts, kSaveChangesQuestion);
    const ClearEffect effect = ClearKey(state, answeredYes);
    if (effect == ClearEffect::Nothing) {
        return;
    }
    if (effect == ClearEffect::ClearedKey) {
        ShowKey();
    }
    ComboBox3->setItemIndex(kSendModeOnceIndex);
}

void TForm1::N4Click() {
    if (!IsKeyIndex(state.CurrentKey) || !AnsweredYes(prompts, kClearDataQuestion)) {
        return;
    }
    ClearKeyData(state);
    ShowKey();
}

// The name box stays writable until Enter in it (Edit1KeyDown) or the next key selection.
void TForm1::N12Click() {
    if (!IsKeyIndex(state.CurrentKey)) {
        return;
    }
    EditBox* box = KeyNameBoxes[state.CurrentKey];
    SetNameBoxColour(box, kSelectedKeyColour);
    box->setReadOnly(false);
    box->focusAndSelectAll();
    StartRename(state);
}

// The record is unchanged, so the window has nothing new to show.
void TForm1::N15Click() {
    CopyKey(state);
}

void TForm1::N16Click() {
    if (!IsKeyIndex(state.CurrentKey) ||
        (PasteNeedsQuestion(state) && !AnsweredYes(prompts, kOverwriteQuestion))) {
        return;
    }
    PasteKey(state);
    ShowKey();
}

}  // namespace zr5
