/*
 * Sets up a form's name, caption, font and size; the face names FormFont asks for are the keys the
 * substitutions are registered under.
 */
#include "widgets/form_setup.h"

#include <QStringList>
#include <QWidget>

namespace zr5 {

namespace {

const QString kSansFace = QStringLiteral("MS Sans Serif");
const QString kMingFace = QStringLiteral(u"新細明體");

}  // namespace

QFont FormFont() {
    QFont font;
    font.setFamilies({kSansFace, kMingFace});
    // A pixel size, unlike a point size, does not vary with the screen's DPI.
    font.setPixelSize(11);
    return font;
}

void SetUpForm(QWidget* form, const char* name, const QString& caption) {
    form->setObjectName(QString::fromLatin1(name));
    form->setWindowTitle(caption);
    // Child widgets without a font of their own inherit this one.
    form->setFont(FormFont());
}

void SetOuterGeometry(QWidget* form, const QRect& outer) {
    constexpr int kBorder = 4;
    constexpr int kTitleBar = 19;
    form->move(outer.topLeft());
    // An outer size of 300 x 200 leaves a client of 292 x 173.
    form->resize(outer.width() - 2 * kBorder, outer.height() - kTitleBar - 2 * kBorder);
}

void InstallFontSubstitutions() {
    // The first of these that is installed stands in; Debian's fonts-arphic-uming provides
    // the Ming face.
    QFont::insertSubstitutions(kSansFace,
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(kMingFace,
                               {QStringLiteral("AR PL UMing TW"), QStringLiteral("PMingLiU")});
}

}  // namespace zr5
