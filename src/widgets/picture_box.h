#pragma once

#include <QImage>
#include <QLabel>

namespace zr5 {

// Reads the picture `file` of the given format, such as "BMP" or "PNG". Any other reading
// first offers the picture to every image plug-in, loading them all and the libraries they
// need; the editor's pictures are of known formats that Qt reads itself.
QImage ReadPicture(const QString& file, const char* format);

// A picture control of the editor's forms. It reports mouse presses and releases with the
// point in the picture's own coordinates, which is how the forms find the key under the
// mouse, and a click: the left button pressed and released over the picture. A double-click
// is one click: its second press and release report as a press and a release only.
class PictureBox : public QLabel {
    Q_OBJECT

public:
    enum class Placement { TopLeft, Centred, Stretched };

    explicit PictureBox(QWidget* parent = nullptr);

    // Shows the Windows bitmap `resource`. It is decoded when the control is first shown
    // where it can be seen, first painted or its picture asked for, so that pictures out of
    // sight cost start-up nothing. A transparent picture shows what lies beneath wherever it
    // has the colour of its bottom-left pixel; a stretched picture is scaled to the control's
    // size.
    void setPicture(const QString& resource, Placement placement, bool transparent = false);
    const QImage& picture() const;

signals:
    void mouseDown(Qt::MouseButton button, QPoint point);
    void mouseUp(Qt::MouseButton button, QPoint point);
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showPicture();

    QString resource_;
    mutable QImage picture_;
    Placement placement_ = Placement::TopLeft;
    bool transparent_ = false;
    bool secondPressOfDoubleClick_ = false;
};

}  // namespace zr5
