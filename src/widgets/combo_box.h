#pragma once

#include <QComboBox>
#include <QStringList>
#include <span>
#include <string_view>

namespace zr5 {

// A list box of the editor's forms. The forms speak of the selected item's index, with -1
// for no selection, and their change handlers run only for what the user does: picking an
// item or typing into an editable box, never for an index the program sets.
class ComboBox : public QComboBox {
    Q_OBJECT

public:
    enum class Style {
        DropDown,      // editable: typed text that is not the selected item leaves no selection
        DropDownList,  // choose from the list only
    };

    ComboBox(Style style, const QStringList& items, QWidget* parent = nullptr);

    int itemIndex() const;
    // An index outside the list leaves the box without a selection and without text.
    void setItemIndex(int index);

signals:
    void changed();
};

// The items of a list from its UTF-8 texts (list_items.h), and of a baud list.
QStringList Utf8Items(std::span<const std::string_view> texts);
QStringList BaudItems();

}  // namespace zr5
