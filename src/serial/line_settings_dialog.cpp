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
    const DecodedLineSettings decoded = DecodeLineSettings(lineSettings);
    ComboBox2->setCurrentIndex(decoded.baudIndex < ComboBox2->count() ? decoded.baudIndex : -1);
    if (const int parity = ParityIndexFromCode(decoded.parityCode); parity >= 0) {
        ComboBox1->setCurrentIndex(parity);
    }
    ComboBox3->setCurrentIndex(decoded.dataBits == 8 ? 0 : 1);
    ComboBox4->setCurrentIndex(decoded.stopBits == 2 ? 0 : 1);
}

void TForm2::Button1Click() {
    if (ComboBox2->currentIndex() < 0) {
        ShowChooseBaudRate();
        return;
    }
    lineSettings_ = EncodeLineSettings(Choice());
    accept();
}

void TForm2::showEvent(QShowEvent* event) {
    BaudSettingForm::showEvent(event);
    ComboBox2->setFocus();
}

}  // namespace zr5
