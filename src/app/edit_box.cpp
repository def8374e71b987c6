/*
 * Lets a form's handlers see a key or mouse press before QLineEdit acts on it, and upper-cases
 * typed text on both ways it comes in, key events and input method commits.
 */
#include "app/edit_box.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/big5_codec.h"

namespace zr5 {

EditBox::EditBox(QWidget* parent) : QLineEdit(parent) {}

std::string EditBox::big5Text() const {
    return ToBig5(text());
}

void EditBox::setBig5Text(std::string_view bytes) {
    setText(FromBig5(bytes));
}

QString EditBox::typedText(const QString& text) const {
    return charCase_ == CharCase::Upper ? text.toUpper() : text;
}

void EditBox::keyPressEvent(QKeyEvent* event) {
    event->ignore();
    emit keyDown(event);
    if (event->isAccepted()) {
        return;
    }
    const QString text = typedText(event->text());
    // When the case change alters nothing, the original event goes on as it is; only a changed
    // text needs the copy below.
    if (text == event->text()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent upper(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                    event->nativeVirtualKey(), event->nativeModifiers(), text,
                    event->isAutoRepeat(), static_cast<quint16>(event->count()));
    QLineEdit::keyPressEvent(&upper);
    // Qt looks at the original event to decide whether the parent gets the key, so the copy's
    // answer goes back into it.
    event->setAccepted(upper.isAccepted());
}

void EditBox::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = typedText(event->commitString());
    if (commit == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The preedit text keeps its case; only the commit is replaced.
    QInputMethodEvent upper(event->preeditString(), event->attributes());
    upper.setCommitString(commit, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&upper);
}

void EditBox::mousePressEvent(QMouseEvent* event) {
    emit mouseDown(event->button(), event->position().toPoint());
    QLineEdit::mousePressEvent(event);
}

}  // namespace zr5
