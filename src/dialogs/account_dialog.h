#pragma once

#include <QDialog>

namespace zr5 {

// The account dialog, opened by a key chord on the main window's Clear button.
class TForm7 : public QDialog {
    Q_OBJECT

public:
    explicit TForm7(QWidget* parent = nullptr);
};

}  // namespace zr5
