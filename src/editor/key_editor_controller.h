#pragma once

#include <QMenu>
#include <QObject>
#include <QPoint>

#include "editor/key_fields_widgets.h"
#include "model/editor_state.h"
#include "platform/qt_prompts.h"
#include "widgets/picture_box.h"
#include "widgets/push_button.h"

class QKeyEvent;

namespace zr5 {

struct KeyEditorWidgets {
    KeyFieldsWidgets Fields;
    // The test baud list, whose line settings a freshly selected key takes.
    ComboBox* ComboBox1;
    // The panel pictures, 5170 and 6170, and the marker over the selected key.
    PictureBox *Image2, *Image5, *Image3;
    // Store and Clear.
    PushButton *Button1, *Button2;
    // The key menu with clear data, rename, copy and paste.
    QMenu* PopupMenu1;
    QAction *N4, *N12, *N15, *N16;
};

// The key editor in the main window: selecting a key by its name box or on the panel
// picture, typing into the data boxes, renaming, the option boxes, the Store and Clear
// buttons and the key menu's clear data, rename, copy and paste. The records change in the
// core; here the questions are asked and the widgets follow.
class KeyEditorController : public QObject {
    Q_OBJECT

public:
    KeyEditorController(EditorState& state, Prompts& prompts, const KeyEditorWidgets& widgets,
                        QObject* parent = nullptr);

    void SelectKey(int i, Qt::MouseButton button);
    void Edit1MouseDown(EditBox* sender, Qt::MouseButton button);
    void Edit1KeyDown(EditBox* sender, QKeyEvent* event);
    void ImageMouseDown(Qt::MouseButton button, QPoint point);
    void Edit33KeyDown(EditBox* sender, QKeyEvent* event);
    void Edit33MouseDown(EditBox* sender);
    // Moves typing on to the next data box, or to the Store button after the last RX box.
    void AdvanceToNextDataField();
    // Shared by the five option boxes: the released box keeps its tick, the others lose it.
    void CheckBox1MouseUp(CheckBox* sender, Qt::MouseButton button);
    void Button1Click();
    void Button2Click();
    void N4Click();
    void N12Click();
    void N15Click();
    void N16Click();

signals:
    // Right before the key menu opens, so its items can be set for the selected key.
    void keyMenuOpening();

private:
    void MarkSelectedKey();
    void OpenKeyMenu(QPoint place);
    void ShowKey();

    EditorState& state_;
    Prompts& prompts_;
    KeyEditorWidgets widgets_;
};

// The PC keyboard code of a key press, as the panel's key-name table numbers keys: letters
// by their upper-case ASCII code, digits by theirs, and the named keys (8, 9, 13, 16 to 20,
// 27, 32 to 40, 45, 46, 112 to 123, 145) by their codes. 0 for keys without a code.
int PcKeyCode(const QKeyEvent& event);

}  // namespace zr5
