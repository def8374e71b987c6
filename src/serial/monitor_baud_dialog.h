#pragma once

#include <QString>

#include "model/line_settings.h"
#include "serial/baud_setting_dialog.h"

namespace zr5 {

// Unit BandRate: chooses the settings the response monitor reopens the port with. When the
// dialog was accepted, the caller puts BaudText() into the monitor's baud field and reopens
// the port with Settings().
class TForm6 final : public BaudSettingForm {
    Q_OBJECT

public:
    explicit TForm6(Prompts& prompts, QWidget* parent = nullptr);

    // What the last Save chose.
    const QString& BaudText() const { return baudText_; }
    const SerialSettings& Settings() const { return settings_; }

public slots:
    void Button1Click();

private:
    QString baudText_;
    SerialSettings settings_;
};

}  // namespace zr5
