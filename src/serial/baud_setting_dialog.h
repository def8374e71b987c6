#pragma once

#include <QDialog>

#include "model/line_settings.h"
#include "platform/qt_prompts.h"
#include "widgets/push_button.h"

class QComboBox;
class QLabel;

namespace zr5 {

// The controls the two "Buad setting" dialogs share: baud, parity, data bits and stop bits,
// Save and Cancel. Each dialog keeps its selections between showings.
class BaudSettingForm : public QDialog {
    Q_OBJECT

public:
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QComboBox* ComboBox2;  // baud list
    QComboBox* ComboBox1;  // parity
    QComboBox* ComboBox3;  // data bits
    QComboBox* ComboBox4;  // stop bits
    PushButton* Button1;   // Save
    PushButton* Button2;   // Cancel

public slots:
    void Button2Click();

protected:
    BaudSettingForm(Prompts& prompts, QWidget* parent);

    // The item indexes of the four boxes, -1 for a box without a selection.
    LineSettingsChoice Choice() const;
    // Tells the user that Save needs a baud rate.
    void ShowChooseBaudRate();

private:
    Prompts& prompts_;
};

}  // namespace zr5
