#pragma once

#include <QLineEdit>
#include <string>
#include <string_view>

namespace zr5 {

// An edit box of the editor's forms. Its text is a Big5 byte string at heart, so it goes in
// and out through the lossless codec; it can turn entered letters into upper case, and it
// reports key and mouse presses to the form before doing its own editing, which is where the
// forms' key-down and mouse-down handlers run.
class EditBox : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int tabOrderIndex READ tabOrderIndex WRITE setTabOrderIndex)

public:
    enum class CharCase { Normal, Upper };

    explicit EditBox(QWidget* parent = nullptr);

    std::string big5Text() const;
    void setBig5Text(std::string_view bytes);
    // Text put in by the program: it keeps its case.
    void setText(const QString& text);

    // Upper: letters the user enters from now on (typed, pasted, dropped or composed) become
    // upper case. Text put in by the program, and the text already in the box, keep their case.
    CharCase charCase() const { return charCase_; }
    void setCharCase(CharCase charCase) { charCase_ = charCase; }

    // Focus given by the program selects the whole text, as tabbing into the box does, so that
    // what the user types next replaces the value instead of joining it.
    void focusAndSelectAll();

    // The box's place in its form's tab order; -1 when the form gives it none.
    int tabOrderIndex() const { return tabOrderIndex_; }
    void setTabOrderIndex(int index) { tabOrderIndex_ = index; }

signals:
    // Emitted before the box edits its text for the key. The event arrives ignored; a
    // handler that takes the key over accepts it, and the box then leaves its text alone.
    void keyDown(QKeyEvent* event);
    // Emitted before the box moves its cursor; the point is in the box's own coordinates.
    void mouseDown(Qt::MouseButton button, QPoint point);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    friend class EnteredTextCase;

    // The entered part of `text` (everything that differs from the text before the change)
    // in upper case, when the box converts entered letters.
    void convertEnteredText(QString& text, int cursor) const;

    CharCase charCase_ = CharCase::Normal;
    int tabOrderIndex_ = -1;
    // The text as it stood after the last change, to tell what an edit entered.
    QString previousText_;
    // Set while the program puts text in, which keeps its case.
    bool settingText_ = false;
};

}  // namespace zr5
