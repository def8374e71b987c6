#pragma once

#include <QLabel>
#include <QList>

#include "widgets/caption_layer.h"

namespace zr5::testing {

// A caption as the user sees it, whether a label of its own or one of a caption layer's:
// its text, its place on `area`, and the widget that paints it.
struct SeenCaption {
    QString text;
    QRect geometry;
    QWidget* paintedBy;
};

inline QList<SeenCaption> CaptionsOn(QWidget* area) {
    QList<SeenCaption> seen;
    for (CaptionLayer* layer : area->findChildren<CaptionLayer*>()) {
        for (const CaptionLayer::Caption& caption : layer->captions()) {
            seen.append({caption.text, caption.geometry, layer});
        }
    }
    for (QLabel* label : area->findChildren<QLabel*>()) {
        seen.append({label->text(), label->geometry(), label});
    }
    return seen;
}

}  // namespace zr5::testing
