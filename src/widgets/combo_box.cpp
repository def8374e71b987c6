#include "widgets/combo_box.h"

#include <QLineEdit>

#include "model/line_settings.h"

namespace zr5 {

ComboBox::ComboBox(Style style, const QStringList& items, QWidget* parent) : QComboBox(parent) {
    addItems(items);
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, &ComboBox::changed);
    if (style == Style::DropDown) {
        // Editable through a line edit of its own, as setEditable would make it; setEditable
        // also builds the list's pop-up at once, which the box builds anyway when the list is
        // first opened or asked for.
        auto* edit = new QLineEdit(this);
        edit->setPalette(palette());
        setLineEdit(edit);
        setInsertPolicy(QComboBox::NoInsert);
        connect(lineEdit(), &QLineEdit::textEdited, this, &ComboBox::changed);
    }
}

int ComboBox::itemIndex() const {
    const int index = currentIndex();
    // Typing leaves currentIndex alone, so "960" typed over a selected "9600" gives -1.
    if (isEditable() && index >= 0 && currentText() != itemText(index)) {
        return -1;
    }
    return index;
}

void ComboBox::setItemIndex(int index) {
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

QStringList Utf8Items(std::span<const std::string_view> texts) {
    QStringList items;
    for (const std::string_view text : texts) {
        items << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    return items;
}

QStringList BaudItems() {
    return Utf8Items(kBaudItems);
}

}  // namespace zr5
