#include "serial/monitor_baud_dialog.h"

#include <QComboBox>
#include <QPushButton>

namespace zr5 {

TForm6::TForm6(Prompts& prompts, QWidget* parent) : BaudSettingForm(prompts, parent) {
    setObjectName(QStringLiteral("Form6"));
    ComboBox2->setCurrentIndex(7);  // 19200
    ComboBox1->setCurrentIndex(0);  // 無(None)
    ComboBox3->setCurrentIndex(0);  // 8 bits
    ComboBox4->setCurrentIndex(1);  // 1 bit
    connect(Button1, &QPushButton::clicked, this, &TForm6::Button1Click);
}

void TForm6::Button1Click() {
    // Without a baud rate there is nothing to reopen with; the port keeps its settings.
    const std::optional<SerialSettings> settings = SerialSettingsFromChoice(Choice());
    if (!settings) {
        ShowChooseBaudRate();
        return;
    }
    baudText_ = ComboBox2->currentText();
    settings_ = *settings;
    accept();
}

}  // namespace zr5
