#pragma once

#include <QDialog>

namespace zr5 {

// The on-screen keyboard that enters key codes into the main window's data boxes.
class TForm4 : public QDialog {
    Q_OBJECT

public:
    explicit TForm4(QWidget* parent = nullptr);
};

}  // namespace zr5
