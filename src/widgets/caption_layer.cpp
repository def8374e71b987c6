#include "widgets/caption_layer.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

namespace zr5 {

namespace {

// A label's text flags, so that a caption measures and draws exactly as a label of it did.
constexpr int kLabelAlignment = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs;
// Labels measure a single line within this width.
constexpr int kLabelMeasureWidth = 2000;

}  // namespace

CaptionLayer::CaptionLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CaptionLayer::addCaption(const QString& text, QPoint topLeft) {
    const QSize size = fontMetrics()
                           .boundingRect(0, 0, kLabelMeasureWidth, kLabelMeasureWidth,
                                         kLabelAlignment & ~Qt::AlignVCenter, text)
                           .size();
    captions_.push_back({text, QRect(topLeft, size)});
    QRect all;
    for (const Caption& caption : captions_) {
        all |= caption.geometry;
    }
    setGeometry(all);
}

void CaptionLayer::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QPoint origin = pos();
    for (const Caption& caption : captions_) {
        const QRect inLayer = caption.geometry.translated(-origin);
        if (event->rect().intersects(inLayer)) {
            style()->drawItemText(&painter, inLayer, kLabelAlignment | Qt::TextForceLeftToRight,
                                  palette(), isEnabled(), caption.text, QPalette::WindowText);
        }
    }
}

}  // namespace zr5
