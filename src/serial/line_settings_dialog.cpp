/*
 * Edits one line settings byte: ShowLineSettings() spreads it over the four lists, and Button1
 * encodes them back and accepts.
 */
#include "serial/line_settings_dialog.h"

#include <QComboBox>
#include <QPushButton>

namespace zr5 {

TForm2::TForm2(Prompts& prompts, QWidget* parent) : BaudSettingForm(prompts, parent) {
    setObjectName(QStringLiteral("Form2"));
    ComboBox2->setCurrentIndex(7);  // 19200
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

void TForm2::ShowLineSettings(std::uint8_t lineSettings) {
    const LineSettingsChoice choice = ChoiceFromLineSettings(lineSettings);
    ComboBox2->setCurrentIndex(choice.baudIndex);
    // A byte that decodes to no parity item leaves the earlier parity selection in place.
    if (choice.parityIndex >= 0) {
        ComboBox1->setCurrentIndex(choice.parityIndex);
    }
    ComboBox3->setCurrentIndex(choice.dataBitsIndex);
    ComboBox4->setCurrentIndex(choice.stopBitsIndex);
}

void TForm2::Button1Click() {
    if (ComboBox2->currentIndex() < 0) {
        ShowChooseBaudRate();
        return;
    }
    // Stored before accept(), so the new byte is ready when the dialog closes; cancelling keeps
    // the old one.
    lineSettings_ = EncodeLineSettings(Choice());
    accept();
}

void TForm2::showEvent(QShowEvent* event) {
    BaudSettingForm::showEvent(event);
    ComboBox2->setFocus();
}

}  // namespace zr5
