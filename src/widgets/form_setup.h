#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QWidget;

namespace zr5 {

// The font the editor's forms are designed with: "MS Sans Serif" at 11 pixels, with the
// Traditional Chinese Ming face "新細明體" for the characters it lacks.
QFont FormFont();

// Gives a form its designer name as object name, its caption and the form font.
void SetUpForm(QWidget* form, const char* name, const QString& caption);

// Places a form as designed by its outer size and place on the screen: the client keeps the
// outer size less the frame the form was designed with (borders of 4 pixels and a title bar
// of 19), whatever frame this desktop draws around it.
void SetOuterGeometry(QWidget* form, const QRect& outer);

// Maps the two designed faces to faces installed here. Call once, before the first window.
void InstallFontSubstitutions();

}  // namespace zr5
