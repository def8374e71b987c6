#include "widgets/editor_style.h"

#include <QGuiApplication>
#include <QIconEngine>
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

// The overflow icon, decoded the first time it is drawn or measured. Every menu bar makes its
// button with the icon, but the button shows only when the menus do not fit their window,
// which the editor's always do; decoding it at once cost each start-up the PNG library.
class OnDemandExtensionIcon final : public QIconEngine {
public:
    explicit OnDemandExtensionIcon(bool rightToLeft) : rightToLeft_(rightToLeft) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        made().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return made().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return made().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return made().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return made().availableSizes(mode, state);
    }
    bool isNull() override { return made().isNull(); }
    QIconEngine* clone() const override { return new OnDemandExtensionIcon(*this); }

private:
    const QIcon& made() {
        if (icon_.isNull()) {
            icon_ = ExtensionIcon(rightToLeft_);
        }
        return icon_;
    }

    bool rightToLeft_;
    QIcon icon_;
};

}  // namespace

EditorStyle::EditorStyle(QStyle* base) : QProxyStyle(base) {}

QIcon EditorStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                const QWidget* widget) const {
    if (which == SP_ToolBarHorizontalExtensionButton) {
        return QIcon(new OnDemandExtensionIcon(RightToLeft(option)));
    }
    return QProxyStyle::standardIcon(which, option, widget);
}

}  // namespace zr5
