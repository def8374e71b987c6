// The floor for the editor's start-up: a Qt window that shows one label in the fonts the
// editor's forms use, so that it pays for fontconfig and the first Latin and Chinese faces as
// the editor does, and for nothing else.
#include <QApplication>
#include <QLabel>

#include "widgets/form_setup.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    zr5::InstallFontSubstitutions();
    QLabel label(QStringLiteral(u"按鍵區 ZR5 Editor"));
    label.setFont(zr5::FormFont());
    label.show();
    return application.exec();
}
