#pragma once

#include <QImage>
#include <QLabel>

namespace zr5 {

// A picture control of the editor's forms. It reports mouse presses and releases with the
// point in the picture's own coordinates, which is how the forms find the key under the
// mouse, and a click: the left button pressed and released over the picture. A double-click
// is one click: its second press and release report as a press and a release only.
class PictureBox : public QLabel {
    Q_OBJECT

public:
    enum class Placement { TopLeft, Centred, Stretched };

    explicit PictureBox(QWidget* parent = nullptr);

    // A transparent picture shows what lies beneath wherever it has the colour of its
    // bottom-left pixel; a stretched picture is scaled to the control's size.
    void setPicture(const QImage& picture, Placement placement, bool transparent = false);
    const QImage& picture() const { return picture_; }

signals:
    void mouseDown(Qt::MouseButton button, QPoint point);
    void mouseUp(Qt::MouseButton button, QPoint point);
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPicture();

    QImage picture_;
    Placement placement_ = Placement::TopLeft;
    bool transparent_ = false;
    bool secondPressOfDoubleClick_ = false;
};

}  // namespace zr5
