#pragma once

#include <QObject>
#include <QString>
#include <array>

#include "editor/key_fields_widgets.h"
#include "files/file_controller.h"
#include "model/key_table.h"
#include "widgets/edit_box.h"

// The main window's controls found as a user's automation finds them: by their designer names.
namespace zr5::testing {

// The control named `name` in `window`; a name that matches nothing stops the test at once,
// saying which.
template <typename Control = QWidget>
Control* Named(const QObject& window, const QString& name) {
    auto* control = window.findChild<Control*>(name);
    if (control == nullptr) {
        qFatal("no control named %s", qPrintable(name));
    }
    return control;
}

// The designer named the key name boxes Edit1 to Edit32, Edit97 and Edit119 to Edit149, in
// record order.
inline QString KeyNameBoxName(int i) {
    const int number = i < 32 ? i + 1 : i == 32 ? 97 : 119 + (i - 33);
    return QStringLiteral("Edit%1").arg(number);
}

// The data boxes as the designer named them, in data-byte order: the TX group and the RX
// groups from Edit33, the read value, the relay timing and the schedule table between Edit99
// and Edit166.
inline QString DataBoxName(int j) {
    constexpr std::array<int, 16> kSchedule{151, 159, 152, 160, 153, 161, 154, 162,
                                            155, 163, 156, 164, 157, 165, 158, 166};
    int number = 0;
    if (j <= 63) {
        number = 33 + j;
    } else if (j <= 65) {
        number = 99 + (j - 64);
    } else if (j <= 81) {
        number = 102 + (j - 66);
    } else if (j <= 83) {
        number = j == 82 ? 101 : 150;
    } else {
        number = kSchedule[static_cast<std::size_t>(j - 84)];
    }
    return QStringLiteral("Edit%1").arg(number);
}

inline EditBox* KeyNameBox(const QObject& window, int i) {
    return Named<EditBox>(window, KeyNameBoxName(i));
}

inline EditBox* DataBox(const QObject& window, int j) {
    return Named<EditBox>(window, DataBoxName(j));
}

inline std::array<EditBox*, kKeyCount> KeyNameBoxes(const QObject& window) {
    std::array<EditBox*, kKeyCount> boxes{};
    for (int i = 0; i < kKeyCount; ++i) {
        boxes[static_cast<std::size_t>(i)] = KeyNameBox(window, i);
    }
    return boxes;
}

inline std::array<EditBox*, kDataCount> DataBoxes(const QObject& window) {
    std::array<EditBox*, kDataCount> boxes{};
    for (int j = 0; j < kDataCount; ++j) {
        boxes[static_cast<std::size_t>(j)] = DataBox(window, j);
    }
    return boxes;
}

// The widgets that show a key's fields, for tests that move fields without a controller.
inline KeyFieldsWidgets KeyFieldsWidgetsOf(const QObject& window) {
    return {.KeyNameBoxes = KeyNameBoxes(window),
            .DataBoxes = DataBoxes(window),
            .CheckBox1 = Named<CheckBox>(window, "CheckBox1"),
            .CheckBox2 = Named<CheckBox>(window, "CheckBox2"),
            .CheckBox3 = Named<CheckBox>(window, "CheckBox3"),
            .CheckBox4 = Named<CheckBox>(window, "CheckBox4"),
            .CheckBox5 = Named<CheckBox>(window, "CheckBox5"),
            .ComboBox2 = Named<ComboBox>(window, "ComboBox2"),
            .ComboBox3 = Named<ComboBox>(window, "ComboBox3"),
            .ComboBox4 = Named<ComboBox>(window, "ComboBox4"),
            .ComboBox5 = Named<ComboBox>(window, "ComboBox5"),
            .ComboBox6 = Named<ComboBox>(window, "ComboBox6"),
            .ComboBox7 = Named<ComboBox>(window, "ComboBox7"),
            .ComboBox8 = Named<ComboBox>(window, "ComboBox8"),
            .Edit98 = Named<EditBox>(window, "Edit98"),
            .Edit167 = Named<EditBox>(window, "Edit167"),
            .Edit183 = Named<EditBox>(window, "Edit183"),
            .Edit184 = Named<EditBox>(window, "Edit184"),
            .Edit185 = Named<EditBox>(window, "Edit185"),
            .Label7 = Named<QLabel>(window, "Label7"),
            .Label8 = Named<QLabel>(window, "Label8")};
}

inline ModelDisplayWidgets ModelDisplayWidgetsOf(const QObject& window) {
    return {.Image2 = Named<PictureBox>(window, "Image2"),
            .Image5 = Named<PictureBox>(window, "Image5"),
            .Image3 = Named<PictureBox>(window, "Image3"),
            .ComboBox2 = Named<ComboBox>(window, "ComboBox2"),
            .Label3 = Named<QLabel>(window, "Label3")};
}

}  // namespace zr5::testing
