#include "widgets/edit_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QValidator>
#include <algorithm>

#include "platform/qt_big5_text.h"

namespace zr5 {

// Every way the user changes the text (keys, paste, drop, middle-click, input method) passes
// the line edit's validator, so converting the case there covers them all at once.
class EnteredTextCase final : public QValidator {
public:
    explicit EnteredTextCase(EditBox* box) : QValidator(box), box_(box) {}

    State validate(QString& text, int& cursor) const override {
        box_->convertEnteredText(text, cursor);
        return Acceptable;
    }

private:
    EditBox* box_;
};

EditBox::EditBox(QWidget* parent) : QLineEdit(parent) {
    setValidator(new EnteredTextCase(this));
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& text) { previousText_ = text; });
}

std::string EditBox::big5Text() const {
    return ToBig5(text());
}

void EditBox::setBig5Text(std::string_view bytes) {
    setText(FromBig5(bytes));
}

void EditBox::setText(const QString& text) {
    settingText_ = true;
    QLineEdit::setText(text);
    settingText_ = false;
}

void EditBox::focusAndSelectAll() {
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

// An edit replaces one stretch of the text, and the cursor stands at the end of what it
// entered; the text around that stretch is as it was.
void EditBox::convertEnteredText(QString& text, int cursor) const {
    if (charCase_ != CharCase::Upper || settingText_) {
        return;
    }
    const QString& before = previousText_;
    const int end = std::clamp(cursor, 0, static_cast<int>(text.size()));
    int start = 0;
    const int sharedLimit = std::min(end, static_cast<int>(before.size()));
    while (start < sharedLimit && text[start] == before[start]) {
        ++start;
    }
    text.replace(start, end - start, text.mid(start, end - start).toUpper());
}

void EditBox::keyPressEvent(QKeyEvent* event) {
    event->ignore();
    emit keyDown(event);
    if (event->isAccepted()) {
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EditBox::mousePressEvent(QMouseEvent* event) {
    emit mouseDown(event->button(), event->position().toPoint());
    QLineEdit::mousePressEvent(event);
}

}  // namespace zr5
