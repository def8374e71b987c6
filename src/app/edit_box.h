#pragma once

#include <QLineEdit>
#include <string>
#include <string_view>

namespace zr5 {

// An edit box of the editor's forms. Its text is a Big5 byte string at heart, so it goes in
// and out through the lossless codec; it can turn typed letters into upper case, and it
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

    // Upper: letters typed from now on become upper case. Text put in by the program, and
    // the text already in the box, keep their case.
    CharCase charCase() const { return charCase_; }
    void setCharCase(CharCase charCase) { charCase_ = charCase; }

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
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString typedText(const QString& text) const;

    CharCase charCase_ = CharCase::Normal;
    int tabOrderIndex_ = -1;
};

}  // namespace zr5
