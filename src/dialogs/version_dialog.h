#pragma once

#include <QDialog>
#include <QLabel>
#include <string_view>

#include "widgets/push_button.h"

namespace zr5 {

// The version dialog: the program title, the maker's notice and the model tag it serves.
class TForm8 : public QDialog {
    Q_OBJECT

public:
    // The version text ends with characters 7 to 10 of `identityString`, the identity the
    // panel answers with; the text is built here, once.
    explicit TForm8(std::string_view identityString, QWidget* parent = nullptr);

    QLabel* Label1;
    PushButton* Button1;  // "OK"

    void Button1Click();
};

// The text of the version dialog, its lines joined by line feeds.
QString VersionText(std::string_view identityString);

}  // namespace zr5
