#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

namespace zr5 {

// The plain captions of a form, painted by one widget instead of a label each: the main
// window has nearly a hundred, and a widget apiece cost start-up time and memory for text
// that never changes. Each caption lies and looks as a label sized to its text would; the
// layer takes no mouse events, so the controls around the captions get them as before.
//
// The layer covers its whole parent and measures its captions only when they are first
// painted or asked for: measuring loads every glyph of every caption from the font files,
// and at start-up the cover hides them all.
class CaptionLayer : public QWidget {
    Q_OBJECT

public:
    struct Caption {
        QString text;
        // In the parent's coordinates, as a label's geometry.
        QRect geometry;
    };

    explicit CaptionLayer(QWidget* parent);

    // Places a caption with its top left at `topLeft` in the parent's coordinates.
    void addCaption(const QString& text, QPoint topLeft);

    const std::vector<Caption>& captions() const;
    // The smallest rectangle holding every caption, in the parent's coordinates.
    QRect extent() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    mutable std::vector<Caption> captions_;
    mutable bool measured_ = true;
};

}  // namespace zr5
