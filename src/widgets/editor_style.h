#pragma once

#include <QProxyStyle>

namespace zr5 {

// The platform's style with one difference that nobody sees: the menu bar's overflow button
// gets its icon from pictures decoded as the format they are, and only once the icon is
// drawn or measured. The base style's icon has its format guessed, which loads every image
// plug-in at start-up, for a button that a window as wide as the editor's menus never shows.
class EditorStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Takes `base` over, as QProxyStyle does.
    explicit EditorStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace zr5
