#pragma once

#include <QDialog>

namespace zr5 {

// The version dialog: the program title, the maker's notice and the model tag it serves.
class TForm8 : public QDialog {
    Q_OBJECT

public:
    explicit TForm8(QWidget* parent = nullptr);
};

}  // namespace zr5
