#include "widgets/editor_style.h"

#include <QGuiApplication>
#include <QStyleOption>

#include "widgets/picture_box.h"

namespace zr5 {

namespace {

// As the base style decides it: by the option, else by the application.
bool RightToLeft(const QStyleOption* option) {
    return option != nullptr ? option->direction == Qt::RightToLeft
                             : QGuiApplication::isRightToLeft();
}

// The pictures Qt's common style draws the overflow button with, in each of their sizes.
QIcon ExtensionIcon(bool rightToLeft) {
    const QString prefix =
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-") +
        (rightToLeft ? QStringLiteral("rtl-") : QString());
    QIcon icon;
    for (const int size : {8, 16, 32}) {
        icon.addPixmap(QPixmap::fromImage(
            ReadPicture(prefix + QString::number(size) + QStringLiteral(".png"), "PNG")));
    }
    return icon;
}

}  // namespace

EditorStyle::EditorStyle(QStyle* base) : QProxyStyle(base) {}

QIcon EditorStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                const QWidget* widget) const {
    if (which == SP_ToolBarHorizontalExtensionButton) {
        return ExtensionIcon(RightToLeft(option));
    }
    return QProxyStyle::standardIcon(which, option, widget);
}

}  // namespace zr5
