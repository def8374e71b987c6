#pragma once

#include <cstdint>

#include "serial/baud_setting_dialog.h"

namespace zr5 {

// Unit ChanelSetup: edits the line settings byte of the current key. The caller hands in the
// key's byte before showing the dialog and, when it was accepted, stores LineSettings().
class TForm2 final : public BaudSettingForm {
    Q_OBJECT

public:
    explicit TForm2(Prompts& prompts, QWidget* parent = nullptr);

    // Selects the byte's baud rate, parity, data bits and stop bits. A parity code that no
    // choice writes (1) leaves the parity box as it was; a baud index past the list leaves
    // the baud box without a selection.
    void ShowLineSettings(std::uint8_t lineSettings);
    // The byte composed by the last Save.
    std::uint8_t LineSettings() const { return lineSettings_; }

public slots:
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::uint8_t lineSettings_ = 0;
};

}  // namespace zr5
