#pragma once

#include <QDialog>

namespace zr5 {

// The download window: it makes contact with the panel and sends it the key table.
class TForm5 : public QDialog {
    Q_OBJECT

public:
    explicit TForm5(QWidget* parent = nullptr);
};

}  // namespace zr5
