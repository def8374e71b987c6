#pragma once

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>

#include "widgets/edit_box.h"
#include "widgets/push_button.h"

namespace zr5 {

// The account dialog, opened by a key chord on the main window's Clear button. It checks
// nothing, and nothing reads what is entered; the boxes keep their text while it is hidden.
class TForm7 : public QDialog {
    Q_OBJECT

public:
    explicit TForm7(QWidget* parent = nullptr);

    EditBox* Edit1;  // account
    QLabel* Label1;
    QLabel* Label2;
    PushButton* Button1;  // "確定"
    PushButton* Button2;  // "取消"
    EditBox* Edit2;       // password, shown as asterisks
    QPlainTextEdit* Memo1;
    PushButton* Button3;
    PushButton* Button4;
    // Edit3 to Edit7 in the upper row, Edit8 to Edit12 in the lower.
    EditBox *Edit3{}, *Edit4{}, *Edit5{}, *Edit6{}, *Edit7{};
    EditBox *Edit8{}, *Edit9{}, *Edit10{}, *Edit11{}, *Edit12{};
    PushButton* Button5;

    void Button1Click();
    void Button2Click();
};

}  // namespace zr5
