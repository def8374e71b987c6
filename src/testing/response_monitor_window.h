#pragma once

#include <QDialog>

namespace zr5 {

// The response monitor: plays the equipment that answers the panel's key commands.
class TForm3 : public QDialog {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);
};

}  // namespace zr5
