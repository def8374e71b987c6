#include "widgets/caption_layer.h"

#include <QEvent>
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
    setGeometry(parent->rect());
    parent->installEventFilter(this);
}

void CaptionLayer::addCaption(const QString& text, QPoint topLeft) {
    captions_.push_back({text, QRect(topLeft, QSize())});
    measured_ = false;
    update();
}

const std::vector<CaptionLayer::Caption>& CaptionLayer::captions() const {
    if (!measured_) {
        const QFontMetrics metrics = fontMetrics();
        for (Caption& caption : captions_) {
            caption.geometry.setSize(metrics
                                         .boundingRect(0, 0, kLabelMeasureWidth, kLabelMeasureWidth,
                                                       kLabelAlignment & ~Qt::AlignVCenter,
                                                       caption.text)
                                         .size());
        }
        measured_ = true;
    }
    return captions_;
}

QRect CaptionLayer::extent() const {
    QRect all;
    for (const Caption& caption : captions()) {
        all |= caption.geometry;
    }
    return all;
}

// The parent may grow, as the service view makes it; the captions stay where they are.
bool CaptionLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}

void CaptionLayer::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        measured_ = false;
    }
    QWidget::changeEvent(event);
}

void CaptionLayer::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QPoint origin = pos();
    // Glyphs may overhang their captions; they show as far as the captions reach together.
    painter.setClipRect(extent().translated(-origin));
    for (const Caption& caption : captions()) {
        const QRect inLayer = caption.geometry.translated(-origin);
        if (event->rect().intersects(inLayer)) {
            style()->drawItemText(&painter, inLayer, kLabelAlignment | Qt::TextForceLeftToRight,
                                  palette(), isEnabled(), caption.text, QPalette::WindowText);
        }
    }
}

}  // namespace zr5
