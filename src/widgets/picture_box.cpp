#include "widgets/picture_box.h"

#include <QBitmap>
#include <QImageReader>
#include <QMouseEvent>
#include <QPixmap>
#include <QWindow>
#include <utility>

namespace zr5 {

PictureBox::PictureBox(QWidget* parent) : QLabel(parent) {}

void PictureBox::setPicture(const QString& resource, Placement placement, bool transparent) {
    resource_ = resource;
    // Dropping the cached image makes picture() decode the new resource instead of returning the
    // old one.
    picture_ = QImage();
    placement_ = placement;
    transparent_ = transparent;
    setAlignment(placement == Placement::Centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    clear();
    if (isVisible()) {
        showPicture();
    }
}

QImage ReadPicture(const QString& file, const char* format) {
    QImageReader reader(file, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

const QImage& PictureBox::picture() const {
    // A failed read leaves picture_ null, so the next call tries the file again.
    if (picture_.isNull() && !resource_.isEmpty()) {
        picture_ = ReadPicture(resource_, "BMP");
    }
    return picture_;
}

void PictureBox::showPicture() {
    const QImage& picture = this->picture();
    if (picture.isNull()) {
        clear();
        return;
    }
    // An empty control size would scale to a null image, which has no pixel to read below.
    const QImage shown = placement_ == Placement::Stretched && !size().isEmpty()
                             ? picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                             : picture;
    QPixmap pixmap = QPixmap::fromImage(shown);
    if (transparent_) {
        const QRgb seeThrough = shown.pixel(0, shown.height() - 1);
        pixmap.setMask(QBitmap::fromImage(shown.createMaskFromColor(seeThrough, Qt::MaskInColor)));
    }
    setPixmap(pixmap);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    emit mouseDown(event->button(), event->position().toPoint());
    QLabel::mousePressEvent(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    emit mouseUp(event->button(), point);
    // Any release ends the double-click state, even one outside the picture, so the next click
    // counts again.
    const bool secondPress = std::exchange(secondPressOfDoubleClick_, false);
    if (event->button() == Qt::LeftButton && rect().contains(point) && !secondPress) {
        emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

// The second press still reports as a press, as the keyboard pictures want every key pick.
void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    secondPressOfDoubleClick_ = true;
    mousePressEvent(event);
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (placement_ != Placement::Stretched) {
        return;
    }
    // Hidden, the picture is scaled to its new size when it is next shown.
    if (isVisible()) {
        showPicture();
    } else {
        clear();
    }
}

// A picture is decoded when it is shown where it can be seen. While its window is being shown
// for the first time nothing is on screen yet, and a picture that the cover or the window's edge
// is about to hide would be decoded for nothing; such a picture waits for its first paint.
void PictureBox::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    const QWindow* onScreen = window()->windowHandle();
    if (pixmap().isNull() && onScreen != nullptr && onScreen->isVisible() &&
        !visibleRegion().isEmpty()) {
        showPicture();
    }
}

void PictureBox::paintEvent(QPaintEvent* event) {
    if (pixmap().isNull() && !resource_.isEmpty()) {
        // The picture is painted right below; the repaint that setting it asks for would
        // paint it a second time.
        const bool updatesWereDisabled = testAttribute(Qt::WA_UpdatesDisabled);
        setAttribute(Qt::WA_UpdatesDisabled, true);
        showPicture();
        setAttribute(Qt::WA_UpdatesDisabled, updatesWereDisabled);
    }
    QLabel::paintEvent(event);
}

}  // namespace zr5
