/*
 * Builds the form that serial line dialogs derive from: four labelled lists above two buttons.
 * Cancel is connected here, while Button1 is left for the derived dialog to connect. That dialog
 * reads the selections through Choice() and can call ShowChooseBaudRate() when no baud rate is
 * selected.
 */
#include "serial/baud_setting_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "widgets/combo_box.h"

namespace zr5 {

namespace {

template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
    // Returning the pointer with its own type lets this wrap a new expression in the constructor's
    // initializer list.
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QComboBox* ListBox(QWidget* parent, const char* name, const QStringList& items) {
    auto* box = Named(new QComboBox(parent), name);
    box->addItems(items);
    // Filling an empty combo box selects its first item; -1 undoes that, so an untouched list
    // reads as no choice.
    box->setCurrentIndex(-1);
    return box;
}

}  // namespace

// Members are initialized in the header's declaration order, which also sets the default tab
// order: ComboBox2 comes before ComboBox1.
BaudSettingForm::BaudSettingForm(Prompts& prompts, QWidget* parent)
    : QDialog(parent),
      Label1(Named(new QLabel(QStringLiteral("Buad rate"), this), "Label1")),
      Label2(Named(new QLabel(QStringLiteral("Check"), this), "Label2")),
      Label3(Named(new QLabel(QStringLiteral("Data"), this), "Label3")),
      Label4(Named(new QLabel(QStringLiteral("Stop bit"), this), "Label4")),
      ComboBox2(ListBox(this, "ComboBox2", BaudItems())),
      ComboBox1(ListBox(this, "ComboBox1", Utf8Items(kDialogParityItems))),
      ComboBox3(ListBox(this, "ComboBox3", Utf8Items(kDataBitsItems))),
      ComboBox4(ListBox(this, "ComboBox4", Utf8Items(kStopBitsItems))),
      Button1(Named(new PushButton(QStringLiteral("Save"), this), "Button1")),
      Button2(Named(new PushButton(QStringLiteral("Cancel"), this), "Button2")),
      prompts_(prompts) {
    setWindowTitle(QStringLiteral("Buad setting"));
    auto* grid = new QGridLayout(this);
    const std::pair<QLabel*, QComboBox*> rows[] = {
        {Label1, ComboBox2}, {Label2, ComboBox1}, {Label3, ComboBox3}, {Label4, ComboBox4}};
    int row = 0;
    for (const auto& [label, box] : rows) {
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        ++row;
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    // After four rows, row is 4, so the buttons go below the lists and span both columns.
    grid->addLayout(buttons, row, 0, 1, 2);
    // Push buttons in a QDialog are auto-default, so Enter could press one from a list; this turns
    // that off.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    connect(Button2, &QPushButton::clicked, this, &BaudSettingForm::Button2Click);
}

void BaudSettingForm::Button2Click() {
    // The lists are not reset, so edits made before cancelling stay in them.
    reject();
}

LineSettingsChoice BaudSettingForm::Choice() const {
    return LineSettingsChoice{
        .baudIndex = ComboBox2->currentIndex(),
        .parityIndex = ComboBox1->currentIndex(),
        .dataBitsIndex = ComboBox3->currentIndex(),
        .stopBitsIndex = ComboBox4->currentIndex(),
    };
}

void BaudSettingForm::ShowChooseBaudRate() {
    prompts_.message({.text = QString::fromUtf8("請選擇鮑率"),
                      .caption = QStringLiteral("Error"),
                      .buttons = Prompts::Buttons::Ok,
                      .icon = Prompts::Icon::None});
}

}  // namespace zr5
